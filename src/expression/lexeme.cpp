/*
 * Runs the arity check of calls and keeps a constant's text and cached number in step. Writers
 * replace the text and either clear readingKnown_ or store the matching number at once; the
 * numeric getters go through GetDouble, which parses only while the flag is clear.
 */
#include "expression/lexeme.h"

#include "expression/expression_tables.h"
#include "expression/number_text.h"

#include <charconv>

bool CFunction::CheckArity() const {
  return row_ && (row_->arity == AnyArity || row_->arity == count_);
}

CConstValue CConstValue::ConstructFromInt(int i) {
  CConstValue value;
  value.SetInt(i);
  return value;
}

CConstValue CConstValue::ConstructFromText(std::u16string text) {
  CConstValue value;
  value.SetString(std::move(text));
  return value;
}

int CConstValue::SetValue(int kind, std::u16string text) {
  kind_ = kind;
  text_ = std::move(text);
  readingKnown_ = false;
  return 1;
}

void CConstValue::SetRawText(std::u16string text) {
  text_ = std::move(text);
  kind_ = ValueKindRawText;
  readingKnown_ = false;
}

double CConstValue::GetDouble() const {
  if (!readingKnown_) {
    reading_ = ReadDecimalNumber(text_);
    readingKnown_ = true;
  }
  return reading_;
}

std::int64_t CConstValue::GetInt64() const {
  return TruncateToInt64(GetDouble());
}

int CConstValue::GetInt() const {
  return TruncateToInt32(GetDouble());
}

void CConstValue::SetString(std::u16string text) {
  text_ = std::move(text);
  kind_ = ValueKindString;
  readingKnown_ = false;
}

void CConstValue::SetDouble(double x) {
  text_ = NumberToText(x, NumberFormatGeneral, -1);
  kind_ = ValueKindNumber;
  // Caches what the text reads back as, not x: 1234567.0 becomes "1.23457e+006" and reads as
  // 1234570.
  reading_ = RoundAsDefaultText(x);
  readingKnown_ = true;
}

void CConstValue::SetInt(int i) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, i);
  // to_chars writes no terminator, so result.ptr marks the end; the longest int, "-2147483648",
  // takes 11 characters.
  text_.assign(buffer, result.ptr);
  kind_ = ValueKindNumber;
  // All digits were written, so 1234567 stays exact here, unlike in SetDouble.
  reading_ = i;
  readingKnown_ = true;
}
