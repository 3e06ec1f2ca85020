#include "platform/text/rtf_tokenizer_p.h"

#include <charconv>
#include <gtest/gtest.h>
#include <string>

using platform::rtf::Token;
using platform::rtf::Tokenizer;

namespace {

// The tokens of the input, one per space-separated item: braces as they are, "\word" with its
// parameter, "sym:c", "hex:NN" ("hex:-" without digits), "bin:<data>", and characters as they
// are (U+0100 and above as "U+" and hex digits).
std::string Number(int value, int base = 10) {
  char buf[16];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, base);
  return std::string(buf, result.ptr);
}

std::string Tokens(std::u16string_view input) {
  auto ch = [](char16_t c) {
    return c < 0x100 ? std::string(1, static_cast<char>(c)) : "U+" + Number(c, 16);
  };
  Tokenizer tokens(input);
  std::string out;
  for (Token t = tokens.Next(); t.type != Token::Type::End; t = tokens.Next()) {
    if (!out.empty()) out += ' ';
    switch (t.type) {
    case Token::Type::GroupOpen:
      out += '{';
      break;
    case Token::Type::GroupClose:
      out += '}';
      break;
    case Token::Type::Word:
      out += '\\' + std::string(t.word) + (t.hasParameter ? Number(t.parameter) : "");
      break;
    case Token::Type::Symbol:
      out += "sym:" + ch(t.character);
      break;
    case Token::Type::EscapedByte:
      out += "hex:" + (t.hasParameter ? Number(t.parameter) : "-");
      break;
    case Token::Type::Binary:
      out += "bin:";
      for (char16_t c : t.data) out += ch(c);
      break;
    case Token::Type::Character:
      out += ch(t.character);
      break;
    case Token::Type::End:
      break;
    }
  }
  return out;
}

} // namespace

TEST(RtfTokenizer, CutsTextIntoTokens) {
  struct Case {
    const char16_t* input;
    const char* tokens;
  };
  const Case cases[] = {
      {u"{\\rtf1 a}", "{ \\rtf1 a }"},
      // One space after a word is its delimiter; a '-' is a sign only before a digit.
      {u"\\b0  \\i-5x\\ul-x", "\\b0   \\i-5 x \\ul - x"},
      {u"\\fs99999999999999 \\fs-99999999999999", "\\fs2147483647 \\fs-2147483648"},
      // A word of more than 32 letters is dropped with its parameter and delimiter.
      {u"a\\abcdefghijklmnopqrstuvwxyzabcdefg12 b\\abcdefghijklmnopqrstuvwxyzabcdef c",
       "a b \\abcdefghijklmnopqrstuvwxyzabcdef c"},
      {u"\\*\\~\\\\\\{\\\r\\\t", "sym:* sym:~ sym:\\ sym:{ sym:\r sym:\t"},
      {u"\\'41\\'e9x\\'4\\'zz", "hex:65 hex:233 x hex:4 hex:- z z"},
      // \bin data may hold anything; a count past the end takes what is left.
      {u"\\bin3 {}\\x\\bin0 y\\bin-2 z\\bin9 ab", "bin:{}\\ x bin: y bin: z bin:ab"},
      // Line ends are no tokens; a backslash at the end is nothing.
      {u"a\r\nb\n\\", "a b"},
      {u"\\rtf\u0416\\\u0416", "\\rtf U+416 sym:U+416"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    EXPECT_EQ(Tokens(c.input), c.tokens);
  }
}
