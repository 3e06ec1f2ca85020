/*
 * Works on colour values, single pixels and whole bitmaps; the operations that write to a bitmap
 * do so in place. The HLS functions convert a COLORREF to 16-bit hue, lightness and saturation,
 * alter these and convert back. The rectangle operations share one path: query the bitmap, cut the
 * rectangle, then visit its pixels row by row; a rectangle that misses the bitmap counts as done
 * and answers 1. Pixel bytes run blue, green, red and, at 32 bpp, alpha, whereas a COLORREF has
 * red lowest, so colours are split before use.
 */
#include "graphics/pixel_ops.h"

#include "graphics/copy_area.h"
#include "graphics/dib_view.h"
#include "graphics/hls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using I64 = std::int64_t;

// The weights add up to 255, so the sum runs from 0 for black to 65025 for white, and thresholds
// compared with it are on that scale: grey 128 gives 32640.
int LumaSum(const BYTE* bgr) {
  return 76 * bgr[2] + 149 * bgr[1] + 30 * bgr[0];
}

WORD Clamp16(I64 v) {
  return static_cast<WORD>(std::clamp<I64>(v, 0, 0xFFFF));
}
BYTE Clamp8(int v) {
  return static_cast<BYTE>(std::clamp(v, 0, 255));
}
// The product is made in 64 bits, as an int would overflow above 32768 thousandths. It truncates
// toward zero: 500 gives 32767 and -500 gives -32767.
I64 FromThousandths(int v) {
  return static_cast<I64>(v) * 0xFFFF / 1000;
}

// A readable bitmap of 24 or 32 bpp.
bool QueryColorDib(HBITMAP bitmap, LxDibView* v) {
  return LxQueryDib(bitmap, v) && (v->bitsPerPixel == 24 || v->bitsPerPixel == 32);
}

// The inclusive rectangle (null: whole) cut to the bitmap; false when nothing is left.
bool ClipRect(const LxDibView& v, const RECT* rect, RECT* out) {
  // Both ends are inside, hence the - 1. In a bitmap 10 wide, columns -3 to 20 become 0 to 9,
  // while 12 to 20 become 12 to 9, which the last test reports as empty.
  RECT r = rect ? *rect : RECT{0, 0, v.width - 1, v.height - 1};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min(r.right, v.width - 1);
  r.bottom = std::min(r.bottom, v.height - 1);
  *out = r;
  return r.left <= r.right && r.top <= r.bottom;
}

// Calls f(pixel) for every pixel of the cut rectangle.
template <class F> void ForEachInRect(const LxDibView& v, const RECT& r, F f) {
  const int bytes = v.bitsPerPixel / 8;
  for (LONG y = r.top; y <= r.bottom; ++y) {
    BYTE* p = v.Row(y) + static_cast<std::ptrdiff_t>(r.left) * bytes;
    for (LONG x = r.left; x <= r.right; ++x, p += bytes) f(p, x, y);
  }
}

// Passing 3 for a 32-bpp pixel sets the colour and leaves its alpha; LxThresholdBand relies on
// this.
void PutColor(BYTE* p, int bytes, COLORREF color) {
  p[0] = GetBValue(color);
  p[1] = GetGValue(color);
  p[2] = GetRValue(color);
  if (bytes == 4) p[3] = 255;
}

// Per-channel gradient state from c1 towards c2 over `steps` steps (blue, green, red order).
struct Gradient {
  float value[3];
  float step[3];

  // steps is the number of intervals, one less than the columns or rows: 0 to 100 over 5 columns
  // has 4 steps of 25 and gives 0, 25, 50, 75, 100.
  Gradient(COLORREF c1, COLORREF c2, LONG steps) {
    const int a[3] = {GetBValue(c1), GetGValue(c1), GetRValue(c1)};
    const int b[3] = {GetBValue(c2), GetGValue(c2), GetRValue(c2)};
    for (int c = 0; c < 3; ++c) {
      value[c] = static_cast<float>(a[c]);
      // A single column or row has nothing to grow over: it takes colour 1.
      step[c] = steps > 0 ? static_cast<float>(b[c] - a[c]) / static_cast<float>(steps) : 0.0f;
    }
  }
  BYTE Channel(int c) const { return static_cast<BYTE>(static_cast<int>(value[c])); }
  void Advance() {
    for (int c = 0; c < 3; ++c) value[c] += step[c];
  }
};

} // namespace

