#include "expression/lexeme.h"

#include "expression/expression_tables.h"
#include "expression/number_text.h"

#include <charconv>

bool CFunction::CheckArity() const {
  const int arity = FindFunctionArity(m_name);
  return arity == AnyArity || arity == m_count;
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
  return 1;
}

void CConstValue::SetRawText(std::u16string text) {
  m_text = std::move(text);
  m_kind = ValueKindRawText;
}

double CConstValue::GetDouble() const {
  return ReadDecimalNumber(m_text);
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
}

void CConstValue::SetDouble(double x) {
  m_text = NumberToText(x, NumberFormatGeneral, -1);
  m_kind = ValueKindNumber;
}

void CConstValue::SetInt(int i) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, i);
  m_text.assign(buffer, result.ptr);
  m_kind = ValueKindNumber;
}
