/*
 * Copies, blends and fills bitmap pixels directly in memory, row by row. The copy and blend
 * routines share one path: the bitmaps are opened as LxDibView, their depths are checked,
 * LxClipCopyArea settles the common area, and row routines do the arithmetic. The area is held in
 * source coordinates with inclusive edges, plus the destination place (x0, y0) of its top-left
 * pixel. Source depth and the presence of a mask decide which LxWeight a blend uses. LxStretchBlt
 * stands apart, since it works through device contexts and leaves the pixels to the system.
 */
#include "graphics/blend.h"

#include "graphics/copy_area.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/hls.h"
#include "graphics/lx_dib.h"
#include "graphics/pixel_rows.h"

#include <algorithm>
#include <cstring>

namespace {

// Calls row(destination row, source row, pixel count) for each row of the area.
template <class F>
void ForEachRow(const LxDibView& d, int dBytes, const LxDibView& s, int sBytes, const LxCopyArea& a,
                F row) {
  // Both edges belong to the area, so left 3 and right 5 make 3 pixels. Callers return early on an
  // empty area, which keeps this count above zero.
  const auto count = static_cast<std::size_t>(a.right - a.left) + 1;
  // y counts source rows, and the destination row follows at the same distance from y0: with top =
  // 4 and y0 = 10, source row 4 goes to row 10 and row 5 to row 11.
  for (LONG y = a.top; y <= a.bottom; ++y)
    row(d.Row(a.y0 + y - a.top) + static_cast<std::ptrdiff_t>(a.x0) * dBytes,
        s.Row(y) + static_cast<std::ptrdiff_t>(a.left) * sBytes, count);
}

// One blend of the area, the mask (if any) read at the source coordinates.
void BlendArea(const LxDibView& d, const LxDibView& s, const LxDibView* m, const LxCopyArea& a,
               LxWeight weight, unsigned opacity) {
  // The plan stays the same for the whole area; from row to row only the pointers change.
  LxBlendSpec plan;
  plan.destinationBytes = d.bitsPerPixel / 8;
  plan.sourceBytes = s.bitsPerPixel / 8;
  plan.weight = weight;
  plan.opacity = opacity;
  const auto count = static_cast<std::size_t>(a.right - a.left) + 1;
  // The mask has one byte per pixel, so its column offset is a.left itself, while the other two
  // offsets are multiplied by their pixel sizes. A null mask pointer goes with the weights that
  // use no mask.
  for (LONG y = a.top; y <= a.bottom; ++y)
    LxBlendRow(plan,
               d.Row(a.y0 + y - a.top) + static_cast<std::ptrdiff_t>(a.x0) * plan.destinationBytes,
               s.Row(y) + static_cast<std::ptrdiff_t>(a.left) * plan.sourceBytes,
               m ? m->Row(y) + a.left : nullptr, count);
}

bool IsBlendDepth(int bpp) {
  return bpp == 24 || bpp == 32;
}

} // namespace

int LxCopyBitmapRect(HBITMAP destination, POINT* point, HBITMAP source, const RECT* sourceRect) {
  LxDibView d, s;
  if (!LxQueryDib(destination, &d) || !LxQueryDib(source, &s)) return 0;
  if (d.bitsPerPixel < 8 || s.bitsPerPixel < 8) return 0;
  LxCopyArea a;
  if (!LxClipCopyArea(d.width, d.height, s.width, s.height, point, sourceRect, &a)) return 0;
  // The clip succeeded but left no pixels, which counts as done.
  if (a.IsEmpty()) return 1;
  const int db = d.bitsPerPixel, sb = s.bitsPerPixel;
  const int dBytes = db / 8, sBytes = sb / 8;
  // Equal depths need no conversion and move as raw bytes. Two 16-bpp bitmaps do not enter here
  // and match no case further down either, so they reach the final return with nothing copied.
  if (db == sb && (db == 8 || db == 24 || db == 32)) {
    // For example, columns 2 to 5 at 24 bpp are 4 pixels, or 12 bytes. Padding at the end of a row
    // is never part of the move.
    const std::size_t rowBytes = (static_cast<std::size_t>(a.right - a.left) + 1) * static_cast<std::size_t>(dBytes);
    for (LONG y = a.top; y <= a.bottom; ++y)
      std::memmove(d.Row(a.y0 + y - a.top) + static_cast<std::ptrdiff_t>(a.x0) * dBytes,
                   s.Row(y) + static_cast<std::ptrdiff_t>(a.left) * sBytes, rowBytes);
    return 1;
  }
  // Binds the views and the area once, so that each depth pair below only has to name its
  // conversion.
  const auto copy = [&](LxCopyKind kind) {
    ForEachRow(d, dBytes, s, sBytes, a,
               [kind](BYTE* dp, const BYTE* sp, std::size_t n) { LxCopyRow(kind, dp, sp, n); });
  };
  if (db == 8 && sb == 24) {
    copy(LxCopyKind::LumaToGrey);
  } else if (db == 8 && sb == 32) {
    copy(LxCopyKind::AlphaToGrey);
  } else if (db == 24 && sb == 8) {
    copy(LxCopyKind::GreyToColor);
  } else if (db == 24 && sb == 32) {
    // Composed over the destination by the source's own alpha.
    BlendArea(d, s, nullptr, a, LxWeight::Alpha, 255);
  } else if (db == 32 && sb == 8) {
    copy(LxCopyKind::GreyToColorAlpha);
  } else if (db == 32 && sb == 24) {
    copy(LxCopyKind::ColorToColorAlpha);
  }
  return 1;
}

