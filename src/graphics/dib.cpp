/*
 * Creates bitmaps by way of one top-down helper and answers questions about their size, depth and
 * pixels. The creators obtain the memory from that helper and then fill it where a start value is
 * asked for. The query functions read the geometry afresh on each call and turn a failed query
 * into zeros, so no state is kept between calls. Colours change byte order on the way to pixels,
 * because a COLORREF holds red in the low byte and a pixel holds blue there.
 */
#include "graphics/dib.h"

#include "graphics/dib_view.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

HBITMAP LxCreateTopDownDib(int width, int height, int bpp, const RGBQUAD* colors, void** bits) {
  BITMAPINFOHEADER header;
  header.biWidth = width;
  // A negative height makes row 0 the top row in memory.
  header.biHeight = -height;
  header.biBitCount = static_cast<WORD>(bpp);
  header.biCompression = BI_RGB;
  return platform::CreateDIBSection(nullptr, &header, colors, bits);
}

LONG LxRowStride(const BITMAP& bm) {
  // Three 24-bpp pixels take 9 bytes: 8 with the low bits cleared is 8, plus 4 gives 12.
  // Subtracting 1 first keeps a row of exactly 4 bytes at 4.
  return (((bm.bmBitsPixel / 8) * bm.bmWidth - 1) & ~3) + 4;
}

DWORD LxDibImageSize(LONG width, LONG height, WORD bitsPerPixel) {
  const std::int64_t rowBytes = (static_cast<std::int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  return static_cast<DWORD>(rowBytes * std::llabs(static_cast<std::int64_t>(height)));
}

HBITMAP LxCreateDib8Gray(HDC, int width, int height, const void* source) {
  RGBQUAD grey[256];
  for (int i = 0; i < 256; ++i)
    grey[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  void* bits = nullptr;
  HBITMAP bitmap = LxCreateTopDownDib(width, height, 8, grey, &bits);
  // The memory of a new bitmap starts zeroed.
  if (bitmap && bits && source) std::memcpy(bits, source, LxDibImageSize(width, height, 8));
  return bitmap;
}

HBITMAP LxCreateDib24(HDC, int width, int height) {
  return LxCreateTopDownDib(width, height, 24, nullptr, nullptr);
}

HBITMAP LxCreateDib32(HDC, int width, int height, BYTE value) {
  void* bits = nullptr;
  HBITMAP bitmap = LxCreateTopDownDib(width, height, 32, nullptr, &bits);
  // A value of 0 needs no fill, since the new memory is already zeroed.
  if (bitmap && bits && value != 0) std::memset(bits, value, LxDibImageSize(width, height, 32));
  return bitmap;
}

HBITMAP LxCreateDib32Filled(HDC, int width, int height, DWORD pixel) {
  void* bits = nullptr;
  HBITMAP bitmap = LxCreateTopDownDib(width, height, 32, nullptr, &bits);
  if (bitmap && bits) {
    BYTE* p = static_cast<BYTE*>(bits);
    // Rows of 32-bpp pixels are multiples of 4 bytes and have no padding, so the whole picture can
    // be filled as one run of pixels.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) std::memcpy(p + 4 * i, &pixel, 4);
  }
  return bitmap;
}

int LxGetBitsPerPixel(HBITMAP bitmap) {
  BITMAP bm;
  return platform::GetBitmapObject(bitmap, &bm) ? bm.bmBitsPixel : 0;
}

SIZE LxGetBitmapSize(HBITMAP bitmap) {
  BITMAP bm;
  if (!bitmap || !platform::GetBitmapObject(bitmap, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

RECT LxGetBitmapRect(HBITMAP bitmap) {
  BITMAP bm;
  if (!platform::GetBitmapObject(bitmap, &bm)) return RECT{};
  // The corners are inclusive, so a 1 x 1 bitmap gives the same all-zero rectangle as a failed
  // query.
  return RECT{0, 0, bm.bmWidth - 1, bm.bmHeight - 1};
}

void LxQueryBitmapRect(HBITMAP bitmap, RECT* out) {
  if (out) *out = LxGetBitmapRect(bitmap);
}

RECT* LxGetBitmapBounds(RECT* out, HBITMAP bitmap) {
  const SIZE size = LxGetBitmapSize(bitmap);
  *out = RECT{0, 0, size.cx, size.cy};
  return out;
}

SIZE LxScaledBitmapSize(HBITMAP bitmap, float factor) {
  const SIZE size = LxGetBitmapSize(bitmap);
  return SIZE{LxRound(static_cast<double>(size.cx) * factor),
              LxRound(static_cast<double>(size.cy) * factor)};
}

UINT LxColorTableSize(const BITMAPINFOHEADER& header) {
  if (header.biClrUsed != 0) return header.biClrUsed;
  switch (header.biBitCount) {
  case 1:
    return 2;
  case 4:
    return 16;
  case 8:
    return 256;
  default:
    return 0;
  }
}

DWORD LxGetPixel(HBITMAP bitmap, int x, int y) {
  LxDibView v;
  // The query comes first because the range tests use the size it fills in.
  if (!LxQueryDib(bitmap, &v) || x < 0 || y < 0 || x >= v.width || y >= v.height) return 0;
  const BYTE* row = v.Row(y);
  if (v.bitsPerPixel == 24) {
    const BYTE* p = row + 3 * x;
    return p[0] | (p[1] << 8) | (static_cast<DWORD>(p[2]) << 16) | 0xFF000000u;
  }
  if (v.bitsPerPixel == 32) {
    DWORD pixel;
    std::memcpy(&pixel, row + 4 * x, 4);
    return pixel;
  }
  return 0;
}

void LxClearBits(HBITMAP bitmap) {
  BITMAP bm;
  if (!platform::GetBitmapObject(bitmap, &bm) || !bm.bmBits) return;
  // Counts whole rows by bmWidthBytes, so the padding is cleared too.
  std::memset(bm.bmBits, 0,
              static_cast<std::size_t>(bm.bmWidthBytes) * static_cast<std::size_t>(bm.bmHeight));
}

DWORD LxColorToBgra(COLORREF color, bool useAlpha) {
  const DWORD alpha = useAlpha ? (color >> 24) : 0xFFu;
  // With useAlpha, 0x80112233 (red 0x33, blue 0x11) becomes 0x80332211.
  return GetBValue(color) | (GetGValue(color) << 8) | (static_cast<DWORD>(GetRValue(color)) << 16) |
         (alpha << 24);
}

BYTE* LxColorToBytes(BYTE* out, COLORREF color) {
  out[0] = GetBValue(color);
  out[1] = GetGValue(color);
  out[2] = GetRValue(color);
  return out;
}

int LxRound(double value) {
  // 2.5 gives 3 and -2.5 gives -3; a plain floor(value + 0.5) would give -2 for the latter.
  return static_cast<int>(value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}
