#pragma once
// RTF text cut into tokens: group braces, control words with their parameters, control symbols,
// escaped bytes, \bin data and the characters in between. Line ends in the text are no tokens;
// a control word of more than kMaxKeywordLetters letters is dropped whole, parameter and all.
//
// The input is wide: a character below U+0100 is a byte of the RTF, any other character is
// itself.

#include <cstddef>
#include <string_view>

namespace platform::rtf {

inline constexpr int kMaxKeywordLetters = 32;

struct Token {
  enum class Type : unsigned char {
    End,         // the input is used up
    GroupOpen,   // {
    GroupClose,  // }
    Word,        // \word with an optional parameter
    Symbol,      // a backslash and the character after it (not a letter, not ')
    EscapedByte, // \'hh
    Binary,      // \binN and the N characters that follow it
    Character    // any other character
  };
  Type type = Type::End;
  // Word: its letters (valid until the next token is taken).
  std::string_view word;
  // Word: whether digits followed, and their value (clamped to int). EscapedByte: whether a hex
  // digit followed, and the value of the one or two digits.
  bool hasParameter = false;
  int parameter = 0;
  // Symbol, Character: the character.
  char16_t character = 0;
  // Binary: the data, cut short where the input ends.
  std::u16string_view data;
};

// The value of a hex digit; -1 for any other character.
int HexDigitValue(char16_t c);

class Tokenizer {
public:
  explicit Tokenizer(std::u16string_view input) : in_(input) {}

  Token Next();

private:
  // Reads the control after a backslash; false when it is dropped (a word too long).
  bool Control(Token& token);
  void Word(Token& token);
  void EscapedByte(Token& token);

  std::u16string_view in_;
  std::size_t pos_ = 0;
  char word_[kMaxKeywordLetters];
};

} // namespace platform::rtf
