#include "platform/base/command_line.h"

#include "platform/base/encoding.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Split(std::u16string_view line) {
  std::vector<std::string> out;
  for (const std::u16string& argument : platform::SplitCommandLine(line))
    out.push_back(platform::Utf16ToUtf8(argument));
  return out;
}

TEST(SplitCommandLine, WindowsRules) {
  struct Case {
    std::u16string line;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {u"", {}},
      {u" \t ", {}},
      {u"a  b\tc ", {"a", "b", "c"}},
      {u"\"a b\" c", {"a b", "c"}},
      {u"a\"b c\"d", {"ab cd"}},
      {u"a \"\" b", {"a", "", "b"}},
      {u"\"\"", {""}},
      {u"\\\"a", {"\"a"}},
      {u"a\\\\b c\\", {"a\\\\b", "c\\"}}, // backslashes before no quote stay
      {u"a\\\\\"b c\"", {"a\\b c"}},      // two backslashes and a quote: one and a delimiter
      {u"a\\\\\\\"b", {"a\\\"b"}},        // three and a quote: one and a literal quote
      {u"\"C:\\dir\\\\\" x", {"C:\\dir\\", "x"}},
      {u"\"a\"\"b\"", {"a\"b"}}, // two quotes inside quotes give one
      {u"\"a \"\"b c\"\" d\"", {"a \"b c\" d"}},
      {u"$HOME;rm *|x `id` 'q'", {"$HOME;rm", "*|x", "`id`", "'q'"}},
      {u"\"unterminated arg", {"unterminated arg"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Split(c.line), c.arguments) << platform::Utf16ToUtf8(c.line);
  }
}

} // namespace
