#pragma once
// The fonts an RTF document defines (\fonttbl), by number, and the code page each one's 8-bit
// text is in.

#include "platform/text/rtf_format.h"
#include "platform/text/text_accumulator_p.h"

#include <map>
#include <vector>

namespace platform::rtf {

struct FontEntry {
  TextAccumulator name;
  std::vector<TextAccumulator> altNames; // \*\fname and \*\falt
  bool nameDone = false;
  int charset = -1;
  int codePage = 0; // \cpg, when given
  int familyClass = kFamilyNil;
  int pitch = 0;
  bool altDone = false;
};

class FontTable {
public:
  // The entry of the number, made when it is new.
  FontEntry& Entry(int index) { return fonts_[index]; }
  // The font of text formatted with \f index (-1: the default font); an undefined font falls
  // back to the default one. Null when neither is defined.
  FontEntry* Find(int index);
  // \deff
  void SetDefaultFont(int index) { defaultFont_ = index; }

  // The code page of the font's 8-bit text: its \cpg, else that of its character set, else the
  // document's.
  static unsigned CodePage(const FontEntry& font, unsigned documentCodePage);

private:
  std::map<int, FontEntry> fonts_;
  int defaultFont_ = 0;
};

} // namespace platform::rtf
