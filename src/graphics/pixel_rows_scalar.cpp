// The plain forms of the row kernels: one pixel at a time, the reference of the SIMD forms.

#include "graphics/div255.h"
#include "graphics/hls.h"
#include "graphics/pixel_rows.h"

#include <algorithm>
#include <cstring>

namespace {

// Weighted mix of colour sp with weight k onto a 3-byte pixel (or the colour of a 4-byte one).
inline void Mix(BYTE* dp, const BYTE* sp, unsigned k) {
  // The two weights add up to 255, so a sum is at most 255 * 255 = 65025 and stays in the range
  // where LxDiv255 is exact. Example: 200 with weight 64 onto 100 gives (12800 + 19100) / 255 =
  // 125. A k above 255 would wrap rest.
  const unsigned rest = 255u - k;
  dp[0] = static_cast<BYTE>(LxDiv255(sp[0] * k + dp[0] * rest));
  dp[1] = static_cast<BYTE>(LxDiv255(sp[1] * k + dp[1] * rest));
  dp[2] = static_cast<BYTE>(LxDiv255(sp[2] * k + dp[2] * rest));
}

// Straight-alpha source-over of colour sp with weight s onto a 4-byte pixel.
inline void Over(BYTE* dp, const BYTE* sp, unsigned s) {
  const unsigned ad = dp[3];
  // As s is at most 255, m never exceeds ad and ad - m cannot wrap. The weights s and ad - m add
  // up to ao, the divisor below, so a colour stays within 255. Example: alpha 128 under weight 128
  // gives m = 64 and ao = 192; source 255 over 0 becomes 255 * 128 / 192 = 170.
  const unsigned m = LxDiv255(ad * s);
  const unsigned ao = ad + s - m;
  // ao is 0 only when both the pixel and the weight are 0; the colour bytes then stay as they are
  // and the division is avoided.
  if (ao != 0) {
    for (int c = 0; c < 3; ++c) dp[c] = static_cast<BYTE>((sp[c] * s + dp[c] * (ad - m)) / ao);
  }
  dp[3] = static_cast<BYTE>(ao);
}

} // namespace

void LxBlendRowScalar(const LxBlendSpec& plan, BYTE* d, const BYTE* s, const BYTE* m,
                      std::size_t n) {
  // Cutting the opacity to one byte keeps every k below within 0..255, which Mix and Over need.
  const unsigned o = plan.opacity & 0xFFu;
  const int db = plan.destinationBytes;
  const int sb = plan.sourceBytes;
  const bool masked = plan.weight == LxWeight::Mask || plan.weight == LxWeight::AlphaMask;
  const int ms = masked ? plan.maskStep : 0; // no mask row is read (it may be null)
  for (std::size_t i = 0; i < n; ++i, d += db, s += sb, m += ms) {
    const BYTE* colour = sb == 0 ? plan.color : s;
    unsigned k = o;
    switch (plan.weight) {
    case LxWeight::Constant:
      break;
    case LxWeight::Alpha:
      k = s[3] * o / 255u;
      break;
    case LxWeight::Mask:
      k = *m * o / 255u;
      break;
    case LxWeight::AlphaMask:
      // The product is at most 255 * 255 * 255 = 16581375, so it fits in 32 bits and is truncated
      // only once. With alpha, mask and opacity all 200 this gives 123, while dividing after each
      // product would give 122.
      k = s[3] * *m * o / 65025u;
      break;
    }
    if (db == 3)
      Mix(d, colour, k);
    else
      Over(d, colour, k);
  }
}

void LxCopyRowScalar(LxCopyKind kind, BYTE* d, const BYTE* s, std::size_t n) {
  switch (kind) {
  case LxCopyKind::ColorToColorAlpha:
    for (std::size_t i = 0; i < n; ++i, d += 4, s += 3) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = 255;
    }
    break;
  case LxCopyKind::GreyToColor:
    for (std::size_t i = 0; i < n; ++i, d += 3) d[0] = d[1] = d[2] = s[i];
    break;
  case LxCopyKind::GreyToColorAlpha:
    for (std::size_t i = 0; i < n; ++i, d += 4) {
      d[0] = d[1] = d[2] = s[i];
      d[3] = 255;
    }
    break;
  case LxCopyKind::AlphaToGrey:
    for (std::size_t i = 0; i < n; ++i) d[i] = s[4 * i + 3];
    break;
  case LxCopyKind::LumaToGrey:
    // The weights add up to 255, so white stays 255 and the result always fits in a byte.
    for (std::size_t i = 0; i < n; ++i, s += 3)
      d[i] = static_cast<BYTE>((76u * s[2] + 149u * s[1] + 30u * s[0]) / 255u);
    break;
  case LxCopyKind::ColorAlphaToColor:
    for (std::size_t i = 0; i < n; ++i, d += 3, s += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
    break;
  }
}

