#pragma once
// The row kernels of the raster toolkit: every blend, copy, fill and alpha operation of a bitmap
// comes down to one of these over each row of its area.
//
// Each kernel has two forms with the same results, byte for byte: the plain one (suffix Scalar),
// one pixel at a time, which is the reference; and the one the toolkit calls, which works on
// many pixels a step in the widest SIMD unit this processor has (chosen once, at run time) and
// hands the last few pixels of a row to the plain form. Every division by 255 truncates, as
// (x * 0x8081) >> 23 does for x up to 65535.
//
// Pixels are 1 byte (grey or mask), 3 bytes (blue, green, red) or 4 bytes (blue, green, red,
// straight alpha). Rows of one call do not overlap.

#include "platform/base/types.h"

#include <cstddef>
#include <cstdint>

// Where the weight k of a blended pixel comes from (opacity o, 0..255):
enum class LxWeight : int {
  Constant,  // k = o
  Alpha,     // k = alpha * o / 255, the alpha of a 4-byte source
  Mask,      // k = mask * o / 255
  AlphaMask, // k = alpha * mask * o / 65025
};

// One blend: a source pixel s of weight k onto a destination pixel d.
//   3-byte destination (mix):  d = (s * k + d * (255 - k)) / 255 per colour;
//   4-byte destination (straight-alpha source-over): m = d.alpha * k / 255,
//   a = d.alpha + k - m; when a is not 0, d = (s * k + d * (d.alpha - m)) / a per colour;
//   then d.alpha = a.
// The source is a row of 3- or 4-byte pixels, or (sourceBytes 0) one colour for every pixel.
struct LxBlendSpec {
  int destinationBytes = 3; // 3 or 4
  int sourceBytes = 3;      // 0, 3 or 4
  LxWeight weight = LxWeight::Constant;
  unsigned opacity = 255;
  BYTE color[3] = {0, 0, 0}; // blue, green, red when sourceBytes is 0
  // Bytes from one mask value to the next (1 for an 8-bpp mask, 3 for the blue byte of 24 bpp).
  int maskStep = 1;
};

void LxBlendRowScalar(const LxBlendSpec& plan, BYTE* d, const BYTE* s, const BYTE* m,
                      std::size_t n);
void LxBlendRow(const LxBlendSpec& plan, BYTE* d, const BYTE* s, const BYTE* m, std::size_t n);

// Copies with a change of depth.
enum class LxCopyKind : int {
  ColorToColorAlpha, // 3 -> 4 bytes, alpha 255
  GreyToColor,       // 1 -> 3 bytes
  GreyToColorAlpha,  // 1 -> 4 bytes, alpha 255
  AlphaToGrey,       // 4 -> 1 byte: the alpha
  LumaToGrey,        // 3 -> 1 byte: (76 red + 149 green + 30 blue) / 255
  ColorAlphaToColor, // 4 -> 3 bytes: the alpha dropped
};

void LxCopyRowScalar(LxCopyKind kind, BYTE* d, const BYTE* s, std::size_t n);
void LxCopyRow(LxCopyKind kind, BYTE* d, const BYTE* s, std::size_t n);

// n pixels of `bytes` (1, 3 or 4) bytes, each the first `bytes` bytes of pixel.
void LxFillRowScalar(BYTE* d, std::size_t n, int bytes, const BYTE pixel[4]);
void LxFillRow(BYTE* d, std::size_t n, int bytes, const BYTE pixel[4]);

// A mask byte per pixel: match where the pixel is the key (4-byte pixels: its alpha is the key's
// fourth byte; 3-byte pixels: its blue, green and red are the key's first three), else other.
void LxKeyMaskRowScalar(BYTE* d, const BYTE* s, std::size_t n, int bytes, const BYTE key[4],
                        BYTE other, BYTE match);
void LxKeyMaskRow(BYTE* d, const BYTE* s, std::size_t n, int bytes, const BYTE key[4], BYTE other,
                  BYTE match);

// 4-byte pixels: every colour byte becomes c * alpha / 255.
void LxPremultiplyRowScalar(BYTE* p, std::size_t n);
void LxPremultiplyRow(BYTE* p, std::size_t n);

// 4-byte pixels: every alpha becomes alpha * m / 255 with m the mask byte.
void LxMultiplyAlphaRowScalar(BYTE* p, const BYTE* m, std::size_t n);
void LxMultiplyAlphaRow(BYTE* p, const BYTE* m, std::size_t n);

// 3- or 4-byte pixels shifted in hue, lightness and saturation as LxAdjustHls does it
// (color_effects.h): through LxRgbChannelsToHls and LxHlsToBgr of hls.h, the alpha kept.
void LxAdjustHlsRowScalar(BYTE* p, std::size_t n, int bytes, int hueShift, int lightnessShift,
                          int saturationShift);
void LxAdjustHlsRow(BYTE* p, std::size_t n, int bytes, int hueShift, int lightnessShift,
                    int saturationShift);

// One output row of a separable blur in one pass: out[i] = (centre[i] * middle + the sum over t
// of (a[t][i] + b[t][i]) * side[t]) >> 16 in 32-bit unsigned arithmetic, cut to its low byte,
// where a[t] or b[t] may be null (adds nothing). The plain form may start at pixel `first`.
void LxBlurRowScalar(BYTE* out, const BYTE* centre, std::uint32_t middle, const BYTE* const* a,
                     const BYTE* const* b, const std::uint32_t* side, std::size_t taps,
                     std::size_t n, std::size_t first = 0);
void LxBlurRow(BYTE* out, const BYTE* centre, std::uint32_t middle, const BYTE* const* a,
               const BYTE* const* b, const std::uint32_t* side, std::size_t taps, std::size_t n);
