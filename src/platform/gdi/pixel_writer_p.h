#pragma once
// Reading and writing single pixels of a bitmap at any depth, for the copies between bitmaps of
// different formats. Inside the gdi room only.

#include "platform/gdi/bitmap_object.h"

#include <cstring>
#include <vector>

namespace platform {

// Pixels travel between depths as a BGRA dword: blue in the low byte, alpha in the high byte.
inline DWORD Pack(BYTE b, BYTE g, BYTE r, BYTE a) {
  return b | (static_cast<DWORD>(g) << 8) | (static_cast<DWORD>(r) << 16) |
         (static_cast<DWORD>(a) << 24);
}

inline DWORD FromTable(const BitmapObject& bmp, unsigned index) {
  if (index >= bmp.colors.size()) return 0;
  const RGBQUAD& q = bmp.colors[index];
  return Pack(q.rgbBlue, q.rgbGreen, q.rgbRed, 0);
}

inline DWORD ReadPixel(const BitmapObject& bmp, const BYTE* row, LONG x) {
  switch (bmp.bitsPerPixel) {
  case 1:
    return FromTable(bmp, (row[x >> 3] >> (7 - (x & 7))) & 1);
  case 4:
    return FromTable(bmp, (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
  case 8:
    return FromTable(bmp, row[x]);
  case 16: {
    const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
    auto expand = [](unsigned c) { return static_cast<BYTE>((c << 3) | (c >> 2)); };
    return Pack(expand(v & 31), expand((v >> 5) & 31), expand((v >> 10) & 31), 0);
  }
  case 24:
    return Pack(row[3 * x], row[3 * x + 1], row[3 * x + 2], 0);
  case 32: {
    DWORD v;
    std::memcpy(&v, row + 4 * x, 4);
    return v;
  }
  default:
    return 0;
  }
}

inline bool IsGreyRamp(const std::vector<RGBQUAD>& colors) {
  if (colors.size() != 256) return false;
  for (unsigned i = 0; i < 256; ++i)
    if (colors[i].rgbBlue != i || colors[i].rgbGreen != i || colors[i].rgbRed != i) return false;
  return true;
}

// Writes pixels into one bitmap, choosing the nearest table entry for indexed depths.
class PixelWriter {
public:
  explicit PixelWriter(BitmapObject& bmp) : bmp_(bmp), grey_(IsGreyRamp(bmp.colors)) {}

  void Write(BYTE* row, LONG x, DWORD v) const {
    const BYTE b = v & 0xFF, g = (v >> 8) & 0xFF, r = (v >> 16) & 0xFF,
               a = static_cast<BYTE>(v >> 24);
    switch (bmp_.bitsPerPixel) {
    case 1: {
      const BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));
      if (Nearest(b, g, r))
        row[x >> 3] |= mask;
      else
        row[x >> 3] &= static_cast<BYTE>(~mask);
      break;
    }
    case 4: {
      const BYTE n = static_cast<BYTE>(Nearest(b, g, r));
      BYTE& cell = row[x >> 1];
      cell = (x & 1) ? static_cast<BYTE>((cell & 0xF0) | n)
                     : static_cast<BYTE>((cell & 0x0F) | (n << 4));
      break;
    }
    case 8:
      row[x] = static_cast<BYTE>(Nearest(b, g, r));
      break;
    case 16: {
      const unsigned w = (b >> 3) | ((g >> 3) << 5) | ((r >> 3) << 10);
      row[2 * x] = static_cast<BYTE>(w & 0xFF);
      row[2 * x + 1] = static_cast<BYTE>(w >> 8);
      break;
    }
    case 24:
      row[3 * x] = b;
      row[3 * x + 1] = g;
      row[3 * x + 2] = r;
      break;
    case 32:
      row[4 * x] = b;
      row[4 * x + 1] = g;
      row[4 * x + 2] = r;
      row[4 * x + 3] = a;
      break;
    default:
      break;
    }
  }

private:
  unsigned Nearest(int b, int g, int r) const {
    if (grey_) return static_cast<unsigned>((r + g + b + 1) / 3);
    unsigned best = 0;
    int bestDist = 1 << 30;
    for (unsigned i = 0; i < bmp_.colors.size(); ++i) {
      const RGBQUAD& q = bmp_.colors[i];
      const int db = b - q.rgbBlue, dg = g - q.rgbGreen, dr = r - q.rgbRed;
      const int d = db * db + dg * dg + dr * dr;
      if (d < bestDist) {
        bestDist = d;
        best = i;
        if (d == 0) break;
      }
    }
    return best;
  }

  BitmapObject& bmp_;
  bool grey_;
};

// Alpha from a source that has none: 0, as a 32 bpp destination gets it.
inline DWORD Convert(DWORD v, const BitmapObject& src) {
  return src.bitsPerPixel == 32 ? v : (v & 0x00FFFFFF);
}

} // namespace platform
