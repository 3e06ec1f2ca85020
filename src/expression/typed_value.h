#pragma once
// The value the evaluator keeps on its stack. It gives the same readings and texts as the
// CConstValue it stands for, but a computed number stays a number (already rounded to what its
// six-digit text reads back as) and is turned into text only when a string operator or the
// result needs it; a constant or variable lends its text, reading and name instead of copying
// them.

#include "expression/lexeme.h"
#include "expression/number_text.h"

#include <cstdint>
#include <string>
#include <string_view>

class CTypedValue {
public:
  // The empty value.
  CTypedValue() : m_kind(ValueKindEmpty), m_store(Store::Owned) {}
  // The value of a constant or variable lexeme, which must outlive it.
  explicit CTypedValue(const CConstValue& lexeme)
      : m_kind(lexeme.Kind()), m_store(Store::Lent), m_lexeme(&lexeme) {}

  // The empty value.
  void SetEmpty() {
    m_kind = ValueKindEmpty;
    m_store = Store::Owned;
    m_owned.clear();
    m_reading = 0.0;
    m_read = true;
  }
  // A computed number: the kind is a number, the text is DefaultNumberText(raw).
  void SetNumber(double raw) {
    m_kind = ValueKindNumber;
    m_store = Store::Computed;
    m_raw = raw;
    // A whole number below a million reads back as itself.
    m_reading = raw < 1e6 && raw > -1e6 && raw == static_cast<double>(static_cast<int>(raw))
                    ? raw
                    : RoundAsDefaultText(raw);
  }
  void SetString(std::u16string text) {
    m_kind = ValueKindString;
    m_store = Store::Owned;
    m_owned = std::move(text);
    m_read = false;
  }

  int Kind() const { return m_kind; }
  bool IsNumber() const { return m_kind == ValueKindNumber; }
  // GetDouble of the text: ReadDecimalNumber.
  double Reading() {
    switch (m_store) {
    case Store::Lent:
      return m_lexeme->GetDouble();
    case Store::Computed:
      return m_reading;
    case Store::Owned:
      break;
    }
    if (!m_read) {
      m_reading = ReadDecimalNumber(m_owned);
      m_read = true;
    }
    return m_reading;
  }
  // GetInt64 of the text.
  std::int64_t Int64() { return TruncateToInt64(Reading()); }
  bool HasEmptyText() const {
    switch (m_store) {
    case Store::Lent:
      return m_lexeme->TextRef().empty();
    case Store::Owned:
      return m_owned.empty();
    case Store::Computed:
      break;
    }
    return false;
  }
  // The text; a computed number makes it now.
  std::u16string_view Text() {
    if (m_store == Store::Lent) return m_lexeme->TextRef();
    if (m_store == Store::Computed) {
      m_owned = DefaultNumberText(m_raw);
      m_store = Store::Owned;
      m_read = true; // m_reading stays the reading of that text
    }
    return m_owned;
  }
  // The text, moved out where the value owns it.
  std::u16string TakeText() {
    switch (m_store) {
    case Store::Lent:
      return m_lexeme->TextRef();
    case Store::Computed:
      return DefaultNumberText(m_raw);
    case Store::Owned:
      break;
    }
    return std::move(m_owned);
  }
  // The name the value carries: that of the lexeme it came from, else empty.
  std::u16string_view Name() const {
    return m_store == Store::Lent ? std::u16string_view(m_lexeme->NameRef())
                                  : std::u16string_view();
  }

private:
  enum class Store : std::uint8_t { Owned, Lent, Computed };

  int m_kind;
  Store m_store;
  bool m_read = true; // an owned text: m_reading is its reading
  double m_raw = 0.0;
  double m_reading = 0.0;
  const CConstValue* m_lexeme = nullptr;
  std::u16string m_owned;
};
