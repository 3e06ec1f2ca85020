#pragma once
// Plain text laid out the way captions of drawn objects and controls are: a font given by face,
// height and style at 96 dots per inch; lines broken where the text breaks them and, when asked,
// between words within a width; every line as high as the font and aligned left, centred or
// right. It is measured without a window and drawn, antialiased and without a background, into
// the bitmap a memory device context holds.

#include "platform/gdi/gdi_object.h"
#include "platform/base/types.h"

#include <string>
#include <string_view>

namespace platform {

// A font as the font records give it (the fields of a LOGFONTW that they fill).
struct TextFont {
  std::u16string face = u"Arial";
  // Pixels, by the Windows rules: negative is the character height, positive the cell height
  // (ascent and descent); 0 is the default of 16 pixels.
  int height = 0;
  int weight = 400; // 1..1000, 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
};

// What GetTextMetrics tells of a font, in pixels.
struct TextFontMetrics {
  int height = 0; // ascent + descent: the height of one line
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0; // the part of the height above the character height
  int externalLeading = 0;
  int averageCharWidth = 0;
};

enum class TextAlign { Left, Center, Right };

struct TextLayoutOptions {
  TextAlign align = TextAlign::Left;
  // One line: line breaks in the text are dropped.
  bool singleLine = false;
  // Lines break between words where the next word would pass the width; a word wider than the
  // width stays whole (it passes the width) unless breakLongWords is set.
  bool wordBreak = false;
  bool breakLongWords = false;
  // "&" marks a mnemonic: it is not shown, and "&&" shows one "&".
  bool prefixes = false;
};

// False when there is no GUI application (no fonts).
bool GetTextFontMetrics(const TextFont& font, TextFontMetrics* out);

// The size of the laid-out text: the width of its widest line and the height of its lines. The
// width only matters with wordBreak; it is clamped to at least 1. An empty text is 0 x 0.
bool MeasureTextLayout(const TextFont& font, std::u16string_view text,
                       const TextLayoutOptions& options, int width, SIZE* size);

// Draws the text in the colour, laid out in the rectangle's width from its top-left corner, each
// line aligned within the width, onto the bitmap the memory context holds; nothing is drawn
// outside the rectangle, the context's clip region or the bitmap. False when the context holds no
// bitmap Qt can draw on or there is no GUI application.
bool DrawTextLayout(HDC dc, const TextFont& font, std::u16string_view text,
                    const TextLayoutOptions& options, const RECT& rect, COLORREF color);

} // namespace platform
