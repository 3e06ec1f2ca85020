// The evaluator: the meaning of every operator and function, and the stack machine that runs a
// postfix lexeme list.

#include "expression/expression.h"
#include "expression/expression_tables.h"
#include "expression/number_text.h"

#include <cmath>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559,
              "division by zero must give an infinity or not-a-number, not a trap");

namespace {

enum class Op {
  Unknown,
  BitOr,        // |
  BitAnd,       // &
  LogicalOr,    // ||
  LogicalAnd,   // &&
  Not,          // !
  Complement,   // ~
  EqualNoCase,  // =
  Equal,        // ==
  NotEqual,     // != <>
  Less,         // <
  Greater,      // >
  LessEqual,    // <=
  GreaterEqual, // >=
  Plus,         // +
  Minus,        // -
  Times,        // *
  Divide,       // /
  Percent,      // %
  Remainder,    // %%
  Power,        // ^ **
  ShiftRight,   // >>
  ShiftLeft,    // <<
};

Op OperatorCode(std::u16string_view name) {
  if (name.size() == 1) {
    switch (name[0]) {
    case u'|':
      return Op::BitOr;
    case u'&':
      return Op::BitAnd;
    case u'!':
      return Op::Not;
    case u'~':
      return Op::Complement;
    case u'=':
      return Op::EqualNoCase;
    case u'<':
      return Op::Less;
    case u'>':
      return Op::Greater;
    case u'+':
      return Op::Plus;
    case u'-':
      return Op::Minus;
    case u'*':
      return Op::Times;
    case u'/':
      return Op::Divide;
    case u'%':
      return Op::Percent;
    case u'^':
      return Op::Power;
    default:
      return Op::Unknown;
    }
  }
  if (name.size() == 2) {
    const char16_t a = name[0];
    const char16_t b = name[1];
    if (a == u'|' && b == u'|') return Op::LogicalOr;
    if (a == u'&' && b == u'&') return Op::LogicalAnd;
    if (a == u'=' && b == u'=') return Op::Equal;
    if ((a == u'!' && b == u'=') || (a == u'<' && b == u'>')) return Op::NotEqual;
    if (a == u'<' && b == u'=') return Op::LessEqual;
    if (a == u'>' && b == u'=') return Op::GreaterEqual;
    if (a == u'%' && b == u'%') return Op::Remainder;
    if (a == u'*' && b == u'*') return Op::Power;
    if (a == u'>' && b == u'>') return Op::ShiftRight;
    if (a == u'<' && b == u'<') return Op::ShiftLeft;
  }
  return Op::Unknown;
}

// The integer view of the logical and bitwise operators: a number's truncated value, otherwise
// 1 for a non-empty text and 0 for an empty one.
std::int64_t IntegerView(const CConstValue& value) {
  if (value.GetValueKind() == ValueKindNumber) return value.GetInt64();
  return value.TextRef().empty() ? 0 : 1;
}

template <class T> bool Relation(Op op, const T& a, const T& b) {
  switch (op) {
  case Op::EqualNoCase:
  case Op::Equal:
    return a == b;
  case Op::NotEqual:
    return !(a == b);
  case Op::Less:
    return a < b;
  case Op::Greater:
    return b < a;
  case Op::LessEqual:
    return !(b < a);
  case Op::GreaterEqual:
    return !(a < b);
  default:
    return false;
  }
}

// Numbers compare as truncated 64-bit integers, a number against a text as a double against the
// text's reading, two texts as texts ("=" ignoring the case of A to Z).
bool Compare(Op op, const CConstValue& left, const CConstValue& right) {
  const bool leftNumber = left.GetValueKind() == ValueKindNumber;
  const bool rightNumber = right.GetValueKind() == ValueKindNumber;
  if (leftNumber && rightNumber) return Relation(op, left.GetInt64(), right.GetInt64());
  if (leftNumber) return Relation(op, static_cast<double>(left.GetInt64()), right.GetDouble());
  if (rightNumber) return Relation(op, left.GetDouble(), static_cast<double>(right.GetInt64()));
  if (op == Op::EqualNoCase) return EqualsAsciiNoCase(left.TextRef(), right.TextRef());
  return Relation(op, left.TextRef(), right.TextRef());
}

// Shifts work on the unsigned pattern; the count is the low 8 bits of the right operand.
std::int64_t ShiftRight(std::int64_t value, std::int64_t countValue) {
  const unsigned count = static_cast<unsigned>(static_cast<std::uint64_t>(countValue) & 0xFF);
  const auto bits = static_cast<std::uint64_t>(value);
  if (count >= 64) return value < 0 ? -1 : 0;
  const std::uint64_t shifted = value < 0 ? ~(~bits >> count) : bits >> count;
  return static_cast<std::int64_t>(shifted);
}

std::int64_t ShiftLeft(std::int64_t value, std::int64_t countValue) {
  const unsigned count = static_cast<unsigned>(static_cast<std::uint64_t>(countValue) & 0xFF);
  if (count >= 64) return 0;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << count);
}

