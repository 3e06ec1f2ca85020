#include "platform/gdi/alpha_blend.h"

#include "platform/gdi/bitmap_object.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

BitmapObject* HeldBitmap(HDC dc) {
  BitmapObject* bmp = LookupBitmap(GetCurrentBitmap(dc));
  return bmp && bmp->bits ? bmp : nullptr;
}

// x / 255 rounded to the nearest integer (255 is odd, so there are no ties).
inline unsigned Div255Round(unsigned x) {
  return (x + 127u) / 255u;
}

// One source pixel as blue, green, red, alpha.
struct Bgra {
  unsigned b, g, r, a;
};

Bgra ReadSource(const BitmapObject& s, const BYTE* row, LONG x) {
  switch (s.bitsPerPixel) {
  case 8: {
    const BYTE i = row[x];
    if (i >= s.colors.size()) return {0, 0, 0, 0};
    const RGBQUAD& q = s.colors[i];
    return {q.rgbBlue, q.rgbGreen, q.rgbRed, 0};
  }
  case 16: {
    const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
    auto expand = [](unsigned c) { return (c << 3) | (c >> 2); };
    return {expand(v & 31), expand((v >> 5) & 31), expand((v >> 10) & 31), 0};
  }
  case 24:
    return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
  default: // 32
    return {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
  }
}

// The destination's colour table entry nearest to a colour (8-bpp destinations).
class NearestEntry {
public:
  explicit NearestEntry(const std::vector<RGBQUAD>& colors) : colors_(colors) {
    grey_ = colors.size() == 256;
    for (unsigned i = 0; grey_ && i < 256; ++i)
      grey_ = colors[i].rgbBlue == i && colors[i].rgbGreen == i && colors[i].rgbRed == i;
  }
  BYTE operator()(unsigned b, unsigned g, unsigned r) const {
    if (grey_) return static_cast<BYTE>((r + g + b + 1) / 3);
    unsigned best = 0;
    int bestDist = 1 << 30;
    for (unsigned i = 0; i < colors_.size(); ++i) {
      const int db = static_cast<int>(b) - colors_[i].rgbBlue;
      const int dg = static_cast<int>(g) - colors_[i].rgbGreen;
      const int dr = static_cast<int>(r) - colors_[i].rgbRed;
      const int d = db * db + dg * dg + dr * dr;
      if (d < bestDist) {
        bestDist = d;
        best = i;
      }
    }
    return static_cast<BYTE>(best);
  }

private:
  const std::vector<RGBQUAD>& colors_;
  bool grey_ = false;
};

// The block of a premultiplied 32-bpp source put unstretched, at full constant alpha, onto a 24-
// or 32-bpp destination: the same sums as the general loop, without its per-pixel choices. A
// pixel whose four bytes are 0 leaves the destination as it is; an opaque one replaces it.
void BlendPremultipliedBlock(BitmapObject& d, const BitmapObject& s, int x, int y, int sx,
                             int sy, std::int64_t i0, std::int64_t i1, std::int64_t j0,
                             std::int64_t j1) {
  const int db = d.bitsPerPixel / 8;
  for (std::int64_t j = j0; j < j1; ++j) {
    const BYTE* sp = s.Row(static_cast<LONG>(sy + j)) + (sx + i0) * 4;
    BYTE* dp = d.Row(static_cast<LONG>(y + j)) + (x + i0) * db;
    for (std::int64_t i = i0; i < i1; ++i, sp += 4, dp += db) {
      const unsigned a = sp[3];
      if (a == 255) {
        dp[0] = sp[0];
        dp[1] = sp[1];
        dp[2] = sp[2];
        if (db == 4) dp[3] = 255;
        continue;
      }
      if (a == 0 && sp[0] == 0 && sp[1] == 0 && sp[2] == 0) continue;
      const unsigned rest = 255u - a;
      dp[0] = static_cast<BYTE>(std::min(255u, sp[0] + Div255Round(dp[0] * rest)));
      dp[1] = static_cast<BYTE>(std::min(255u, sp[1] + Div255Round(dp[1] * rest)));
      dp[2] = static_cast<BYTE>(std::min(255u, sp[2] + Div255Round(dp[2] * rest)));
      if (db == 4) dp[3] = static_cast<BYTE>(std::min(255u, a + Div255Round(dp[3] * rest)));
    }
  }
}

} // namespace

BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                BLENDFUNCTION blend) {
  BitmapObject* d = HeldBitmap(dst);
  const BitmapObject* s = HeldBitmap(src);
  if (!d || !s || d == s) return FALSE;
  if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0) return FALSE;
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return FALSE;
  if (d->bitsPerPixel != 8 && d->bitsPerPixel != 24 && d->bitsPerPixel != 32) return FALSE;
  if (s->bitsPerPixel < 8) return FALSE;
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  if (perPixel && s->bitsPerPixel != 32) return FALSE;
  if (sx < 0 || sy < 0 || static_cast<std::int64_t>(sx) + sw > s->width ||
      static_cast<std::int64_t>(sy) + sh > s->height)
    return FALSE;

  const std::int64_t i0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x));
  const std::int64_t j0 = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y));
  const std::int64_t i1 = std::min<std::int64_t>(w, static_cast<std::int64_t>(d->width) - x);
  const std::int64_t j1 = std::min<std::int64_t>(h, static_cast<std::int64_t>(d->height) - y);
  if (i1 <= i0 || j1 <= j0) return TRUE;

  const unsigned k = blend.SourceConstantAlpha;
  if (perPixel && k == 255 && w == sw && h == sh && d->bitsPerPixel != 8) {
    BlendPremultipliedBlock(*d, *s, x, y, sx, sy, i0, i1, j0, j1);
    return TRUE;
  }

  // Nearest source column and row of each destination column and row of the block.
  std::vector<LONG> columns(static_cast<std::size_t>(i1 - i0));
  for (std::int64_t i = i0; i < i1; ++i)
    columns[static_cast<std::size_t>(i - i0)] =
        static_cast<LONG>(sx + ((2 * i + 1) * sw) / (2 * static_cast<std::int64_t>(w)));

  const NearestEntry nearest(d->colors);
  const int db = d->bitsPerPixel / 8;
  for (std::int64_t j = j0; j < j1; ++j) {
    const LONG srcY =
        static_cast<LONG>(sy + ((2 * j + 1) * sh) / (2 * static_cast<std::int64_t>(h)));
    const BYTE* srow = s->Row(srcY);
    BYTE* drow = d->Row(static_cast<LONG>(y + j));
    for (std::int64_t i = i0; i < i1; ++i) {
      Bgra p = ReadSource(*s, srow, columns[static_cast<std::size_t>(i - i0)]);
      BYTE* dp = drow + (x + i) * db;
      unsigned dc[4];
      if (db == 1) {
        const BYTE index = *dp;
        const RGBQUAD q = index < d->colors.size() ? d->colors[index] : RGBQUAD{};
        dc[0] = q.rgbBlue;
        dc[1] = q.rgbGreen;
        dc[2] = q.rgbRed;
        dc[3] = 0;
      } else {
        for (int c = 0; c < db; ++c) dc[c] = dp[c];
        if (db == 3) dc[3] = 0;
      }
      unsigned out[4];
      if (perPixel) {
        if (k != 255) {
          p.b = Div255Round(p.b * k);
          p.g = Div255Round(p.g * k);
          p.r = Div255Round(p.r * k);
          p.a = Div255Round(p.a * k);
        }
        const unsigned rest = 255u - p.a;
        out[0] = std::min(255u, p.b + Div255Round(dc[0] * rest));
        out[1] = std::min(255u, p.g + Div255Round(dc[1] * rest));
        out[2] = std::min(255u, p.r + Div255Round(dc[2] * rest));
        out[3] = std::min(255u, p.a + Div255Round(dc[3] * rest));
      } else {
        const unsigned rest = 255u - k;
        out[0] = Div255Round(p.b * k + dc[0] * rest);
        out[1] = Div255Round(p.g * k + dc[1] * rest);
        out[2] = Div255Round(p.r * k + dc[2] * rest);
        out[3] = Div255Round(p.a * k + dc[3] * rest);
      }
      if (db == 1) {
        *dp = nearest(out[0], out[1], out[2]);
      } else {
        for (int c = 0; c < db; ++c) dp[c] = static_cast<BYTE>(out[c]);
      }
    }
  }
  return TRUE;
}

} // namespace platform
