// The evaluator: the meaning of every operator and function, and the stack machine that runs a
// postfix lexeme list.

#include "expression/expression.h"
#include "expression/expression_tables.h"
#include "expression/number_text.h"
#include "expression/typed_value.h"

#include <cmath>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559,
              "division by zero must give an infinity or not-a-number, not a trap");

namespace {

using Op = OperatorId;

// The integer view of the logical and bitwise operators: a number's truncated value, otherwise
// 1 for a non-empty text and 0 for an empty one.
std::int64_t IntegerView(CTypedValue& value) {
  if (value.IsNumber()) return value.Int64();
  return value.HasEmptyText() ? 0 : 1;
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
bool Compare(Op op, CTypedValue& left, CTypedValue& right) {
  const bool leftNumber = left.IsNumber();
  const bool rightNumber = right.IsNumber();
  if (leftNumber && rightNumber) return Relation(op, left.Int64(), right.Int64());
  if (leftNumber) return Relation(op, static_cast<double>(left.Int64()), right.Reading());
  if (rightNumber) return Relation(op, left.Reading(), static_cast<double>(right.Int64()));
  if (op == Op::EqualNoCase) return EqualsAsciiNoCase(left.Text(), right.Text());
  return Relation(op, left.Text(), right.Text());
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

double Truth(bool truth) {
  return truth ? 1.0 : 0.0;
}

double Whole(std::int64_t x) {
  return static_cast<double>(x);
}

double TruncateTowardZero(double x) {
  const double t = std::trunc(x);
  return t == 0 ? 0.0 : t; // no negative zero
}

// The operator applied to one operand, in its place. Never fails: a name without meaning gives
// the empty value.
void ApplyUnary(Op op, CTypedValue& value) {
  switch (op) {
  case Op::Not:
    return value.SetNumber(Truth(IntegerView(value) == 0));
  case Op::Complement:
    return value.SetNumber(Whole(~IntegerView(value)));
  case Op::Plus:
    return;
  case Op::Minus:
    if (value.IsNumber()) return value.SetNumber(-value.Reading());
    return value.SetEmpty();
  default:
    return value.SetEmpty();
  }
}

// The operator applied to two operands; the result takes the place of the left one. flags are
// the EvaluateFlags of the evaluation. The right operand may be left moved-from.
void ApplyBinary(Op op, CTypedValue& left, CTypedValue& right, int flags) {
  switch (op) {
  case Op::BitOr:
    return left.SetNumber(Whole(IntegerView(left) | IntegerView(right)));
  case Op::BitAnd:
    return left.SetNumber(Whole(IntegerView(left) & IntegerView(right)));
  case Op::LogicalOr:
    return left.SetNumber(Truth(IntegerView(left) != 0 || IntegerView(right) != 0));
  case Op::LogicalAnd:
    return left.SetNumber(Truth(IntegerView(left) != 0 && IntegerView(right) != 0));
  case Op::EqualNoCase:
  case Op::Equal:
  case Op::NotEqual:
  case Op::Less:
  case Op::Greater:
  case Op::LessEqual:
  case Op::GreaterEqual:
    return left.SetNumber(Truth(Compare(op, left, right)));
  case Op::Plus: {
    const int leftKind = left.Kind();
    const int rightKind = right.Kind();
    const bool add = (leftKind == ValueKindNumber && rightKind == ValueKindNumber) ||
                     (leftKind != rightKind && (flags & EvaluateNumeric));
    if (add) return left.SetNumber(left.Reading() + right.Reading());
    // Concatenation appends to the left operand's text, so that a chain of them stays linear.
    std::u16string text = left.TakeText();
    text += right.Text();
    return left.SetString(std::move(text));
  }
  case Op::Minus:
    return left.SetNumber(left.Reading() - right.Reading());
  case Op::Times:
    return left.SetNumber(left.Reading() * right.Reading());
  case Op::Divide:
    return left.SetNumber(left.Reading() / right.Reading());
  case Op::Percent:
    return left.SetNumber(left.Reading() * right.Reading() / 100.0);
  case Op::Power:
    return left.SetNumber(std::pow(left.Reading(), right.Reading()));
  case Op::ShiftRight:
    return left.SetNumber(Whole(ShiftRight(left.Int64(), right.Int64())));
  case Op::ShiftLeft:
    return left.SetNumber(Whole(ShiftLeft(left.Int64(), right.Int64())));
  case Op::Remainder: {
    const std::int64_t divisor = right.Int64();
    if (divisor == 0) return; // the left operand is the result
    // x % -1 is 0; computing it would trap for the smallest value.
    const std::int64_t dividend = left.Int64();
    return left.SetNumber(divisor == -1 ? 0.0 : static_cast<double>(dividend % divisor));
  }
  default:
    return left.SetEmpty();
  }
}

// The function applied to n arguments (the first is args[0]): true with the number in x, false
// for the empty value (a name that the function table does not know).
bool ApplyFunction(const CFunction& function, CTypedValue* args, int n, double& x) {
  const FunctionTableRow* row = function.Row();
  if (!row) return false;
  const double a = n > 0 ? args[0].Reading() : 0.0;
  const double b = n > 1 ? args[1].Reading() : 0.0;
  x = 0.0;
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
      const double v = args[i].Reading();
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
    for (int i = 0; i < n; ++i) sum += args[i].Reading();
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
    return false;
  }
  return true;
}

} // namespace

bool CExpression::Evaluate(int flags) {
  // The stack of every evaluation on this thread, kept for its capacity: nothing an evaluation
  // calls evaluates another expression.
  thread_local std::vector<CTypedValue> stack;
  const std::vector<LexemeValue>& list = List();
  stack.clear();
  stack.reserve(list.size());
  // The values of the variables of a shared list are held beside it.
  const CVariable* sharedValue = sharedVariables_.empty() ? nullptr : sharedVariables_.data();
  const auto fail = [&](int code) {
    stack.clear();
    error_ = code;
    return false;
  };

  for (const LexemeValue& lexeme : list) {
    switch (lexeme.index()) {
    case LexemeKindVariable:
      if (sharedValue)
        stack.emplace_back(*sharedValue++);
      else
        stack.emplace_back(std::get<LexemeKindVariable>(lexeme));
      break;
    case LexemeKindConstant:
      stack.emplace_back(std::get<LexemeKindConstant>(lexeme));
      break;
    case LexemeKindOperator: {
      const COperator& op = std::get<LexemeKindOperator>(lexeme);
      if (op.Priority() == UnaryPriority) {
        if (stack.empty()) return fail(ExpressionErrorOperands);
        ApplyUnary(op.Id(), stack.back());
      } else {
        const std::size_t size = stack.size();
        if (size < 2) return fail(ExpressionErrorOperands);
        ApplyBinary(op.Id(), stack[size - 2], stack[size - 1], flags);
        stack.pop_back();
      }
      break;
    }
    case LexemeKindFunction: {
      const CFunction& function = std::get<LexemeKindFunction>(lexeme);
      const int argCount = function.ArgCount();
      const std::size_t count = argCount > 0 ? static_cast<std::size_t>(argCount) : 0;
      if (stack.size() < count) return fail(ExpressionErrorArguments);
      double x = 0.0;
      const bool number = ApplyFunction(function, stack.data() + (stack.size() - count),
                                        static_cast<int>(count), x);
      if (count == 0)
        stack.emplace_back();
      else
        stack.resize(stack.size() - count + 1);
      if (number)
        stack.back().SetNumber(x);
      else
        stack.back().SetEmpty();
      break;
    }
    default:
      break;
    }
  }

  if (stack.size() != 1) return fail(ExpressionErrorResult);
  CTypedValue& top = stack.front();
  // The result carries the name of the lexeme it came from, as a copy of that lexeme would.
  if (flags & EvaluateNumeric) {
    result_ = CConstValue(ValueKindNumber, DefaultNumberText(top.Reading()),
                           std::u16string(top.Name()));
  } else {
    const int kind = flags & EvaluateText ? ValueKindString : top.Kind();
    result_ = CConstValue(kind, top.TakeText(), std::u16string(top.Name()));
  }
  stack.clear();
  error_ = ExpressionOk;
  return true;
}