void SetNumber(CConstValue& result, double x) {
  result = CConstValue();
  result.SetDouble(x);
}

void SetTruth(CConstValue& result, bool truth) {
  SetNumber(result, truth ? 1.0 : 0.0);
}

double TruncateTowardZero(double x) {
  const double t = std::trunc(x);
  return t == 0 ? 0.0 : t; // no negative zero
}

} // namespace

void COperator::Evaluate(CConstValue& result, int count, CConstValue* operands, int flags) const {
  const Op op = OperatorCode(m_name);
  if (count == 1) {
    CConstValue& value = operands[0];
    switch (op) {
    case Op::Not:
      return SetTruth(result, IntegerView(value) == 0);
    case Op::Complement:
      return SetNumber(result, static_cast<double>(~IntegerView(value)));
    case Op::Plus:
      result = std::move(value);
      return;
    case Op::Minus:
      if (value.GetValueKind() == ValueKindNumber) return SetNumber(result, -value.GetDouble());
      result = CConstValue();
      return;
    default:
      result = CConstValue();
      return;
    }
  }
  if (count != 2) {
    result = CConstValue();
    return;
  }

  CConstValue& left = operands[0];
  CConstValue& right = operands[1];
  switch (op) {
  case Op::BitOr:
    return SetNumber(result, static_cast<double>(IntegerView(left) | IntegerView(right)));
  case Op::BitAnd:
    return SetNumber(result, static_cast<double>(IntegerView(left) & IntegerView(right)));
  case Op::LogicalOr:
    return SetTruth(result, IntegerView(left) != 0 || IntegerView(right) != 0);
  case Op::LogicalAnd:
    return SetTruth(result, IntegerView(left) != 0 && IntegerView(right) != 0);
  case Op::EqualNoCase:
  case Op::Equal:
  case Op::NotEqual:
  case Op::Less:
  case Op::Greater:
  case Op::LessEqual:
  case Op::GreaterEqual:
    return SetTruth(result, Compare(op, left, right));
  case Op::Plus: {
    const int leftKind = left.GetValueKind();
    const int rightKind = right.GetValueKind();
    const bool add = (leftKind == ValueKindNumber && rightKind == ValueKindNumber) ||
                     (leftKind != rightKind && (flags & EvaluateNumeric));
    if (add) return SetNumber(result, left.GetDouble() + right.GetDouble());
    // Concatenation appends to the left operand's text, so that a chain of them stays linear.
    std::u16string text = std::move(left.m_text);
    text += right.m_text;
    result = CConstValue(ValueKindString, std::move(text), std::u16string());
    return;
  }
  case Op::Minus:
    return SetNumber(result, left.GetDouble() - right.GetDouble());
  case Op::Times:
    return SetNumber(result, left.GetDouble() * right.GetDouble());
  case Op::Divide:
    return SetNumber(result, left.GetDouble() / right.GetDouble());
  case Op::Percent:
    return SetNumber(result, left.GetDouble() * right.GetDouble() / 100.0);
  case Op::Power:
    return SetNumber(result, std::pow(left.GetDouble(), right.GetDouble()));
  case Op::ShiftRight:
    return SetNumber(result, static_cast<double>(ShiftRight(left.GetInt64(), right.GetInt64())));
  case Op::ShiftLeft:
    return SetNumber(result, static_cast<double>(ShiftLeft(left.GetInt64(), right.GetInt64())));
  case Op::Remainder: {
    const std::int64_t divisor = right.GetInt64();
    if (divisor == 0) {
      result = std::move(left);
      return;
    }
    // x % -1 is 0; computing it would trap for the smallest value.
    const std::int64_t dividend = left.GetInt64();
    return SetNumber(result, divisor == -1 ? 0.0 : static_cast<double>(dividend % divisor));
  }
  default:
    result = CConstValue();
    return;
  }
}

