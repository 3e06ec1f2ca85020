/*
 * Converts colours between 8-bit red, green and blue and 16-bit hue, lightness and saturation in
 * rounded integer arithmetic. The full hue circle spans the 16-bit range, and the functions back
 * to colour bytes share Channels, differing only in how they store the result.
 */
#include "graphics/hls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Products of two 16-bit values can pass 32 bits: everything is computed in 64 bits.
using I64 = std::int64_t;

void Channels(WORD hue, WORD lightness, WORD saturation, int* r, int* g, int* b) {
  const I64 l = lightness, s = saturation;
  if (s == 0) {
    *r = *g = *b = static_cast<int>(l * 255 / 65535);
    return;
  }
  // m2 is the highest channel level and m1 the lowest, placed evenly about the lightness. The two
  // formulas keep m2 within 16 bits on either side of half lightness.
  const WORD m2 = static_cast<WORD>(l < 32768 ? (l * (65535 + s) + 32767) / 65535
                                              : l + s - (l * s + 32767) / 65535);
  const WORD m1 = static_cast<WORD>(2 * l - m2);
  auto toByte = [](int channel) {
    return static_cast<int>(std::min<I64>((static_cast<I64>(channel) * 255 + 32767) / 65535, 255));
  };
  *r = toByte(LxHueToChannel(m1, m2, hue + 21845));
  *g = toByte(LxHueToChannel(m1, m2, hue));
  *b = toByte(LxHueToChannel(m1, m2, hue - 21845));
}

// The result stops at the ends of the range instead of wrapping: 60000 * 1.4 gives 65535.
WORD Scaled(WORD value, double factor, WORD addend) {
  const double v = std::trunc(value * factor) + addend;
  return static_cast<WORD>(std::clamp(v, 0.0, 65535.0));
}

} // namespace

void LxRgbChannelsToHls(int red, int green, int blue, WORD* hue, WORD* lightness,
                        WORD* saturation) {
  const I64 r = red, g = green, b = blue;
  const I64 mx = std::max({r, g, b});
  const I64 mn = std::min({r, g, b});
  const I64 l = ((mx + mn) * 65535 + 255) / 510;
  *lightness = static_cast<WORD>(l);
  // Grey has no hue, so a fixed one is stored; Channels ignores it at saturation 0. Leaving here
  // also keeps the divisors below from being zero.
  if (mx == mn) {
    *saturation = 0;
    *hue = 43690;
    return;
  }
  const I64 d = mx - mn;
  const I64 sum = mx + mn;
  *saturation = static_cast<WORD>(l <= 32767 ? (d * 65535 + sum / 2) / sum
                                             : (d * 65535 + (510 - sum) / 2) / (510 - sum));
  // These are the channels' distances from the largest one, in sixths of the hue circle.
  const I64 rd = ((mx - r) * 10922 + d / 2) / d;
  const I64 gd = ((mx - g) * 10922 + d / 2) / d;
  const I64 bd = ((mx - b) * 10922 + d / 2) / d;
  I64 h;
  // Red, green and blue are centred a third of the circle apart. Magenta (255, 0, 255) gives 0 -
  // 10922, which the mask wraps to 54614.
  if (r == mx)
    h = bd - gd;
  else if (g == mx)
    h = 21845 + rd - bd;
  else
    h = 43690 + gd - rd;
  *hue = static_cast<WORD>(h & 0xFFFF);
}

void LxRgbToHls(COLORREF color, WORD* hue, WORD* lightness, WORD* saturation) {
  LxRgbChannelsToHls(GetRValue(color), GetGValue(color), GetBValue(color), hue, lightness,
                     saturation);
}

// Over the hue circle a channel rises for a sixth, holds m2 up to the half, falls for a sixth and
// then stays at m1. The mask wraps hues outside the circle, so Channels can add or subtract a
// third freely.
int LxHueToChannel(WORD m1, WORD m2, int hue) {
  const I64 h = static_cast<I64>(hue) & 0xFFFF;
  const I64 a = m1, b = m2;
  if (h < 10922) return static_cast<int>(a + ((b - a) * h + 5461) / 10922);
  if (h < 32767) return m2;
  if (h >= 43690) return m1;
  return static_cast<int>(a + ((b - a) * (43690 - h) + 5461) / 10922);
}

COLORREF LxHlsToRgb(WORD hue, WORD lightness, WORD saturation) {
  int r, g, b;
  Channels(hue, lightness, saturation, &r, &g, &b);
  return RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
}

void LxHlsToBgr(WORD hue, WORD lightness, WORD saturation, BYTE* out) {
  int r, g, b;
  Channels(hue, lightness, saturation, &r, &g, &b);
  out[0] = static_cast<BYTE>(b);
  out[1] = static_cast<BYTE>(g);
  out[2] = static_cast<BYTE>(r);
}

// Only three bytes are written; the fourth keeps its value.
void LxHlsToBgra(WORD hue, WORD lightness, WORD saturation, BYTE* out) {
  LxHlsToBgr(hue, lightness, saturation, out);
}

void LxHlsRecord::ScaleHue(double factor, WORD addend) {
  hue = Scaled(hue, factor, addend);
}
void LxHlsRecord::ScaleLightness(double factor, WORD addend) {
  lightness = Scaled(lightness, factor, addend);
}
void LxHlsRecord::ScaleSaturation(double factor, WORD addend) {
  saturation = Scaled(saturation, factor, addend);
}
