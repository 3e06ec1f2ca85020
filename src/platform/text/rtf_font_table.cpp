/*
 * Finds fonts by number and settles the code page of their 8-bit text.
 */
#include "platform/text/rtf_font_table_p.h"

namespace platform::rtf {

FontEntry* FontTable::Find(int index) {
  auto it = fonts_.find(index < 0 ? defaultFont_ : index);
  // A negative index has already tried the default font.
  if (it == fonts_.end() && index >= 0) it = fonts_.find(defaultFont_);
  return it == fonts_.end() ? nullptr : &it->second;
}

unsigned FontTable::CodePage(const FontEntry& font, unsigned documentCodePage) {
  if (font.codePage > 0) return static_cast<unsigned>(font.codePage);
  // No character set was given for this font.
  if (font.charset < 0) return documentCodePage;
  return CodePageFromCharset(font.charset, documentCodePage);
}

} // namespace platform::rtf