void CFunction::Evaluate(CConstValue& result, const CConstValue* args, int flags) const {
  const FunctionTableRow* row = FindFunction(m_name);
  if (!row) {
    result = CConstValue();
    return;
  }
  const int n = m_count > 0 ? m_count : 0;
  const double a = n > 0 ? args[0].GetDouble() : 0.0;
  const double b = n > 1 ? args[1].GetDouble() : 0.0;
  double x = 0.0;
  switch (row->id) {
  case FunctionAbs:
    x = std::fabs(a);
    break;
  case FunctionCeil:
    x = std::ceil(a);
    break;
  case FunctionChsign:
    x = -a;
    break;
  case FunctionMod:
    x = std::fmod(a, b);
    break;
  case FunctionMax:
  case FunctionMin: {
    if (n == 0) {
      x = row->id == FunctionMax ? std::numeric_limits<double>::max()
                                 : std::numeric_limits<double>::min();
      break;
    }
    x = a;
    for (int i = 1; i < n; ++i) {
      const double v = args[i].GetDouble();
      if (row->id == FunctionMax ? v > x : v < x) x = v;
    }
    break;
  }
  case FunctionPow:
    x = std::pow(a, b);
    break;
  case FunctionSqr:
    x = a * a;
    break;
  case FunctionSqrt:
    x = std::sqrt(a);
    break;
  case FunctionRand:
    x = NextExpressionRandom() / 32767.0;
    break;
  case FunctionInt:
    x = static_cast<double>(TruncateToInt64(a));
    break;
  case FunctionAvg: {
    if (n == 0) break;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += args[i].GetDouble();
    x = sum / n;
    break;
  }
  case FunctionPi:
    x = 3.1415927410125732;
    break;
  case FunctionSign:
    x = a < 0 ? -1.0 : (a > 0 ? 1.0 : 0.0);
    break;
  case FunctionFrac:
    x = a - std::trunc(a);
    break;
  case FunctionRound:
    x = TruncateTowardZero(a > 0 ? a + 0.5 : a - 0.5);
    break;
  default:
    result = CConstValue();
    return;
  }
  SetNumber(result, x);
}

bool CExpression::Evaluate(int flags) {
  std::vector<CConstValue> stack;
  stack.reserve(m_lexemes.size());
  const auto fail = [this](int code) {
    m_error = code;
    return false;
  };

  for (const auto& lexeme : m_lexemes) {
    switch (lexeme->GetLexemeKind()) {
    case LexemeKindVariable:
    case LexemeKindConstant:
      stack.push_back(static_cast<const CConstValue&>(*lexeme));
      break;
    case LexemeKindOperator: {
      const auto& op = static_cast<const COperator&>(*lexeme);
      const std::size_t count = op.GetPriority() == UnaryPriority ? 1 : 2;
      if (stack.size() < count) return fail(ExpressionErrorOperands);
      CConstValue value;
      op.Evaluate(value, static_cast<int>(count), &stack[stack.size() - count], flags);
      stack.resize(stack.size() - count + 1);
      stack.back() = std::move(value);
      break;
    }
    case LexemeKindFunction: {
      const auto& function = static_cast<const CFunction&>(*lexeme);
      const int argCount = function.GetArgCount();
      const std::size_t count = argCount > 0 ? static_cast<std::size_t>(argCount) : 0;
      if (stack.size() < count) return fail(ExpressionErrorArguments);
      CConstValue value;
      function.Evaluate(value, stack.data() + (stack.size() - count), flags);
      stack.resize(stack.size() - count);
      stack.push_back(std::move(value));
      break;
    }
    default:
      break;
    }
  }

  if (stack.size() != 1) return fail(ExpressionErrorResult);
  m_result = std::move(stack.front());
  if (flags & EvaluateNumeric)
    m_result.SetDouble(m_result.GetDouble());
  else if (flags & EvaluateText)
    m_result.SetString(m_result.GetString());
  m_error = ExpressionOk;
  return true;
}
