#include "expression/lexeme.h"

#include "expression/expression_tables.h"
#include "expression/number_text.h"

#include <charconv>

bool CFunction::CheckArity() const {
  return m_row && (m_row->arity == AnyArity || m_row->arity == m_count);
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
  m_kind = kind;
  m_text = std::move(text);
  m_readingKnown = false;
  return 1;
}

void CConstValue::SetRawText(std::u16string text) {
  m_text = std::move(text);
  m_kind = ValueKindRawText;
  m_readingKnown = false;
}

double CConstValue::GetDouble() const {
  if (!m_readingKnown) {
    m_reading = ReadDecimalNumber(m_text);
    m_readingKnown = true;
  }
  return m_reading;
}

std::int64_t CConstValue::GetInt64() const {
  return TruncateToInt64(GetDouble());
}

int CConstValue::GetInt() const {
  return TruncateToInt32(GetDouble());
}

void CConstValue::SetString(std::u16string text) {
  m_text = std::move(text);
  m_kind = ValueKindString;
  m_readingKnown = false;
}

void CConstValue::SetDouble(double x) {
  m_text = NumberToText(x, NumberFormatGeneral, -1);
  m_kind = ValueKindNumber;
  m_reading = RoundAsDefaultText(x);
  m_readingKnown = true;
}

void CConstValue::SetInt(int i) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, i);
  m_text.assign(buffer, result.ptr);
  m_kind = ValueKindNumber;
  m_reading = i;
  m_readingKnown = true;
}
