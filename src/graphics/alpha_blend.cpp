/*
 * Routes a composition by source depth, target depth, block size and opacity to the system's alpha
 * composition, the software blends or a plain stretch. The sizing routines further down also serve
 * that choice: a same-size copy is made by stretching the source into a new bitmap of its own
 * format, and that copy can be premultiplied without touching the caller's pixels. Temporary
 * bitmaps sit in CLxDib holders, and a finished one leaves its holder through Detach. Drawing into
 * a temporary happens in an inner block, so that its selection ends before the pixels are blended
 * or handed on.
 */
#include "graphics/alpha_blend.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/lx_dib.h"
#include "graphics/mask.h"
#include "graphics/selected_bitmap.h"
#include "platform/gdi/alpha_blend.h"
#include "storage/version_code.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

int LxAlphaBlendBitmap(HBITMAP target, int dx, int dy, int dw, int dh, HBITMAP source, int sx,
                       int sy, int sw, int sh, int stretchMode, int opacity) {
  const int sourceBpp = LxGetBitsPerPixel(source);
  const int targetBpp = LxGetBitsPerPixel(target);
  if (sourceBpp == 32) {
    if (targetBpp != 32 && GetWindowsVersionCode() >= 6) {
      // Premultiplying rewrites the pixels in place, so it is done on a copy and the caller's
      // source keeps its straight alpha.
      CLxDib copy(LxResizeColorOnColor(source));
      LxPremultiplyAlpha(copy.GetHandle());
      LxSelectedBitmap to(target), from(copy.GetHandle());
      platform::SetStretchBltMode(to, stretchMode);
      BLENDFUNCTION blend;
      blend.SourceConstantAlpha = static_cast<BYTE>(opacity);
      blend.AlphaFormat = AC_SRC_ALPHA;
      return platform::AlphaBlend(to, dx, dy, dw, dh, from, sx, sy, sw, sh, blend);
    }
    POINT at{dx, dy};
    if (dw == sw && dh == sh) {
      // The blend routines take inclusive corners, hence the - 1: sx = 10 with sw = 5 covers
      // columns 10 to 14.
      const RECT area{sx, sy, sx + sw - 1, sy + sh - 1};
      LxBlendBitmapRect(target, &at, source, &area, opacity);
      return 0;
    }
    // A stretch into 24 bpp carries no alpha, so the alpha is taken out first and stretched on its
    // own. Colour and mask both end up dw x dh, which lets the blend read them at the same
    // coordinates.
    CLxDib alpha(LxExtractAlpha(source, nullptr));
    CLxDib colour(LxCreateDib24(nullptr, dw, dh));
    CLxDib mask(LxCreateDib8Gray(nullptr, dw, dh, nullptr));
    {
      LxSelectedBitmap dc(colour.GetHandle());
      // The colour has to be stretched before the alpha: LxStretchBlt sets the mode only for a
      // source of more than 8 bpp, so this 32-bpp call is the one that puts HALFTONE on the
      // context.
      LxStretchBlt(dc, 0, 0, dw, dh, source, sx, sy, sw, sh, HALFTONE);
      // The same context, which keeps HALFTONE for the 8-bpp alpha.
      if (dc.Select(mask.GetHandle())) LxStretchBlt(dc, 0, 0, dw, dh, alpha.GetHandle(), sx, sy, sw, sh, HALFTONE);
    }
    LxBlendThroughMaskBitmap(target, &at, colour.GetHandle(), nullptr, mask.GetHandle(), opacity);
    return 0;
  }
  // A same-size block from inside a 24-bpp source: the HALFTONE stretch of one source pixel per
  // target pixel copies the block unchanged, so the block is used as it stands.
  LxDibView s;
  // The block must lie wholly inside the source; the sums are made in 64 bits so that a large sx
  // or sy cannot wrap. In a source 100 wide, sx = 90 with sw = 10 passes, while sw = 11 goes on to
  // the stretch below.
  if (sourceBpp == 24 && dw == sw && dh == sh && dw > 0 && dh > 0 && LxQueryDib(source, &s) &&
      sx >= 0 && sy >= 0 && static_cast<std::int64_t>(sx) + sw <= s.width &&
      static_cast<std::int64_t>(sy) + sh <= s.height) {
    POINT at{dx, dy};
    const RECT area{sx, sy, sx + sw - 1, sy + sh - 1};
    if (targetBpp == 32 || opacity != 255) {
      LxBlendBitmapRect(target, &at, source, &area, opacity);
      return platform::TRUE;
    }
    // Targets of other depths fall through to the stretch, because LxCopyBitmapRect would write
    // luma into an 8-bpp target and nothing into a 16-bpp one.
    if (targetBpp == 24) {
      LxCopyBitmapRect(target, &at, source, &area);
      return platform::TRUE;
    }
  }
  // A plain stretch has no opacity, so the block is first brought to its final size in 24 bpp. The
  // blend then sees a source without alpha and weighs each pixel by the opacity alone.
  if (targetBpp == 32 || opacity != 255) {
    CLxDib stretched(LxCreateDib24(nullptr, dw, dh));
    BOOL result = platform::FALSE;
    {
      LxSelectedBitmap dc(stretched.GetHandle());
      result = LxStretchBlt(dc, 0, 0, dw, dh, source, sx, sy, sw, sh, HALFTONE);
    }
    POINT at{dx, dy};
    const RECT whole{0, 0, dw - 1, dh - 1};
    LxBlendBitmapRect(target, &at, stretched.GetHandle(), &whole, opacity);
    return result;
  }
  LxSelectedBitmap to(target);
  return LxStretchBlt(to, dx, dy, dw, dh, source, sx, sy, sw, sh, HALFTONE);
}

