/*
 * Splits RTF text into tokens on demand, one for each call of Next, by moving a single read
 * position forward over the input. Next leaves what follows a backslash to Control, which passes
 * it on to Word or EscapedByte or makes a symbol of it. Binary data is a view into the input,
 * while a keyword is copied to a buffer that the next keyword overwrites.
 */
#include "platform/text/rtf_tokenizer_p.h"

#include <algorithm>
#include <limits>

namespace platform::rtf {

namespace {

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

} // namespace

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

Token Tokenizer::Next() {
  while (pos_ < in_.size()) {
    Token token;
    const char16_t c = in_[pos_++];
    switch (c) {
    case u'{':
      token.type = Token::Type::GroupOpen;
      return token;
    case u'}':
      token.type = Token::Type::GroupClose;
      return token;
    case u'\\':
      // False means a dropped word: the loop goes on with a fresh token, so nothing of that word
      // leaks into the next one.
      if (Control(token)) return token;
      break;
    case u'\r':
    case u'\n':
      break;
    default:
      token.type = Token::Type::Character;
      token.character = c;
      return token;
    }
  }
  return {};
}

bool Tokenizer::Control(Token& token) {
  if (pos_ >= in_.size()) return false; // a backslash ends the input
  const char16_t c = in_[pos_];
  if (IsLetter(c)) {
    Word(token);
    return token.type != Token::Type::End;
  }
  ++pos_;
  if (c == u'\'') {
    EscapedByte(token);
    return true;
  }
  token.type = Token::Type::Symbol;
  token.character = c;
  return true;
}

void Tokenizer::Word(Token& token) {
  std::size_t len = 0;
  bool tooLong = false;
  while (pos_ < in_.size() && IsLetter(in_[pos_])) {
    if (len < kMaxKeywordLetters)
      word_[len++] = static_cast<char>(in_[pos_]);
    else
      tooLong = true;
    ++pos_;
  }
  bool negative = false;
  long long value = 0;
  if (pos_ + 1 < in_.size() && in_[pos_] == u'-' && IsDigit(in_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  while (pos_ < in_.size() && IsDigit(in_[pos_])) {
    token.hasParameter = true;
    // Digits stop counting once the value reaches 100000000000, far beyond int, so a long run
    // cannot overflow and still clamps to the int limit.
    if (value < 100000000000LL) value = value * 10 + (in_[pos_] - u'0');
    ++pos_;
  }
  if (pos_ < in_.size() && in_[pos_] == u' ') ++pos_; // the delimiter belongs to the word
  if (negative) value = -value;
  if (tooLong) return; // left as End: the caller goes on with what follows
  token.parameter = static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
  token.word = std::string_view(word_, len);
  if (token.word == "bin") {
    const std::size_t n = token.parameter > 0 ? static_cast<std::size_t>(token.parameter) : 0;
    token.type = Token::Type::Binary;
    // Taken by count, not scanned, so braces and backslashes in the data are no tokens: \bin3 {}x
    // gives the data {}x.
    token.data = in_.substr(pos_, std::min(n, in_.size() - pos_));
    pos_ += token.data.size();
    return;
  }
  token.type = Token::Type::Word;
}

void Tokenizer::EscapedByte(Token& token) {
  token.type = Token::Type::EscapedByte;
  int value = 0;
  // At most two digits: \'e9 gives 233, while \'4g gives 4 and leaves the g in the input.
  for (int digits = 0; digits < 2 && pos_ < in_.size(); ++digits) {
    const int d = HexDigitValue(in_[pos_]);
    if (d < 0) break;
    value = value * 16 + d;
    token.hasParameter = true;
    ++pos_;
  }
  token.parameter = value;
}

} // namespace platform::rtf
