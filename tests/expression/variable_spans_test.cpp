#include "expression/variable_spans.h"

#include "platform/base/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The names the spans cover, joined by "|"; "!" when the scanner refuses the text.
std::string Spans(std::u16string_view text) {
  std::vector<VariableSpan> spans;
  if (!FindVariableSpans(text, spans)) return "!";
  std::string out;
  for (const VariableSpan& span : spans) {
    if (!out.empty()) out += '|';
    out += platform::Utf16ToUtf8(text.substr(span.start, span.length));
  }
  return out;
}

TEST(VariableSpansTest, SpansCoverTheNamesOnly) {
  const struct {
    const char16_t* text;
    const char* spans;
  } cases[] = {
      {u"Counter > 3", "Counter"},
      {u"'Counter' + Counter", "Counter"},
      {u"\"a+Counter\" + Counter", "Counter"},
      {u"  a  +  b  ", "a|b"},
      {u"my var * 2", "my var"},
      {u"[a-b] + [c.d] + e.f", "[a-b]|[c.d]|e.f"},
      {u"max(a, b, 3)", "a|b"},
      {u"1e+5 + x", "x"}, // the exponent's sign stays in the number
      {u"x<=y&&z!=1", "x|y|z"},
      {u"'unclosed + x", "'unclosed + x"}, // the quote runs to the end: one name
      {u"", ""},
      {u"(a", "a"},       // fails only the checks after tokenizing
      {u"2abc + x", "!"}, // the tokenizer refuses it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Spans(c.text), c.spans) << platform::Utf16ToUtf8(c.text);
  }
}

TEST(VariableSpansTest, SingleNames) {
  for (const char16_t* name : {u"name", u"my var", u"[a-b]", u"page.local", u"x1", u"_y"}) {
    EXPECT_TRUE(IsSingleVariableName(name)) << platform::Utf16ToUtf8(name);
  }
  for (const char16_t* name :
       {u"", u" name", u"a-b", u"a+b", u"\"q\"", u"'q", u"abs", u"1x", u"12", u"a(b)", u"[a"}) {
    EXPECT_FALSE(IsSingleVariableName(name)) << platform::Utf16ToUtf8(name);
  }
}

} // namespace