int LxBlendBitmapRect(HBITMAP destination, POINT* point, HBITMAP source, const RECT* sourceRect,
                      int opacity) {
  LxDibView d, s;
  if (!LxQueryDib(destination, &d) || !LxQueryDib(source, &s)) return 0;
  if (!IsBlendDepth(d.bitsPerPixel) || !IsBlendDepth(s.bitsPerPixel)) return 0;
  LxCopyArea a;
  if (!LxClipCopyArea(d.width, d.height, s.width, s.height, point, sourceRect, &a)) return 0;
  if (a.IsEmpty()) return 1;
  // Only the low byte counts: 255 is full opacity, 256 becomes 0 and -1 becomes 255.
  const unsigned o = static_cast<unsigned>(opacity) & 0xFFu;
  // A 32-bpp source brings its own alpha into the weight next to the opacity; a 24-bpp source has
  // none, so the opacity is the same for every pixel.
  BlendArea(d, s, nullptr, a, s.bitsPerPixel == 32 ? LxWeight::Alpha : LxWeight::Constant, o);
  return 1;
}

int LxBlendThroughMaskBitmap(HBITMAP destination, POINT* point, HBITMAP source,
                             const RECT* sourceRect, HBITMAP mask, int opacity) {
  if (!point) return 0;
  LxDibView d, s, m;
  if (!LxQueryDib(destination, &d) || !LxQueryDib(source, &s) || !LxQueryDib(mask, &m)) return 0;
  if (!IsBlendDepth(d.bitsPerPixel) || !IsBlendDepth(s.bitsPerPixel) || m.bitsPerPixel != 8)
    return 0;
  // Only source pixels that have a mask pixel are read.
  LxCopyArea a;
  // Taking the smaller of the two sizes keeps the mask reads in bounds: a source 100 wide with a
  // mask 80 wide is blended in columns 0 to 79 at most.
  if (!LxClipCopyArea(d.width, d.height, std::min(s.width, m.width), std::min(s.height, m.height),
                      point, sourceRect, &a))
    return 0;
  if (a.IsEmpty()) return 1;
  const unsigned o = static_cast<unsigned>(opacity) & 0xFFu;
  // With a 32-bpp source the pixel's alpha and the mask both take part; with 24 bpp the mask
  // stands in for the missing alpha.
  BlendArea(d, s, &m, a, s.bitsPerPixel == 32 ? LxWeight::AlphaMask : LxWeight::Mask, o);
  return 1;
}

HBITMAP LxCopyToMask8(HBITMAP source) {
  BITMAP bm;
  if (!platform::GetBitmapObject(source, &bm)) return nullptr;
  HBITMAP mask = LxCreateDib8Gray(nullptr, bm.bmWidth, bm.bmHeight, nullptr);
  if (!mask) return nullptr;
  // The rectangle covers the full source and the mask has the same size, so nothing is cut off;
  // the depth conversion is the one LxCopyBitmapRect picks for an 8-bpp destination.
  const RECT whole = LxGetBitmapRect(source);
  POINT origin{0, 0};
  LxCopyBitmapRect(mask, &origin, source, &whole);
  return mask;
}

