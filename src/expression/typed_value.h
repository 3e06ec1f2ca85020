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
  CTypedValue() : kind_(ValueKindEmpty), store_(Store::Owned) {}
  // The value of a constant or variable lexeme, which must outlive it.
  explicit CTypedValue(const CConstValue& lexeme)
      : kind_(lexeme.Kind()), store_(Store::Lent), lexeme_(&lexeme) {}

  // The empty value.
  void SetEmpty() {
    kind_ = ValueKindEmpty;
    store_ = Store::Owned;
    owned_.clear();
    reading_ = 0.0;
    read_ = true;
  }
  // A computed number: the kind is a number, the text is DefaultNumberText(raw).
  void SetNumber(double raw) {
    kind_ = ValueKindNumber;
    store_ = Store::Computed;
    raw_ = raw;
    // A whole number below a million reads back as itself.
    reading_ = raw < 1e6 && raw > -1e6 && raw == static_cast<double>(static_cast<int>(raw))
                    ? raw
                    : RoundAsDefaultText(raw);
  }
  void SetString(std::u16string text) {
    kind_ = ValueKindString;
    store_ = Store::Owned;
    owned_ = std::move(text);
    read_ = false;
  }

  int Kind() const { return kind_; }
  bool IsNumber() const { return kind_ == ValueKindNumber; }
  // GetDouble of the text: ReadDecimalNumber.
  double Reading() {
    switch (store_) {
    case Store::Lent:
      return lexeme_->GetDouble();
    case Store::Computed:
      return reading_;
    case Store::Owned:
      break;
    }
    if (!read_) {
      reading_ = ReadDecimalNumber(owned_);
      read_ = true;
    }
    return reading_;
  }
  // GetInt64 of the text.
  std::int64_t Int64() { return TruncateToInt64(Reading()); }
  bool HasEmptyText() const {
    switch (store_) {
    case Store::Lent:
      return lexeme_->TextRef().empty();
    case Store::Owned:
      return owned_.empty();
    case Store::Computed:
      break;
    }
    return false;
  }
  // The text; a computed number makes it now.
  std::u16string_view Text() {
    if (store_ == Store::Lent) return lexeme_->TextRef();
    if (store_ == Store::Computed) {
      owned_ = DefaultNumberText(raw_);
      store_ = Store::Owned;
      read_ = true; // reading_ stays the reading of that text
    }
    return owned_;
  }
  // The text, moved out where the value owns it.
  std::u16string TakeText() {
    switch (store_) {
    case Store::Lent:
      return lexeme_->TextRef();
    case Store::Computed:
      return DefaultNumberText(raw_);
    case Store::Owned:
      break;
    }
    return std::move(owned_);
  }
  // The name the value carries: that of the lexeme it came from, else empty.
  std::u16string_view Name() const {
    return store_ == Store::Lent ? std::u16string_view(lexeme_->NameRef())
                                  : std::u16string_view();
  }

private:
  enum class Store : std::uint8_t { Owned, Lent, Computed };

  int kind_;
  Store store_;
  bool read_ = true; // an owned text: reading_ is its reading
  double raw_ = 0.0;
  double reading_ = 0.0;
  const CConstValue* lexeme_ = nullptr;
  std::u16string owned_;
};