void LxFillRowScalar(BYTE* d, std::size_t n, int bytes, const BYTE pixel[4]) {
  if (bytes == 1) {
    // An empty row may come with a null d, which memset does not accept even for a length of 0.
    if (n != 0) std::memset(d, pixel[0], n);
    return;
  }
  for (std::size_t i = 0; i < n; ++i, d += bytes)
    std::memcpy(d, pixel, static_cast<std::size_t>(bytes));
}

void LxKeyMaskRowScalar(BYTE* d, const BYTE* s, std::size_t n, int bytes, const BYTE key[4],
                        BYTE other, BYTE match) {
  for (std::size_t i = 0; i < n; ++i, s += bytes) {
    const bool same =
        bytes == 4 ? s[3] == key[3] : (s[0] == key[0] && s[1] == key[1] && s[2] == key[2]);
    d[i] = same ? match : other;
  }
}

// Works in place and loses precision: 200 at alpha 128 becomes 100, and at alpha 0 the colour
// becomes 0. Alpha itself is left alone, so a second call would darken the row again.
void LxPremultiplyRowScalar(BYTE* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i, p += 4) {
    const unsigned a = p[3];
    p[0] = static_cast<BYTE>(LxDiv255(p[0] * a));
    p[1] = static_cast<BYTE>(LxDiv255(p[1] * a));
    p[2] = static_cast<BYTE>(LxDiv255(p[2] * a));
  }
}

void LxMultiplyAlphaRowScalar(BYTE* p, const BYTE* m, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) p[4 * i + 3] = static_cast<BYTE>(p[4 * i + 3] * m[i] / 255u);
}

void LxAdjustHlsRowScalar(BYTE* p, std::size_t n, int bytes, int hueShift, int lightnessShift,
                          int saturationShift) {
  // Sums in 64 bits: a shift near the ends of the int range saturates instead of overflowing.
  const auto clamp16 = [](std::int64_t v) {
    return static_cast<WORD>(std::clamp<std::int64_t>(v, 0, 0xFFFF));
  };
  for (std::size_t i = 0; i < n; ++i, p += bytes) {
    WORD h, l, s;
    LxRgbChannelsToHls(p[2], p[1], p[0], &h, &l, &s);
    // Hue is a circle and wraps, while lightness and saturation stop at the ends: a shift of 0x20
    // takes hue 0xFFF0 to 0x0010 but lightness 0xFFF0 to 0xFFFF.
    h = static_cast<WORD>((h + static_cast<std::int64_t>(hueShift)) & 0xFFFF);
    l = clamp16(l + static_cast<std::int64_t>(lightnessShift));
    s = clamp16(s + static_cast<std::int64_t>(saturationShift));
    LxHlsToBgr(h, l, s, p);
  }
}

void LxBlurRowScalar(BYTE* out, const BYTE* centre, std::uint32_t middle, const BYTE* const* a,
                     const BYTE* const* b, const std::uint32_t* side, std::size_t taps,
                     std::size_t n, std::size_t first) {
  for (std::size_t i = first; i < n; ++i) {
    // Weights are in units of 1/65536. With middle 32768, one tap of 16384 and 100 in all three
    // rows, the sum is 3276800 + 3276800, and the shift gives back 100.
    std::uint32_t sum = centre[i] * middle;
    for (std::size_t t = 0; t < taps; ++t)
      sum += ((a[t] ? a[t][i] : 0u) + (b[t] ? b[t][i] : 0u)) * side[t];
    out[i] = static_cast<BYTE>(sum >> 16);
  }
}
