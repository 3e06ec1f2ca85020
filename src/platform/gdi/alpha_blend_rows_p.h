#pragma once
// The rows of the alpha composition (alpha_blend.h) where one source pixel goes to one
// destination pixel and both have 3 or 4 bytes, or the destination is 8 bpp with a grey ramp: the
// plain form, which is the reference and also composes every other case pixel by pixel, and the
// SIMD form (Highway, chosen at run time) that AlphaBlend calls for those rows.

#include "platform/base/types.h"

#include <algorithm>
#include <cstddef>

namespace platform {

// x / 255 rounded to the nearest integer (255 is odd, so there are no ties).
inline unsigned Div255Round(unsigned x) {
  return (x + 127u) / 255u;
}

// One pixel: the source s (blue, green, red, alpha; alpha 0 for a source without it) onto the
// destination d (alpha 0 for a destination without it), with the rules of alpha_blend.h.
inline void ComposePixel(unsigned s[4], const unsigned d[4], bool perPixel, unsigned k,
                         unsigned out[4]) {
  if (perPixel) {
    if (k != 255)
      for (int c = 0; c < 4; ++c) s[c] = Div255Round(s[c] * k);
    const unsigned rest = 255u - s[3];
    for (int c = 0; c < 4; ++c) out[c] = std::min(255u, s[c] + Div255Round(d[c] * rest));
  } else {
    const unsigned rest = 255u - k;
    for (int c = 0; c < 4; ++c) out[c] = Div255Round(s[c] * k + d[c] * rest);
  }
}

struct AlphaBlendRowSpec {
  int destinationBytes = 4; // 3 or 4
  int sourceBytes = 4;      // 3 or 4 (4 when perPixel)
  bool perPixel = false;    // AC_SRC_ALPHA
  unsigned constantAlpha = 255;
};

void AlphaBlendRowScalar(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s, std::size_t n);
void AlphaBlendRow(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s, std::size_t n);

// A row of n pixels of an 8-bpp target whose colour table is a 256-entry grey ramp: each target
// byte stands for its grey, the source is n BGRA dwords (alpha 0 for a source without it), and
// the composed colour goes back as its nearest grey entry, (r + g + b + 1) / 3. The plan's byte
// counts are not used.
void AlphaBlendGreyRowScalar(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s,
                             std::size_t n);
void AlphaBlendGreyRow(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s, std::size_t n);

} // namespace platform
