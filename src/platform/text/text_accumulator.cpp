/*
 * Collects text as UTF-16, holding back bytes that may belong together until Flush decodes them,
 * which must happen before anything else is appended or the order of the text would change.
 */
#include "platform/text/text_accumulator_p.h"

#include "platform/base/encoding.h"
#include "platform/text/rtf_format.h"

namespace platform::rtf {

void TextAccumulator::AddByte(unsigned char b, unsigned codePage) {
  if (b == 0) return;
  if (!bytes_.empty() && codePage != codePage_) Flush();
  // ASCII goes straight through only when no byte waits; otherwise it may be a second byte, as 5C
  // is after 83 in code page 932.
  if (b < 0x80 && bytes_.empty()) {
    text_ += static_cast<char16_t>(b);
    return;
  }
  codePage_ = codePage;
  bytes_ += static_cast<char>(b);
}

void TextAccumulator::AddChar(char16_t c) {
  Flush();
  if (c != 0) text_ += c;
}

const std::u16string& TextAccumulator::Text() {
  Flush();
  return text_;
}

std::u16string TextAccumulator::Take() {
  Flush();
  std::u16string out;
  out.swap(text_);
  return out;
}

void TextAccumulator::Flush() {
  if (bytes_.empty()) return;
  if (codePage_ == kSymbolCodePage) {
    for (char b : bytes_) text_ += static_cast<char16_t>(0xF000 + static_cast<unsigned char>(b));
  } else {
    std::u16string wide;
    if (MultiByteToWide(bytes_, codePage_, wide) || MultiByteToWide(bytes_, kAnsiCodePage, wide)) {
      text_ += wide;
    } else {
      for (char b : bytes_) text_ += static_cast<char16_t>(static_cast<unsigned char>(b));
    }
  }
  bytes_.clear();
}

} // namespace platform::rtf
