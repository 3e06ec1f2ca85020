#pragma once
// The lexemes of an expression: operators, function calls, variables and constants. The constant,
// CConstValue, is also the value type of the whole player: variable values, expression results
// and what objects, events and actions exchange.
//
// A value is a value kind and a text, nothing more: every numeric reading parses the text again
// and every numeric write formats the number into text (six significant digits, see
// number_text.h). The getters never look at the kind; operators and callers decide by it. The
// evaluator works on typed values of its own (typed_value.h) that give the same results.

#include "expression/expression_tables.h"

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// The answer of GetLexemeKind.
enum LexemeKind : int {
  LexemeKindOperator = 0,
  LexemeKindFunction = 1,
  LexemeKindVariable = 2,
  LexemeKindConstant = 3,
};

// The kind of a CConstValue.
enum ValueKind : int {
  ValueKindEmpty = 0,
  ValueKindNumber = 1, // the text holds the number
  ValueKindString = 2,
  ValueKindRawText = 3,
};

class CLexeme {
public:
  virtual ~CLexeme() = default;

  virtual int GetLexemeKind() const = 0;
  virtual std::u16string GetName() const { return std::u16string(); }
  virtual bool IsName(std::u16string_view text) const { return false; }
  virtual void SetName(std::u16string_view name) {}
  virtual int GetPriority() const { return INT_MAX; }
  virtual void SetPriority(int priority) {}
  virtual int GetArgCount() const { return -1; }
  virtual int IncrementArgCount() { return 0; }
  virtual std::u16string GetText() const { return std::u16string(); }
  virtual int GetValueKind() const { return ValueKindEmpty; }
  // Stores kind and text; 1 when stored, 0 when the lexeme holds no value.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the lexemes that hold a value keep it.
  virtual int SetValue(int kind, std::u16string text) { return 0; }

protected:
  CLexeme() = default;
  CLexeme(const CLexeme&) = default;
  CLexeme& operator=(const CLexeme&) = default;
};

class CNamedLexeme : public CLexeme {
public:
  std::u16string GetName() const override { return name_; }
  // Exact, case-sensitive comparison of the whole name.
  bool IsName(std::u16string_view text) const override { return name_ == text; }
  void SetName(std::u16string_view name) override { name_.assign(name); }

  // The name without a copy.
  const std::u16string& NameRef() const { return name_; }

protected:
  CNamedLexeme() = default;
  explicit CNamedLexeme(std::u16string name) : name_(std::move(name)) {}
  CNamedLexeme(const CNamedLexeme&) = default;
  CNamedLexeme(CNamedLexeme&&) noexcept = default;
  CNamedLexeme& operator=(const CNamedLexeme&) = default;
  CNamedLexeme& operator=(CNamedLexeme&&) noexcept = default;

  std::u16string name_;
};

class COperator : public CNamedLexeme {
public:
  COperator(std::u16string name, int priority)
      : CNamedLexeme(std::move(name)), priority_(priority), id_(FindOperatorId(name_)) {}

  int GetLexemeKind() const override { return LexemeKindOperator; }
  int GetPriority() const override { return priority_; }
  void SetPriority(int priority) override { priority_ = priority; }
  void SetName(std::u16string_view name) override {
    CNamedLexeme::SetName(name);
    id_ = FindOperatorId(name_);
  }

  // The priority and the id of the name, without a virtual call.
  int Priority() const { return priority_; }
  OperatorId Id() const { return id_; }

private:
  int priority_;
  OperatorId id_;
};

class CFunction : public CNamedLexeme {
public:
  CFunction(std::u16string name, int count)
      : CNamedLexeme(std::move(name)), count_(count), row_(FindFunction(name_)) {}

  int GetLexemeKind() const override { return LexemeKindFunction; }
  int GetArgCount() const override { return count_; }
  // Adds one argument; answers the count before.
  int IncrementArgCount() override { return count_++; }
  void SetName(std::u16string_view name) override {
    CNamedLexeme::SetName(name);
    row_ = FindFunction(name_);
  }
  // True when the function table gives the name any arity or exactly the counted one.
  virtual bool CheckArity() const;

  // The argument count and the function table row of the name (null when the table does not
  // know it), without a virtual call.
  int ArgCount() const { return count_; }
  const FunctionTableRow* Row() const { return row_; }

private:
  int count_;
  const FunctionTableRow* row_;
};

class CConstValue : public CNamedLexeme {
public:
  CConstValue() = default;
  CConstValue(int kind, std::u16string text, std::u16string name)
      : CNamedLexeme(std::move(name)), kind_(kind), readingKnown_(false),
        text_(std::move(text)) {}
  CConstValue(const CConstValue&) = default;
  CConstValue(CConstValue&&) noexcept = default;
  CConstValue& operator=(const CConstValue&) = default;
  CConstValue& operator=(CConstValue&&) noexcept = default;

  // Empty name, then SetInt / SetString.
  static CConstValue ConstructFromInt(int i);
  static CConstValue ConstructFromText(std::u16string text);

  int GetLexemeKind() const override { return LexemeKindConstant; }
  std::u16string GetText() const override { return text_; }
  int GetValueKind() const override { return kind_; }
  int SetValue(int kind, std::u16string text) override;

  virtual void SetRawText(std::u16string text);
  virtual std::u16string GetString() const { return text_; }
  // GetInt64 is not 0: "0.9" is false.
  virtual bool IsNonZero() const { return GetInt64() != 0; }
  // The decimal reading of the text (ReadDecimalNumber), kept until the text changes.
  virtual double GetDouble() const;
  // GetDouble truncated toward zero; a value outside the range gives the nearest end of it.
  virtual std::int64_t GetInt64() const;
  virtual int GetInt() const;
  virtual void SetString(std::u16string text);
  // The text becomes NumberToText (x, general, -1): six significant digits.
  virtual void SetDouble(double x);
  virtual void SetInt(int i);

  // The text and the kind without a copy or a virtual call.
  const std::u16string& TextRef() const { return text_; }
  int Kind() const { return kind_; }
  // Becomes what a new CConstValue is, keeping the capacity of its texts.
  void Reset() {
    kind_ = ValueKindEmpty;
    name_.clear();
    text_.clear();
    readingKnown_ = true;
    reading_ = 0.0;
  }
  // SetValue of other's kind and text, without a virtual call or a copy of the text beside it.
  void AssignValue(const CConstValue& other) {
    kind_ = other.kind_;
    text_ = other.text_;
    readingKnown_ = false;
  }

private:
  int kind_ = ValueKindEmpty;
  mutable bool readingKnown_ = true; // reading_ is the reading of text_
  mutable double reading_ = 0.0;
  std::u16string text_;
};

// A value with a name; the caller gives it the current value of the variable it names before the
// expression is evaluated.
class CVariable : public CConstValue {
public:
  CVariable(std::u16string name, int kind, std::u16string text)
      : CConstValue(kind, std::move(text), std::move(name)) {}

  int GetLexemeKind() const override { return LexemeKindVariable; }
};

// A lexeme held by value: the alternative is its kind, in the order of LexemeKind.
using LexemeValue = std::variant<COperator, CFunction, CVariable, CConstValue>;
static_assert(std::variant_size_v<LexemeValue> == LexemeKindConstant + 1);

// The lexeme a held value is.
inline CLexeme& LexemeOf(LexemeValue& value) {
  return std::visit([](auto& lexeme) -> CLexeme& { return lexeme; }, value);
}
