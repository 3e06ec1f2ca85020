/*
 * Draws a one-pixel frame with a diagonal hatch inside it, straight into the pixels of a 24- or
 * 32-bpp bitmap.
 */
#include "graphics/hatch.h"

#include "graphics/dib_view.h"

#include <algorithm>

namespace {

void PutPixel(const LxDibView& view, LONG x, LONG y, COLORREF color) {
  const int bytes = view.bitsPerPixel / 8;
  BYTE* pixel = view.Row(y) + static_cast<std::ptrdiff_t>(x) * bytes;
  pixel[0] = GetBValue(color);
  pixel[1] = GetGValue(color);
  pixel[2] = GetRValue(color);
  if (bytes == 4) pixel[3] = 255;
}

bool OnHatch(LONG x, LONG y) {
  // Both tests repeat every 8 pixels: x = 10, y = 5 gives column 2 and row 5, which lies on the
  // second diagonal.
  const LONG column = x & 7;
  const LONG row = y & 7;
  return column == row || column == 7 - row;
}

} // namespace

int LxDrawHatchedFrame(HBITMAP bitmap, const RECT& rect, COLORREF hatch, COLORREF frame) {
  LxDibView view;
  if (!LxQueryDib(bitmap, &view) || (view.bitsPerPixel != 24 && view.bitsPerPixel != 32)) {
    return 0;
  }
  if (rect.right <= rect.left || rect.bottom <= rect.top) return 1;
  const LONG left = std::max<LONG>(rect.left, 0);
  const LONG top = std::max<LONG>(rect.top, 0);
  const LONG right = std::min<LONG>(rect.right, view.width);
  const LONG bottom = std::min<LONG>(rect.bottom, view.height);
  for (LONG y = top; y < bottom; ++y) {
    for (LONG x = left; x < right; ++x) {
      // The frame is tested against the uncut rectangle, so a side that lies outside the bitmap is
      // not redrawn along the bitmap's border.
      const bool edge = x == rect.left || x == rect.right - 1 || y == rect.top ||
                        y == rect.bottom - 1;
      if (edge) {
        PutPixel(view, x, y, frame);
      } else if (OnHatch(x, y)) {
        PutPixel(view, x, y, hatch);
      }
    }
  }
  return 1;
}