// ---- Colour values ---------------------------------------------------------------------------

COLORREF LxInvertColor(COLORREF color) {
  return color ^ 0xFFFFFFu;
}

int LxColorLuma(COLORREF color) {
  return (76 * GetRValue(color) + 149 * GetGValue(color) + 30 * GetBValue(color)) / 255;
}

COLORREF LxGreyColor(COLORREF color) {
  const BYTE l = static_cast<BYTE>(LxColorLuma(color));
  return RGB(l, l, l);
}

COLORREF LxSwapRedBlue(COLORREF color) {
  return RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

COLORREF LxMixColors(COLORREF c1, COLORREF c2, int percent) {
  // The change is truncated toward zero, so the result leans to c1: 10 to 15 at 50 percent gives
  // 12, and 15 to 10 gives 13.
  auto mix = [percent](int a, int b) {
    return static_cast<BYTE>(a + static_cast<int>(static_cast<I64>(b - a) * percent / 100));
  };
  return RGB(mix(GetRValue(c1), GetRValue(c2)), mix(GetGValue(c1), GetGValue(c2)),
             mix(GetBValue(c1), GetBValue(c2)));
}

COLORREF LxContrastColor(COLORREF color) {
  WORD h, l, s;
  LxRgbToHls(color, &h, &l, &s);
  return l >= 0x8000 ? 0x000000u : 0xFFFFFFu;
}

COLORREF LxSetSaturation(COLORREF color, int thousandths) {
  WORD h, l, s;
  LxRgbToHls(color, &h, &l, &s);
  // thousandths must be 0 to 1000, as the scaled value is narrowed to 16 bits with no clamp.
  return LxHlsToRgb(h, l, static_cast<WORD>(FromThousandths(thousandths)));
}

COLORREF LxAddLightness(int thousandths, COLORREF color) {
  WORD h, l, s;
  LxRgbToHls(color, &h, &l, &s);
  l = Clamp16(l + FromThousandths(thousandths));
  // The cap applies even when the lightness change is 0, so a vivid colour can come back duller.
  s = std::min<WORD>(s, 0x7FFF);
  return LxHlsToRgb(h, l, s);
}

int LxHlsDifference(COLORREF c1, COLORREF c2, int* dH, int* dL, int* dS) {
  WORD h1, l1, s1, h2, l2, s2;
  LxRgbToHls(c1, &h1, &l1, &s1);
  LxRgbToHls(c2, &h2, &l2, &s2);
  // The hue difference is not wrapped: 0x0100 against 0xFF00 gives -65024. LxShiftHls wraps the
  // hue again, so shifting c2 by the three differences arrives at the hue, lightness and
  // saturation of c1.
  if (dH) *dH = h1 - h2;
  if (dL) *dL = l1 - l2;
  if (dS) *dS = s1 - s2;
  return s1 - s2;
}

COLORREF LxShiftHls(COLORREF color, int dH, int dL, int dS) {
  WORD h, l, s;
  LxRgbToHls(color, &h, &l, &s);
  // Hue is a circle and wraps, 0xFFF0 + 0x20 giving 0x0010; the other two have ends and stop
  // there.
  return LxHlsToRgb(static_cast<WORD>((h + dH) & 0xFFFF), Clamp16(static_cast<I64>(l) + dL),
                    Clamp16(static_cast<I64>(s) + dS));
}

COLORREF LxSetHls(COLORREF color, int lightness, int hue, int saturation) {
  WORD h, l, s;
  LxRgbToHls(color, &h, &l, &s);
  // -1 is the only value that means keep; other negatives are scaled and clamp to 0. A hue wraps
  // instead: 1500 gives 98302, which becomes 32766.
  if (lightness != -1) l = Clamp16(FromThousandths(lightness));
  if (hue != -1) h = static_cast<WORD>(FromThousandths(hue) & 0xFFFF);
  if (saturation != -1) s = Clamp16(FromThousandths(saturation));
  return LxHlsToRgb(h, l, s);
}

COLORREF LxQuarterLightness(COLORREF color) {
  WORD h, l, s;
  LxRgbToHls(color, &h, &l, &s);
  return LxHlsToRgb(h, static_cast<WORD>(l / 4), s);
}

LxHls::LxHls(COLORREF color) {
  LxRgbToHls(color, &hue_, &lightness_, &saturation_);
}

COLORREF LxHls::ToColor() const {
  return LxHlsToRgb(hue_, lightness_, saturation_);
}

// ---- Pixel comparisons -----------------------------------------------------------------------

bool LxPixelEquals4(const BYTE* a, const BYTE* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

bool LxPixelEquals3(const BYTE* a, const BYTE* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// A difference must be below the tolerance, so 1 demands equal bytes and 0 matches nothing, not
// even identical pixels.
bool LxPixelNear4(const BYTE* a, const BYTE* b, BYTE tolerance) {
  for (int c = 0; c < 4; ++c)
    if (std::abs(a[c] - b[c]) >= tolerance) return false;
  return true;
}

bool LxPixelNear3(const BYTE* a, const BYTE* b, BYTE tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) >= tolerance) return false;
  return true;
}

int LxPixelNear3Int(const BYTE* a, const BYTE* b, BYTE tolerance) {
  return LxPixelNear3(a, b, tolerance) ? 1 : 0;
}

// ---- Geometry and sizes ----------------------------------------------------------------------

int LxBitmapInfoSize(int colorEntries) {
  return 40 + 4 * colorEntries;
}

double LxGaussSigmaFromTaps(int taps) {
  // Half the kernel, (taps - 1) / 2, spans two sigma: 9 taps give 2.0, and a single tap gives 0.
  return (taps - 1) / (2 * 2.0);
}

void LxRotatedBounds(int w, int h, int s, double cosine, double sine, RECT* out) {
  const double W = static_cast<double>(static_cast<I64>(w) * s);
  const double H = static_cast<double>(static_cast<I64>(h) * s);
  // The w side ends at (W sine, W cosine) and the h side at (-H cosine, H sine). With cosine 1 and
  // sine 0 the w side lies along y: 100 x 50 gives x from -50 to 0 and y from 0 to 100.
  const double xs[4] = {0.0, W * sine, -H * cosine, W * sine - H * cosine};
  const double ys[4] = {0.0, W * cosine, H * sine, W * cosine + H * sine};
  const double minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
  const double minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
  // One corner is 0, so a minimum is never above 0 and a maximum never below it. Truncating and
  // stepping outward is thus a floor for minima and a ceiling for maxima: -3.5 becomes -4, 7.2
  // becomes 8 and 7.0 stays 7.
  auto edge = [](double v, int outward) {
    const double t = std::trunc(v);
    return static_cast<LONG>(t) + (t != v ? outward : 0);
  };
  *out = RECT{edge(minX, -1), edge(minY, -1), edge(maxX, 1), edge(maxY, 1)};
}

void LxRotatedBoundsF(int w, int h, int s, float cosine, float sine, float out[4]) {
  const float W = static_cast<float>(static_cast<I64>(w) * s);
  const float H = static_cast<float>(static_cast<I64>(h) * s);
  const float xs[4] = {0.0f, W * sine, -H * cosine, W * sine - H * cosine};
  const float ys[4] = {0.0f, W * cosine, H * sine, W * cosine + H * sine};
  out[0] = *std::min_element(xs, xs + 4);
  out[1] = *std::max_element(xs, xs + 4);
  out[2] = *std::min_element(ys, ys + 4);
  out[3] = *std::max_element(ys, ys + 4);
}

// ---- Bitmap operations -----------------------------------------------------------------------

DWORD LxAverage4x4(const BYTE* rows[4]) {
  unsigned sum[4] = {0, 0, 0, 0};
  for (int r = 0; r < 4; ++r) {
    // i & 3 picks the channel. Each channel sums 16 bytes, at most 4080, and the shift by 4 below
    // brings it back to 0 to 255, truncated.
    for (int i = 0; i < 16; ++i) sum[i & 3] += rows[r][i];
    // The caller's own pointers move, so the next call reads the block to the right.
    rows[r] += 16;
  }
  return (sum[0] >> 4) | ((sum[1] >> 4) << 8) | ((sum[2] >> 4) << 16) |
         (static_cast<DWORD>(sum[3] >> 4) << 24);
}

int LxXorRect(HBITMAP bitmap, const RECT* rect, COLORREF color) {
  LxDibView v;
  if (!QueryColorDib(bitmap, &v)) return 0;
  RECT r;
  if (!ClipRect(v, rect, &r)) return 1;
  const BYTE b = GetBValue(color), g = GetGValue(color), rd = GetRValue(color);
  const bool alpha = v.bitsPerPixel == 32;
  ForEachInRect(v, r, [&](BYTE* p, LONG, LONG) {
    p[0] ^= b;
    p[1] ^= g;
    p[2] ^= rd;
    if (alpha) p[3] ^= 255;
  });
  return 1;
}

int LxInvertRect(HBITMAP bitmap, const RECT* rect) {
  LxDibView v;
  if (!QueryColorDib(bitmap, &v)) return 0;
  RECT r;
  if (v.bitsPerPixel != 24 || !ClipRect(v, rect, &r)) return 1;
  ForEachInRect(v, r, [](BYTE* p, LONG, LONG) {
    p[0] = static_cast<BYTE>(~p[0]);
    p[1] = static_cast<BYTE>(~p[1]);
    p[2] = static_cast<BYTE>(~p[2]);
  });
  return 1;
}

int LxBlendGradientRectH(HBITMAP bitmap, const RECT* rect, COLORREF c1, COLORREF c2, int opacity) {
  LxDibView v;
  if (!QueryColorDib(bitmap, &v)) return 0;
  RECT r;
  if (!ClipRect(v, rect, &r)) return 1;
  const unsigned o = static_cast<unsigned>(opacity) & 0xFFu;
  const int bytes = v.bitsPerPixel / 8;
  for (LONG y = r.top; y <= r.bottom; ++y) {
    // Each row starts again from c1. The span is that of the cut rectangle, so a rectangle
    // reaching past the left edge shows c1 at column 0 instead of a colour already part of the
    // way.
    Gradient g(c1, c2, r.right - r.left);
    BYTE* p = v.Row(y) + static_cast<std::ptrdiff_t>(r.left) * bytes;
    for (LONG x = r.left; x <= r.right; ++x, p += bytes, g.Advance()) {
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<BYTE>(((255u - o) * p[c] + o * g.Channel(c)) / 255u);
      if (bytes == 4) p[3] = 255;
    }
  }
  return 1;
}

// Full opacity: (0 * p + 255 * g) / 255 is g exactly, so the plain gradient is the blend at 255.
int LxGradientRectH(HBITMAP bitmap, const RECT* rect, COLORREF c1, COLORREF c2) {
  return LxBlendGradientRectH(bitmap, rect, c1, c2, 255);
}

int LxGradientRectV(HBITMAP bitmap, const RECT* rect, COLORREF c1, COLORREF c2) {
  LxDibView v;
  if (!QueryColorDib(bitmap, &v)) return 0;
  RECT r;
  if (!ClipRect(v, rect, &r)) return 1;
  const int bytes = v.bitsPerPixel / 8;
  Gradient g(c1, c2, r.bottom - r.top);
  for (LONG y = r.top; y <= r.bottom; ++y, g.Advance()) {
    BYTE* p = v.Row(y) + static_cast<std::ptrdiff_t>(r.left) * bytes;
    for (LONG x = r.left; x <= r.right; ++x, p += bytes) {
      for (int c = 0; c < 3; ++c) p[c] = g.Channel(c);
      if (bytes == 4) p[3] = 255;
    }
  }
  return 1;
}

int LxFadeAlphaRectH(HBITMAP bitmap, const RECT* rect, BYTE start, BYTE end) {
  LxDibView v;
  if (!rect || !LxQueryDib(bitmap, &v) || v.bitsPerPixel != 32) return 0;
  RECT r;
  if (!ClipRect(v, rect, &r)) return 1;
  const LONG span = r.right - r.left;
  // From 255 to 0 over 5 columns the step is -0.25, so an alpha of 200 becomes 200, 150, 100, 50
  // and 0. A single column has span 0 and would divide by zero without the test.
  const double step = span > 0 ? (end - start) / (255.0 * span) : 0.0;
  for (LONG y = r.top; y <= r.bottom; ++y) {
    double f = start / 255.0;
    BYTE* p = v.Row(y) + static_cast<std::ptrdiff_t>(r.left) * 4;
    // The summed f can drift slightly past 0 or 1, so the product is clamped before the cast.
    for (LONG x = r.left; x <= r.right; ++x, p += 4, f += step)
      p[3] = static_cast<BYTE>(std::clamp(static_cast<int>(p[3] * f), 0, 255));
  }
  return 1;
}

int LxScaleAlphaRect(HBITMAP bitmap, const RECT* rect, BYTE k) {
  LxDibView v;
  if (!rect || !LxQueryDib(bitmap, &v) || v.bitsPerPixel != 32) return 0;
  RECT r;
  if (!ClipRect(v, rect, &r)) return 1;
  const double f = k / 255.0;
  ForEachInRect(v, r, [f](BYTE* p, LONG, LONG) { p[3] = static_cast<BYTE>(p[3] * f); });
  return 1;
}

int LxSubtractColorRect(HBITMAP bitmap, const RECT* rect, COLORREF color) {
  LxDibView v;
  if (!QueryColorDib(bitmap, &v)) return 0;
  RECT r;
  if (!ClipRect(v, rect, &r)) return 1;
  const BYTE k[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
  ForEachInRect(v, r, [&k](BYTE* p, LONG, LONG) {
    // Compared first, because 50 - 80 would wrap to 226 in a byte.
    for (int c = 0; c < 3; ++c) p[c] = k[c] < p[c] ? static_cast<BYTE>(p[c] - k[c]) : 0;
  });
  return 1;
}

int LxThreshold(HBITMAP bitmap, COLORREF c1, COLORREF c2, int threshold) {
  LxDibView v;
  if (!QueryColorDib(bitmap, &v)) return 0;
  const int bytes = v.bitsPerPixel / 8;
  RECT r;
  ClipRect(v, nullptr, &r);
  ForEachInRect(v, r,
                [&](BYTE* p, LONG, LONG) { PutColor(p, bytes, LumaSum(p) < threshold ? c1 : c2); });
  return 1;
}

int LxThresholdBand(HBITMAP bitmap, COLORREF c1, COLORREF c2, int low, int high) {
  LxDibView v;
  if (!QueryColorDib(bitmap, &v)) return 0;
  RECT r;
  ClipRect(v, nullptr, &r);
  ForEachInRect(v, r, [&](BYTE* p, LONG, LONG) {
    const int luma = LumaSum(p);
    // The band includes both ends, and with low above high no luma is inside, so every pixel gets
    // c1. The 3 keeps the alpha.
    PutColor(p, 3, luma < low || luma > high ? c1 : c2);
  });
  return 1;
}

int LxReplaceColor(HBITMAP bitmap, BYTE amount, COLORREF oldColor, COLORREF newColor) {
  LxDibView v;
  if (!QueryColorDib(bitmap, &v)) return 0;
  const int bytes = v.bitsPerPixel / 8;
  const BYTE old[3] = {GetBValue(oldColor), GetGValue(oldColor), GetRValue(oldColor)};
  const BYTE now[3] = {GetBValue(newColor), GetGValue(newColor), GetRValue(newColor)};
  int shift[3];
  // Old 100 and new 200 with amount 128 give a shift of 50, so another pixel's 230 would reach 280
  // and is clamped to 255. An exact match takes the new colour in full, whatever the amount.
  for (int c = 0; c < 3; ++c) shift[c] = (now[c] - old[c]) * amount / 255;
  RECT r;
  ClipRect(v, nullptr, &r);
  ForEachInRect(v, r, [&](BYTE* p, LONG, LONG) {
    if (p[0] == old[0] && p[1] == old[1] && p[2] == old[2]) {
      PutColor(p, bytes, newColor);
    } else if (amount != 0) {
      for (int c = 0; c < 3; ++c) p[c] = Clamp8(p[c] + shift[c]);
    }
  });
  return 1;
}

int LxSetFirstPixel(HBITMAP bitmap, COLORREF color) {
  LxDibView v;
  if (!QueryColorDib(bitmap, &v)) return 0;
  PutColor(v.Row(0), v.bitsPerPixel / 8, color);
  return 1;
}

bool LxIsFullyTransparent(HBITMAP bitmap) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || (v.bitsPerPixel != 8 && v.bitsPerPixel != 32)) return false;
  for (LONG y = 0; y < v.height; ++y) {
    const BYTE* p = v.Row(y);
    for (LONG x = 0; x < v.width; ++x)
      if (v.bitsPerPixel == 8 ? p[x] != 0 : p[4 * x + 3] != 0) return false;
  }
  return true;
}

