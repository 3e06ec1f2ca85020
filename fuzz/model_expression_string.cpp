// Any text as a text with %name% references, without an object tree: the expression it builds
// always parses into constants only and evaluates, so no text can break its own expansion, and
// the expansion is that expression's value.

#include "expression/expression.h"
#include "model/expression_string.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  if (text.size() > 4096) return 0;

  CExpressionString string(nullptr, TextCategoryDisplay, 1);
  string.AssignText(text);
  std::u16string built;
  const bool found = string.BuildExpression(built);
  CExpression expression;
  Check(expression.Parse(built));
  Check(expression.FindFirstVariable() < 0);
  Check(expression.Evaluate(EvaluateText));
  const std::u16string value = string.GetValue();
  if (found) {
    Check(value == expression.GetResult().GetText());
  } else {
    Check(value == text);
    Check(expression.GetResult().GetText() == text);
  }
  return 0;
}
