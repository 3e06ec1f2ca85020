#pragma once
// Bitmaps whose pixel memory we own (device-independent bitmaps, "DIB sections").
//
// Memory layout: rows run top-down (row 0 is the top row), each row padded to a multiple of 4
// bytes. 8 bpp holds one index per pixel into a colour table (the raster code uses a grey
// table: entry i = (i, i, i)); 24 bpp holds blue, green, red; 32 bpp blue, green, red, alpha with
// straight (not premultiplied) alpha. 1, 4 and 16 bpp (5-5-5) exist for decoded pictures.
// Memory is zeroed when made. A bitmap is deleted with DeleteObject (gdi_object.h).

#include "platform/gdi/gdi_object.h"
#include "platform/base/types.h"

namespace platform {

struct HBITMAP__;
using HBITMAP = HBITMAP__*;

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
  friend bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};

struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0; // negative: rows run top-down
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

// What a bitmap query answers. bmHeight is positive; bmBits is null for a device bitmap.
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih; // as created: biHeight is negative (top-down)
};

// Bytes of one row of a width-pixel row at the given depth, padded to 4 bytes.
LONG DibStride(LONG width, int bitsPerPixel);

// Makes a bitmap from the header: width and height must be positive after taking the absolute
// height (the memory is always top-down), depth 1, 4, 8, 16, 24 or 32, compression BI_RGB.
// colors holds the colour table of a depth up to 8 bpp (biClrUsed entries, or 2^depth when 0);
// a null table gives a grey ramp. The dc is not used. Answers null when the header is refused
// or the memory cannot be had; *bits (when given) receives the pixel memory or null. The pixel
// memory starts zeroed.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFOHEADER* header, const RGBQUAD* colors,
                         void** bits);

// Fills *out; answers sizeof(BITMAP), or 0 for a handle that is not a live bitmap.
int GetBitmapObject(HBITMAP bitmap, BITMAP* out);
// Fills *out; answers sizeof(DIBSECTION) for a bitmap with its own memory, sizeof(BITMAP) for a
// device bitmap (only dsBm is filled, its bmBits null), 0 for a handle that is not a bitmap.
int GetDibSection(HBITMAP bitmap, DIBSECTION* out);
// Copies up to count colour-table entries from index start; answers the number copied.
UINT GetBitmapColorTable(HBITMAP bitmap, UINT start, UINT count, RGBQUAD* out);

// The shared 1 x 1 monochrome device bitmap that a new memory device context holds. It has no
// pixel memory of ours and cannot be deleted.
HBITMAP GetStockBitmap();

} // namespace platform

using platform::BI_RGB;
using platform::BITMAP;
using platform::BITMAPINFOHEADER;
using platform::DIB_RGB_COLORS;
using platform::DIBSECTION;
using platform::HBITMAP;
using platform::RGBQUAD;