int LxBlendByMaskRamp(HBITMAP target, HBITMAP picture, HBITMAP mask, int low, int width,
                      int flags) {
  LxDibView t, p, m;
  if (!LxQueryDib(target, &t) || !LxQueryDib(picture, &p) || !LxQueryDib(mask, &m)) return 0;
  if (t.bitsPerPixel != 24 || p.bitsPerPixel != 24 || (m.bitsPerPixel != 8 && m.bitsPerPixel != 24))
    return 0;
  const int mode = flags & 3;
  if (mode == 0) return 1;
  const LONG w = std::min({t.width, p.width, m.width});
  const LONG h = std::min({t.height, p.height, m.height});
  const int mb = m.bitsPerPixel / 8;
  for (LONG y = 0; y < h; ++y) {
    BYTE* tp = t.Row(y);
    const BYTE* pp = p.Row(y);
    const BYTE* mp = m.Row(y);
    for (LONG x = 0; x < w; ++x, tp += 3, pp += 3, mp += mb) {
      const int value = mb == 3 ? mp[2] : mp[0];
      const int tv = value - low;
      if (mode == 2 || (mode == 3 && tv < 0)) {
        tp[0] = pp[0];
        tp[1] = pp[1];
        tp[2] = pp[2];
        continue;
      }
      // Either test implies a width above 0, so the division below never sees 0. Where the mask
      // equals low, flag 1 leaves the target alone, while both flags give the picture in full.
      const bool ramp = mode == 1 ? (tv > 0 && tv < width) : (tv >= 0 && tv < width);
      if (!ramp) continue;
      // vv is the target's share of 256: tv 16 of width 64 gives 64, a quarter. Picture 201 over
      // target 100 then sums to 44992, which is 175 truncated with both flags and 176 rounded with
      // flag 1.
      const int vv = tv * 256 / width;
      const int round = mode == 1 ? 128 : 0;
      for (int c = 0; c < 3; ++c)
        tp[c] = static_cast<BYTE>((pp[c] * (256 - vv) + tp[c] * vv + round) >> 8);
    }
  }
  return 1;
}