HBITMAP LxExtractAlpha(HBITMAP source, const RECT* rect) {
  LxDibView s;
  if (!LxQueryDib(source, &s) || s.bitsPerPixel != 32) return nullptr;
  CLxDib out(LxCreateDib8Gray(nullptr, s.width, s.height, nullptr));
  LxDibView d;
  if (out.IsNull() || !LxQueryDib(out.GetHandle(), &d)) return nullptr;
  RECT r = rect ? *rect : RECT{0, 0, s.width - 1, s.height - 1};
  // The width is computed in 64 bits so that extreme corners cannot wrap. Left 5 with right 4
  // gives 0 and passes as an empty rectangle, while right 3 gives -1 and is refused.
  if (static_cast<std::int64_t>(r.right) - r.left + 1 < 0 || r.left < 0 || r.top < 0)
    return nullptr;
  r.right = std::min(r.right, s.width - 1);
  r.bottom = std::min(r.bottom, s.height - 1);
  // The rectangle's corner moves to (0, 0) of the result: with top = 3, source row 3 is written to
  // row 0. The result still has the full source size, whatever the rectangle.
  for (LONG y = r.top; y <= r.bottom; ++y)
    if (r.right >= r.left)
      LxCopyRow(LxCopyKind::AlphaToGrey, d.Row(y - r.top),
                s.Row(y) + 4 * static_cast<std::ptrdiff_t>(r.left),
                static_cast<std::size_t>(r.right - r.left) + 1);
  return out.Detach();
}

int LxFillRect(HBITMAP bitmap, const RECT* rect, COLORREF color) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || v.bitsPerPixel < 8) return 0;
  RECT r = rect ? *rect : RECT{0, 0, v.width - 1, v.height - 1};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min(r.right, v.width - 1);
  r.bottom = std::min(r.bottom, v.height - 1);
  // A rectangle wholly outside the bitmap is not an error. This test also keeps the unsigned count
  // below from wrapping.
  if (r.right < r.left || r.bottom < r.top) return 1;
  // The bytes stand in memory order, blue first, with the colour's top byte last for the alpha of
  // 32 bpp.
  const BYTE pixel[4] = {GetBValue(color), GetGValue(color), GetRValue(color),
                         static_cast<BYTE>(color >> 24)};
  const auto count = static_cast<std::size_t>(r.right - r.left) + 1;
  for (LONG y = r.top; y <= r.bottom; ++y) {
    BYTE* row = v.Row(y);
    switch (v.bitsPerPixel) {
    case 8: {
      WORD h, l, s;
      LxRgbToHls(color, &h, &l, &s);
      // Dividing by 257 brings a 16-bit lightness into a byte: 65535 gives 255 and 0 gives 0.
      std::memset(row + r.left, l / 257, count);
      break;
    }
    case 24:
    case 32:
      LxFillRow(row + static_cast<std::ptrdiff_t>(r.left) * (v.bitsPerPixel / 8), count,
                v.bitsPerPixel / 8, pixel);
      break;
    default:
      return 1;
    }
  }
  return 1;
}

int LxRepeatRowBand(HBITMAP bitmap, LONG left, LONG right, LONG top, LONG height, LONG bottom) {
  LxDibView v;
  // The band's end is tested by subtraction, because top + height could overflow for large values.
  if (!LxQueryDib(bitmap, &v) || v.bitsPerPixel < 8 || height <= 0 || top < 0 ||
      top > v.height - height)
    return 0;
  left = std::max<LONG>(left, 0);
  // Here right and bottom are exclusive, unlike the inclusive rectangles of the other routines, so
  // they are cut to the width and height without a - 1.
  right = std::min(right, v.width);
  bottom = std::min(bottom, v.height);
  if (right <= left) return 1;
  const std::size_t offset = static_cast<std::size_t>(left) * (v.bitsPerPixel / 8);
  const std::size_t bytes = static_cast<std::size_t>(right - left) * (v.bitsPerPixel / 8);
  // Rows are read from the band and written below it, so source and destination never overlap.
  // With top = 2 and height = 3, rows 5, 6, 7 and 8 take rows 2, 3, 4 and 2.
  for (LONG y = top + height; y < bottom; ++y)
    std::memcpy(v.Row(y) + offset, v.Row(top + (y - top) % height) + offset, bytes);
  return 1;
}

BOOL LxStretchBlt(HDC destination, int x, int y, int width, int height, HBITMAP source, int sx,
                  int sy, int sw, int sh, int stretchMode) {
  HDC memory = platform::CreateCompatibleDC(destination);
  if (!memory) return platform::FALSE;
  HGDIOBJ previous = platform::SelectObject(memory, source);
  // The mode stays on the destination context after the call, and LxAlphaBlendBitmap relies on
  // that when it stretches an 8-bpp alpha right after the colour.
  if (LxGetBitsPerPixel(source) > 8) platform::SetStretchBltMode(destination, stretchMode);
  const BOOL result =
      platform::StretchBlt(destination, x, y, width, height, memory, sx, sy, sw, sh, SRCCOPY);
  // The bitmap is taken out of the context before the context is deleted, which leaves it free for
  // the caller to select elsewhere or delete.
  if (previous) platform::SelectObject(memory, previous);
  platform::DeleteDC(memory);
  return result;
}
