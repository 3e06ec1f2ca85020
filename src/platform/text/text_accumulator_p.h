#pragma once
// Text gathered from 8-bit bytes in a code page and from characters that need none. Bytes wait
// until the text is asked for or a character or another code page comes, so that the two bytes
// of a double-byte character that come apart (as two \'xx escapes) are decoded together.

#include <string>

namespace platform::rtf {

class TextAccumulator {
public:
  // A byte of text in the code page; NUL is dropped.
  void AddByte(unsigned char b, unsigned codePage);
  // A character that needs no code page; NUL is dropped.
  void AddChar(char16_t c);
  bool Empty() const { return text_.empty() && bytes_.empty(); }
  // The text so far, with the waiting bytes decoded.
  const std::u16string& Text();
  // The text so far; the accumulator is left empty.
  std::u16string Take();

private:
  void Flush();

  std::u16string text_;
  std::string bytes_;
  unsigned codePage_ = 0;
};

} // namespace platform::rtf