int LxForEachPixel(HBITMAP target, POINT* point, HBITMAP source, const RECT* sourceRect,
                   const LxPixelCallback& callback) {
  LxDibView t, s;
  if (!LxQueryDib(target, &t) || !LxQueryDib(source, &s)) return 0;
  if (t.bitsPerPixel != 24 || s.bitsPerPixel != 24) return 0;
  LxCopyArea a;
  if (!LxClipCopyArea(t.width, t.height, s.width, s.height, point, sourceRect, &a)) return 0;
  if (a.IsEmpty() || !callback) return 1;
  for (LONG y = a.top; y <= a.bottom; ++y) {
    BYTE* sp = s.Row(y) + static_cast<std::ptrdiff_t>(a.left) * 3;
    // A source row lands as far below y0 as it lies below a.top: with top 3 and y0 10, row 5 goes
    // to row 12.
    BYTE* tp = t.Row(a.y0 + y - a.top) + static_cast<std::ptrdiff_t>(a.x0) * 3;
    // x and y are source coordinates. Both pointers are writable, so a callback that writes
    // through the first changes the source bitmap.
    for (LONG x = a.left; x <= a.right; ++x, sp += 3, tp += 3)
      callback(sp, tp, x, y, s.width, s.height);
  }
  return 1;
}