HBITMAP LxStretchBitmap(HBITMAP source, int width, int height, int stretchMode, bool sameFormat) {
  HDC screen = platform::GetScreenDC();
  CLxDib target(sameFormat ? LxCreateCompatibleDib(screen, source, width, height)
                           : LxCreateDib24(screen, width, height));
  platform::ReleaseScreenDC(screen);
  if (target.IsNull()) return nullptr;
  {
    LxSelectedBitmap to(target.GetHandle()), from(source);
    const SIZE size = LxScaledBitmapSize(source, 1.0f);
    // For a source of 8 bpp or less the context keeps the mode it already has.
    if (LxGetBitsPerPixel(source) > 8) platform::SetStretchBltMode(to, stretchMode);
    platform::StretchBlt(to, 0, 0, width, height, from, 0, 0, size.cx, size.cy, SRCCOPY);
  }
  return target.Detach();
}

HBITMAP LxResizeColorOnColor(HBITMAP source) {
  BITMAP bm;
  // The sizes are made positive because a bitmap's height may be given as negative. Equal source
  // and target sizes make the stretch a pixel-for-pixel copy.
  if (!platform::GetBitmapObject(source, &bm)) return nullptr;
  return LxStretchBitmap(source, std::abs(bm.bmWidth), std::abs(bm.bmHeight), COLORONCOLOR, true);
}

HBITMAP LxCreateCompatibleDib(HDC dc, HBITMAP templ, int width, int height) {
  LxDibView v;
  if (!LxQueryDib(templ, &v)) return nullptr;
  switch (v.bitsPerPixel) {
  case 8:
    return LxCreateDib8WithTable(dc, width, height, templ, nullptr);
  case 32:
    return LxCreateDib32(dc, width, height, 0);
  default:
    return LxCreateDib24(dc, width, height);
  }
}

HBITMAP LxCreateDib8WithTable(HDC, int width, int height, HBITMAP templ, const void* bits) {
  DIBSECTION ds;
  // An answer of exactly the DIBSECTION size shows that the structure was filled in whole, so the
  // header fields read below are valid.
  if (platform::GetDibSection(templ, &ds) != static_cast<int>(sizeof(DIBSECTION)) ||
      !ds.dsBm.bmBits || ds.dsBm.bmBitsPixel > 8)
    return nullptr;
  // Every entry the template has, also when its header leaves the count at 0 (a full table).
  RGBQUAD table[256] = {};
  const UINT count = std::min<UINT>(LxColorTableSize(ds.dsBmih), 256);
  platform::GetBitmapColorTable(templ, 0, count, table);
  BITMAPINFOHEADER header;
  header.biWidth = width;
  // A negative height makes the rows run top-down, so the first bytes of bits are the top row.
  header.biHeight = -height;
  header.biBitCount = 8;
  header.biCompression = BI_RGB;
  // A full table keeps the template's own count, which may be 0; a shorter one states its length,
  // so a template with 16 entries gives 16.
  header.biClrUsed = count == 256 ? ds.dsBmih.biClrUsed : count;
  header.biClrImportant = ds.dsBmih.biClrImportant;
  void* memory = nullptr;
  HBITMAP out = platform::CreateDIBSection(nullptr, &header, table, &memory);
  // The memory of a new bitmap starts zeroed.
  if (out && memory && bits) std::memcpy(memory, bits, LxDibImageSize(width, height, 8));
  return out;
}

int LxBitBltRect(HBITMAP target, const POINT& point, HBITMAP source, const RECT* sourceRect) {
  const RECT area = sourceRect ? *sourceRect : LxGetBitmapRect(source);
  LxSelectedBitmap to(target), from(source);
  // Both corners belong to the rectangle: left 2 and right 5 copy 4 columns. Nothing is cut to the
  // bitmaps here; that is left to BitBlt.
  platform::BitBlt(to, point.x, point.y, area.right - area.left + 1, area.bottom - area.top + 1,
                   from, area.left, area.top, SRCCOPY);
  return 1;
}
