// Any text through the tokenizer, the postfix conversion and the evaluator: no crash, no hang, no
// undefined behaviour, and only the documented error codes. The first byte chooses how the rest
// is read (bytes or UTF-16 code units) and the evaluation flags.

#include "expression/expression.h"
#include "expression/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

const char16_t* const kNumberTexts[] = {
    u"0", u"1", u"-1", u"0.5", u"1e300", u"-9223372036854775808", u"1.#INF", u"abc", u"", u"7",
};

// Every variable gets a value chosen by its name: each kind, numbers at the edges.
void AssignValues(CExpression& expression) {
  for (int index = expression.FindFirstVariable(); index >= 0;) {
    CVariable* variable = expression.FindNextVariable(index);
    if (!variable) break;
    const std::u16string name = variable->GetName();
    const std::size_t pick = name.size() + (name.empty() ? 0 : name[0]);
    const int kind = static_cast<int>(pick % 4);
    if (kind == ValueKindNumber)
      variable->SetValue(kind, kNumberTexts[pick % std::size(kNumberTexts)]);
    else
      variable->SetValue(kind, name);
  }
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool IsParseError(int code) {
  return code == ExpressionErrorSyntax || code == ExpressionErrorEmpty ||
         code == ExpressionErrorParentheses || code == ExpressionErrorFunctionCall ||
         code == ExpressionErrorArgumentCount || code == ExpressionErrorNoLexeme;
}

bool IsEvaluateError(int code) {
  return code == ExpressionErrorOperands || code == ExpressionErrorArguments ||
         code == ExpressionErrorResult;
}

void Inspect(const CConstValue& value) {
  (void)value.GetDouble();
  (void)value.GetInt64();
  (void)value.GetInt();
  (void)value.IsNonZero();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  ++data;
  --size;

  std::u16string text;
  if (mode & 1) {
    for (std::size_t i = 0; i + 1 < size; i += 2)
      text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  } else {
    text.assign(data, data + size);
  }
  const int flags = (mode >> 1) & (EvaluateNumeric | EvaluateText);

  CExpression expression;
  if (expression.Parse(text)) {
    AssignValues(expression);
    if (expression.Evaluate(flags)) {
      const CConstValue& result = expression.GetResult();
      Inspect(result);
      // A number's text reads back to the same text (outside the subnormal range, where a double
      // holds fewer than six digits).
      if (flags & EvaluateNumeric) {
        Check(result.GetValueKind() == ValueKindNumber);
        const double x = result.GetDouble();
        const std::u16string& shown = result.TextRef();
        const bool special = shown == kPositiveInfinityText || shown == kNegativeInfinityText ||
                             shown == kNotANumberText;
        if (!special && (x == 0 || std::fabs(x) >= std::numeric_limits<double>::min())) {
          CConstValue again;
          again.SetDouble(x);
          Check(again.TextRef() == shown);
        }
      } else if (flags & EvaluateText) {
        Check(result.GetValueKind() == ValueKindString);
      }
    } else {
      Check(IsEvaluateError(expression.GetError()));
    }
  } else {
    Check(IsParseError(expression.GetError()));
  }

  // The evaluator must also survive a list that was never put into postfix order.
  CExpression tokens;
  if (tokens.Tokenize(text) == ExpressionOk) {
    AssignValues(tokens);
    tokens.Evaluate(flags);
  }

  // Every format of the formatter on the input's bytes taken as a double.
  if (size >= 9) {
    double value;
    std::memcpy(&value, data, sizeof value);
    const int precision = static_cast<std::int8_t>(data[8]);
    for (int format = 0; format <= 10; ++format) {
      Check(NumberToText(value, format, precision).size() < 260);
      NumberToDisplayText(value, format, precision);
    }
    Check(DefaultNumberText(value).size() < 16);
    const int widePrecision = precision * 4;
    Check(NumberToText(value, NumberFormatExponent, widePrecision).size() < 260);
    Check(NumberToText(value, NumberFormatFixed, widePrecision).size() < 260);
  }
  return 0;
}
