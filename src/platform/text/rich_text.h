#pragma once
// A rich-text document that is measured and drawn without a window: RTF in and out through our
// own reader and writer, layout and drawing by Qt's text engine at 96 dots per inch, into the
// bitmap a memory device context holds.
//
// RTF comes as bytes, or as wide text in which a character below U+0100 is the byte of that
// value (the form in which RTF text is kept in records, and in which GetRtf's bytes widen);
// RTF goes out as 7-bit bytes, so widening it byte for byte loses nothing.

#include "platform/gdi/gdi_object.h"
#include "platform/base/types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The resolution at which rich text is laid out and drawn (dots per inch, both directions).
inline constexpr int kRichTextDpi = 96;
// The largest font size (points) a character may be given.
inline constexpr double kRichTextMaxPoints = 1638;

class RichTextDocument {
public:
  RichTextDocument();
  ~RichTextDocument();
  RichTextDocument(const RichTextDocument&) = delete;
  RichTextDocument& operator=(const RichTextDocument&) = delete;

  // False when the text engine cannot work in this process (no GUI application, so no fonts);
  // every other operation then fails or does nothing.
  bool IsAvailable() const;

  // Replaces the content. wordWrap: lines wrap at the width the text is laid out in; else a line
  // breaks only where the text breaks it. False when the RTF could not be read whole (what was
  // read stays) or the engine is not available.
  bool SetRtf(std::u16string_view rtf, bool wordWrap);
  bool SetRtf(std::string_view rtf, bool wordWrap);
  // The content as RTF (7-bit bytes).
  std::string GetRtf() const;
  bool WordWrap() const { return wordWrap_; }

  // Characters of the text, each paragraph end counted as one, the last one not.
  int GetTextLength() const;
  // Gives every character of the text, paragraph ends included, the colour.
  bool SetTextColor(COLORREF color);
  // Multiplies the font size of every character by numerator / denominator (float arithmetic).
  // Characters are taken in text order; when a size comes out not finite, not above 0 or above
  // kRichTextMaxPoints, that character and the ones after it keep their sizes and the answer is
  // false.
  bool ScaleFontSizes(int numerator, int denominator);
  // The font face of each character, in text order, each name once.
  std::vector<std::u16string> GetFontNames() const;

  // Lays the text out in the given width (wrapping when word wrap is on) and answers the width of
  // its widest line and its height, in pixels, both rounded up. False when the width is not
  // positive or the size does not fit an int.
  bool GetNaturalSize(int width, SIZE& size);

  // Draws the text into the bounds (laid out in their width) on the bitmap the memory device
  // context holds; the background stays as it is; what falls outside the bounds, the clip
  // rectangle (when given), the context's clip region or the bitmap is not drawn. False when the context holds no bitmap Qt
  // can draw on (8 bpp grey, 16, 24 or 32 bpp) or the engine is not available; true (drawing
  // nothing) when nothing is left to draw in.
  bool Draw(HDC dc, const RECT& bounds, const RECT* clip = nullptr);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool wordWrap_ = true;
};

} // namespace platform
