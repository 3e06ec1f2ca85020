// Any text through the variable-span scanner: no crash, and when it answers, its spans lie in
// the text in order, do not overlap, and spell exactly the tokenizer's variable names.

#include "expression/expression.h"
#include "expression/variable_spans.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  if (text.size() > 4096) return 0;

  std::vector<VariableSpan> spans;
  if (FindVariableSpans(text, spans)) {
    CExpression expression;
    expression.Tokenize(text);
    std::size_t end = 0;
    std::size_t k = 0;
    for (int index = expression.FindFirstVariable(); index >= 0; ++k) {
      const CVariable* variable = expression.FindNextVariable(index);
      Check(variable != nullptr && k < spans.size());
      Check(spans[k].start >= end && spans[k].start + spans[k].length <= text.size());
      Check(text.compare(spans[k].start, spans[k].length, variable->NameRef()) == 0);
      end = spans[k].start + spans[k].length;
    }
    Check(k == spans.size());
  } else {
    Check(spans.empty());
  }

  if (IsSingleVariableName(text)) {
    CExpression expression;
    Check(expression.Parse(u"\"\"+" + text + u"+\"\""));
    Check(expression.FindFirstVariable() >= 0);
  }
  return 0;
}
