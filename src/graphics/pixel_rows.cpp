// The SIMD forms of the row kernels (pixel_rows.h), written once with Highway and compiled for
// every instruction set it targets; the widest one this processor has is chosen on first use.
//
// Colours are worked on in 16-bit lanes (platform/gdi/pixel_planes_inl.h): interleaved pixels are
// split into one vector per channel, widened, computed with the same integer formulas as the
// plain forms, narrowed and interleaved again.

#include "platform/gdi/simd_targets.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "graphics/pixel_rows.cpp"
#include <hwy/cache_control.h>
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "graphics/pixel_rows.h"
#include "platform/gdi/pixel_planes_inl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

HWY_BEFORE_NAMESPACE();
namespace lx_rows {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR

using namespace pixel_planes::HWY_NAMESPACE;

void CopyRow(LxCopyKind kind, BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT s, std::size_t n);

// The weight of 16-bit lanes of pixels: the alpha a, the mask value m and the opacity o.
template <LxWeight W> HWY_INLINE V16 WeightOf(V16 a, V16 m, V16 o) {
  if constexpr (W == LxWeight::Alpha) return Div255(hn::Mul(a, o));
  if constexpr (W == LxWeight::Mask) return Div255(hn::Mul(m, o));
  if constexpr (W == LxWeight::AlphaMask) {
    // alpha * mask * o / 65025 = (t * o / 255) / 255 with t = alpha * mask, and with t * o =
    // 65536 hi + lo, t * o / 255 = 257 hi + (hi + lo) / 255 (65536 is 257 * 255 + 1), which
    // is at most 65025. A sum hi + lo past 65535 has the quotient of 65535 (257), so it may
    // saturate.
    const V16 t = hn::Mul(a, m);
    const V16 hi = hn::MulHigh(t, o), lo = hn::Mul(t, o);
    return Div255(hn::Add(hn::Mul(hi, hn::Set(D16(), 257)), Div255(hn::SaturatedAdd(hi, lo))));
  }
  return o;
}

#if HWY_TARGET == HWY_AVX3_DL

// With permutes of whole vectors of bytes (VBMI), a 3-byte destination is mixed in its own byte
// order: the source colour and the weight of every destination byte are gathered into even and
// odd 16-bit lanes that line up with the destination's bytes, so the destination is never split
// into channels and interleaved again. 64 pixels a step: three vectors of destination bytes,
// four of 4-byte source pixels; vector j of the destination holds pixels 21 j to 21 j + 21,
// all within source vectors j and j + 1.
struct Wide3Tables {
  // Byte 2 L (even) or 2 L + 1 (odd) of destination vector j: the index of its source byte in
  // source vectors j and j + 1 (4-byte pixels), and its pixel (for the weights).
  alignas(64) uint8_t colourEven[3][64] = {};
  alignas(64) uint8_t colourOdd[3][64] = {};
  alignas(64) uint8_t colour[3][64] = {}; // every byte, for a copy
  alignas(64) uint16_t pixelEven[3][32] = {};
  alignas(64) uint16_t pixelOdd[3][32] = {};
  // The alpha of pixel L of two source vectors, at byte 2 L.
  alignas(64) uint8_t alpha[64] = {};
  // The colour of a fixed pixel at every byte of destination vector j, as 16-bit lanes.
  constexpr Wide3Tables() {
    for (int j = 0; j < 3; ++j) {
      for (int b = 0; b < 64; ++b) {
        const int g = 64 * j + b;
        const auto index = static_cast<uint8_t>(4 * (g / 3) + g % 3 - 64 * j);
        colour[j][b] = index;
        if (b % 2 == 0) {
          colourEven[j][b] = index;
          pixelEven[j][b / 2] = static_cast<uint16_t>(g / 3);
        } else {
          colourOdd[j][b - 1] = index;
          pixelOdd[j][b / 2] = static_cast<uint16_t>(g / 3);
        }
      }
    }
    for (int l = 0; l < 32; ++l) alpha[2 * l] = static_cast<uint8_t>(4 * l + 3);
  }
};
constexpr Wide3Tables kWide3;

// The bytes of lo and hi (an index of 64 or more picks from hi) at the even bytes of 16-bit lanes,
// widened.
HWY_INLINE V16 GatherWide(V8 lo, const uint8_t* HWY_RESTRICT index, V8 hi) {
  return V16{_mm512_maskz_permutex2var_epi8(0x5555555555555555ull, lo.raw, _mm512_load_si512(index),
                                            hi.raw)};
}
HWY_INLINE V8 GatherBytes(V8 lo, const uint8_t* HWY_RESTRICT index, V8 hi) {
  return V8{_mm512_permutex2var_epi8(lo.raw, _mm512_load_si512(index), hi.raw)};
}
// The 16-bit lanes of lo (index below 32) and hi.
HWY_INLINE V16 GatherLanes(V16 lo, const uint16_t* HWY_RESTRICT index, V16 hi) {
  return V16{_mm512_permutex2var_epi16(lo.raw, _mm512_load_si512(index), hi.raw)};
}

// Asks for the lines of pixels p to p + 63 of the rows. They may lie past the ends of the rows:
// most often the next rows of the same bitmaps follow there. A prefetch never faults, and the
// addresses are made as integers, as no pointer may point there.
template <int SB, bool Mask>
HWY_INLINE void ReadAhead(const BYTE* d, const BYTE* s, const BYTE* m, std::size_t p) {
  const auto at = [](const BYTE* row, std::size_t offset) {
    return reinterpret_cast<const BYTE*>(reinterpret_cast<std::uintptr_t>(row) + offset);
  };
  if constexpr (SB != 0) {
    for (std::size_t q = 0; q < SB; ++q) hwy::Prefetch(at(s, SB * p + 64 * q));
  }
  for (std::size_t q = 0; q < 3; ++q) hwy::Prefetch(at(d, 3 * p + 64 * q));
  if constexpr (Mask) hwy::Prefetch(at(m, p));
}

// The 3-byte mix of every whole step of 64 pixels; answers the pixels done.
template <int SB, LxWeight W>
std::size_t BlendRow3Wide(const LxBlendSpec& plan, BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT s,
                          const BYTE* HWY_RESTRICT m, std::size_t n) {
  const D8 d8;
  const D16 d16;
  const hn::Half<D8> d8h;
  static_assert(hn::MaxLanes(D8()) == 64);
  const V16 o = hn::Set(d16, static_cast<uint16_t>(plan.opacity & 0xFFu));
  const V16 full = hn::Set(d16, 255);
  const V16 low = hn::Set(d16, 0x00FF);
  const V16 high = hn::Set(d16, 0xFF00);
  const V16 div = hn::Set(d16, 0x8081);
  // A fixed colour: its planes by destination vector.
  V16 fixedEven[3], fixedOdd[3];
  for (int j = 0; j < 3; ++j) {
    alignas(64) uint16_t even[32], odd[32];
    for (int l = 0; l < 32; ++l) {
      even[l] = plan.color[(64 * j + 2 * l) % 3];
      odd[l] = plan.color[(64 * j + 2 * l + 1) % 3];
    }
    fixedEven[j] = hn::Load(d16, even);
    fixedOdd[j] = hn::Load(d16, odd);
  }
  constexpr bool kAlpha = W == LxWeight::Alpha || W == LxWeight::AlphaMask;
  constexpr bool kMask = W == LxWeight::Mask || W == LxWeight::AlphaMask;
  constexpr std::size_t kAhead = 512; // pixels: the rows are read this far ahead
  // The weights of a run of pixels are worked out first, then the run is mixed: each loop is
  // short and its steps independent, so the processor overlaps many of them.
  constexpr std::size_t kRun = 256;
  alignas(64) uint16_t weights[kRun];
  std::size_t i = 0;
  while (i + 64 <= n) {
    const std::size_t run = std::min(kRun, (n - i) / 64 * 64);
    // What the run's weights have in common: the run is skipped where none has weight and copied
    // where all are full; every other run is mixed whole (a weight of 0 or 255 mixes to the
    // destination or the source).
    bool copy = false;
    if constexpr (W != LxWeight::Constant) {
      V16 any = hn::Zero(d16), every = full;
      for (std::size_t r = 0; r < run; r += 64) {
        const std::size_t p = i + r;
        ReadAhead<SB, kMask>(d, s, m, p + kAhead);
        V16 aLo = full, aHi = full, mLo = full, mHi = full;
        if constexpr (kAlpha && SB == 4) {
          const BYTE* sp = s + 4 * p;
          aLo = GatherWide(hn::LoadU(d8, sp), kWide3.alpha, hn::LoadU(d8, sp + 64));
          aHi = GatherWide(hn::LoadU(d8, sp + 128), kWide3.alpha, hn::LoadU(d8, sp + 192));
        }
        if constexpr (kMask) {
          mLo = hn::PromoteTo(d16, hn::LoadU(d8h, m + p));
          mHi = hn::PromoteTo(d16, hn::LoadU(d8h, m + p + 32));
        }
        const V16 kLo = WeightOf<W>(aLo, mLo, o), kHi = WeightOf<W>(aHi, mHi, o);
        hn::Store(kLo, d16, weights + r);
        hn::Store(kHi, d16, weights + r + 32);
        any = hn::Or(any, hn::Or(kLo, kHi));
        every = hn::And(every, hn::And(kLo, kHi));
      }
      if (hn::AllTrue(d16, hn::Eq(any, hn::Zero(d16)))) {
        i += run;
        continue;
      }
      copy = hn::AllTrue(d16, hn::Eq(every, full));
    }
    for (std::size_t r = 0; r < run; r += 64, i += 64) {
      BYTE* dp = d + 3 * i;
      if constexpr (W == LxWeight::Constant) {
        ReadAhead<SB, false>(d, s, m, i + kAhead);
      }
      V8 src[4];
      if constexpr (SB == 4) {
        for (int q = 0; q < 4; ++q) src[q] = hn::LoadU(d8, s + 4 * i + 64 * q);
      }
      if (copy) {
        for (int j = 0; j < 3; ++j) {
          V8 c;
          if constexpr (SB == 4) {
            c = GatherBytes(src[j], kWide3.colour[j], src[j + 1]);
          } else if constexpr (SB == 3) {
            c = hn::LoadU(d8, s + 3 * i + 64 * j);
          } else {
            c = hn::BitCast(d8, hn::Or(fixedEven[j], hn::ShiftLeft<8>(fixedOdd[j])));
          }
          hn::StoreU(c, d8, dp + 64 * j);
        }
        continue;
      }
      V16 kLo = o, kHi = o;
      if constexpr (W != LxWeight::Constant) {
        kLo = hn::Load(d16, weights + r);
        kHi = hn::Load(d16, weights + r + 32);
      }
      for (int j = 0; j < 3; ++j) {
        V16 ke = o, ko = o;
        if constexpr (W != LxWeight::Constant) {
          ke = GatherLanes(kLo, kWide3.pixelEven[j], kHi);
          ko = GatherLanes(kLo, kWide3.pixelOdd[j], kHi);
        }
        V16 se = fixedEven[j], so = fixedOdd[j];
        if constexpr (SB == 4) {
          se = GatherWide(src[j], kWide3.colourEven[j], src[j + 1]);
          so = GatherWide(src[j], kWide3.colourOdd[j], src[j + 1]);
        } else if constexpr (SB == 3) {
          const V16 sv = hn::BitCast(d16, hn::LoadU(d8, s + 3 * i + 64 * j));
          se = hn::And(sv, low);
          so = hn::ShiftRight<8>(sv);
        }
        const V16 dv = hn::BitCast(d16, hn::LoadU(d8, dp + 64 * j));
        const V16 de = hn::And(dv, low), dodd = hn::ShiftRight<8>(dv);
        // The quotients by 255 are (x * 0x8081) >> 23: the even ones shifted down into the low
        // byte, the odd ones shifted up into the high byte.
        const V16 he = hn::MulHigh(hn::Add(hn::Mul(se, ke), hn::Mul(de, hn::Sub(full, ke))), div);
        const V16 ho =
            hn::MulHigh(hn::Add(hn::Mul(so, ko), hn::Mul(dodd, hn::Sub(full, ko))), div);
        hn::StoreU(hn::BitCast(d8, hn::OrAnd(hn::ShiftRight<7>(he), hn::ShiftLeft<1>(ho), high)),
                   d8, dp + 64 * j);
      }
    }
  }
  return i;
}

#endif

template <int DB, int SB, LxWeight W>
void BlendRowT(const LxBlendSpec& plan, BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT s,
               const BYTE* HWY_RESTRICT m, std::size_t n) {
  const D8 d8;
  const D16 d16;
  const std::size_t lanes = hn::Lanes(d8);
  const Plane o = Splat(static_cast<uint16_t>(plan.opacity & 0xFFu));
  const Plane full = Splat(255);
  const V8 opaque = hn::Set(d8, 255);
  const Colour fixed{Splat(plan.color[0]), Splat(plan.color[1]), Splat(plan.color[2])};
  std::size_t i = 0;
#if HWY_TARGET == HWY_AVX3_DL
  if constexpr (DB == 3) i = BlendRow3Wide<SB, W>(plan, d, s, m, n);
#endif
  for (; i + lanes <= n; i += lanes) {
    Colour src = fixed;
    Plane sa = full;
    if constexpr (SB != 0) src = LoadColour<SB>(s + SB * i, sa);
    Plane mp = full;
    if constexpr (W == LxWeight::Mask || W == LxWeight::AlphaMask) mp = Split(hn::LoadU(d8, m + i));
    const Plane k{WeightOf<W>(sa.even, mp.even, o.even), WeightOf<W>(sa.odd, mp.odd, o.odd)};
    // Nothing to do where no pixel has weight; a full weight copies the source.
    const V8 weight = Join(k);
    if (hn::AllTrue(d8, hn::Eq(weight, hn::Zero(d8)))) continue;
    const bool copy = hn::AllTrue(d8, hn::Eq(weight, opaque));
    if constexpr (DB == 3) {
      if (copy) {
        StoreColour3(src, d + 3 * i);
        continue;
      }
      const Colour dst = LoadColour3(d + 3 * i);
      StoreColour3(MixColour(src, dst, k, full - k), d + 3 * i);
    } else {
      if (copy) {
        StoreColour4(src, opaque, d + 4 * i);
        continue;
      }
      V8 b, g, r, alpha;
      hn::LoadInterleaved4(d8, d + 4 * i, b, g, r, alpha);
      const Colour dst{Split(b), Split(g), Split(r)};
      if (hn::AllTrue(d8, hn::Eq(alpha, opaque))) {
        // An opaque destination stays opaque and mixes.
        StoreColour4(MixColour(src, dst, k, full - k), opaque, d + 4 * i);
        continue;
      }
      if (hn::AllTrue(d8, hn::Eq(alpha, hn::Zero(d8)))) {
        // A clear destination takes the source colour where the weight is not 0, and the weight
        // as its alpha: (s * k) / k.
        const auto painted = hn::Ne(weight, hn::Zero(d8));
        hn::StoreInterleaved4(hn::IfThenElse(painted, Join(src.b), b),
                              hn::IfThenElse(painted, Join(src.g), g),
                              hn::IfThenElse(painted, Join(src.r), r), weight, d8, d + 4 * i);
        continue;
      }
      const Plane da = Split(alpha);
      const Plane mk = Div255(da * k);
      const Plane ao = da + k - mk;
      const Plane rest = da - mk;
      const V16 zero = hn::Zero(d16), one = hn::Set(d16, 1);
      const auto half = [&](V16 sc, V16 dc, V16 kk, V16 keep, V16 a) {
        const V16 q = DivideByAlpha(hn::Add(hn::Mul(sc, kk), hn::Mul(dc, keep)), hn::Max(a, one));
        return hn::IfThenElse(hn::Eq(a, zero), dc, q);
      };
      const auto channel = [&](const Plane& sc, const Plane& dc) {
        return Plane{half(sc.even, dc.even, k.even, rest.even, ao.even),
                     half(sc.odd, dc.odd, k.odd, rest.odd, ao.odd)};
      };
      const Colour out{channel(src.b, dst.b), channel(src.g, dst.g), channel(src.r, dst.r)};
      StoreColour4(out, Join(ao), d + 4 * i);
    }
  }
  if (i == n) return;
  const bool masked = W == LxWeight::Mask || W == LxWeight::AlphaMask;
  LxBlendRowScalar(plan, d + DB * i, SB ? s + SB * i : s, masked ? m + i : m, n - i);
}

template <int DB, int SB>
void BlendRowBySource(const LxBlendSpec& plan, BYTE* d, const BYTE* s, const BYTE* m,
                      std::size_t n) {
  switch (plan.weight) {
  case LxWeight::Constant:
    return BlendRowT<DB, SB, LxWeight::Constant>(plan, d, s, m, n);
  case LxWeight::Alpha:
    return BlendRowT<DB, SB, LxWeight::Alpha>(plan, d, s, m, n);
  case LxWeight::Mask:
    return BlendRowT<DB, SB, LxWeight::Mask>(plan, d, s, m, n);
  case LxWeight::AlphaMask:
    return BlendRowT<DB, SB, LxWeight::AlphaMask>(plan, d, s, m, n);
  }
}

template <int DB>
void BlendRowByDestination(const LxBlendSpec& plan, BYTE* d, const BYTE* s, const BYTE* m,
                           std::size_t n) {
  switch (plan.sourceBytes) {
  case 0:
    return BlendRowBySource<DB, 0>(plan, d, s, m, n);
  case 3:
    return BlendRowBySource<DB, 3>(plan, d, s, m, n);
  default:
    return BlendRowBySource<DB, 4>(plan, d, s, m, n);
  }
}

void BlendRow(const LxBlendSpec& plan, BYTE* d, const BYTE* s, const BYTE* m, std::size_t n) {
  const bool masked = plan.weight == LxWeight::Mask || plan.weight == LxWeight::AlphaMask;
  const bool alpha = plan.weight == LxWeight::Alpha || plan.weight == LxWeight::AlphaMask;
  // Masks with values apart are gathered by LxBlendRow before they come here.
  if ((masked && plan.maskStep != 1) || (alpha && plan.sourceBytes != 4))
    return LxBlendRowScalar(plan, d, s, m, n);
  // A full constant weight is a copy of the source colour (with alpha 255 onto 4 bytes).
  if (plan.weight == LxWeight::Constant && (plan.opacity & 0xFFu) == 255 && plan.sourceBytes != 0) {
    const int db = plan.destinationBytes, sb = plan.sourceBytes;
    if (db == 3 && sb == 3) {
      if (n != 0) std::memcpy(d, s, 3 * n);
      return;
    }
    if (db == 4 && sb == 3) return CopyRow(LxCopyKind::ColorToColorAlpha, d, s, n);
    if (db == 3 && sb == 4) return CopyRow(LxCopyKind::ColorAlphaToColor, d, s, n);
  }
  if (plan.destinationBytes == 3) return BlendRowByDestination<3>(plan, d, s, m, n);
  return BlendRowByDestination<4>(plan, d, s, m, n);
}

#if HWY_TARGET == HWY_AVX3_DL

// The copies that change the size of a pixel, 64 pixels a step, each output vector a permute of
// one or two input vectors: for output vector q, the index of each of its bytes in input vectors
// first[q] and first[q] + 1 (an alpha byte added after takes any).
struct WideCopyTables {
  alignas(64) uint8_t threeToFour[4][64] = {};
  alignas(64) uint8_t greyToThree[3][64] = {};
  alignas(64) uint8_t greyToFour[4][64] = {};
  static constexpr int kThreeToFourFirst[4] = {0, 0, 1, 1};
  constexpr WideCopyTables() {
    for (int q = 0; q < 4; ++q) {
      for (int b = 0; b < 64; ++b) {
        const int p = 16 * q + b / 4, c = b % 4;
        threeToFour[q][b] = static_cast<uint8_t>(c == 3 ? 0 : 3 * p + c - 64 * kThreeToFourFirst[q]);
        greyToFour[q][b] = static_cast<uint8_t>(p);
      }
    }
    for (int j = 0; j < 3; ++j)
      for (int b = 0; b < 64; ++b) greyToThree[j][b] = static_cast<uint8_t>((64 * j + b) / 3);
  }
};
constexpr WideCopyTables kWideCopy;

HWY_INLINE V8 PermuteBytes(const uint8_t* HWY_RESTRICT index, V8 v) {
  return V8{_mm512_permutexvar_epi8(_mm512_load_si512(index), v.raw)};
}

// Answers the pixels done.
std::size_t CopyRowWide(LxCopyKind kind, BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT s,
                        std::size_t n) {
  const D8 d8;
  const V8 alpha = hn::BitCast(d8, hn::Set(hn::Repartition<uint32_t, D8>(), 0xFF000000u));
  std::size_t i = 0;
  switch (kind) {
  case LxCopyKind::ColorToColorAlpha:
    for (; i + 64 <= n; i += 64) {
      const V8 v[3] = {hn::LoadU(d8, s + 3 * i), hn::LoadU(d8, s + 3 * i + 64),
                       hn::LoadU(d8, s + 3 * i + 128)};
      for (int q = 0; q < 4; ++q) {
        const int f = WideCopyTables::kThreeToFourFirst[q];
        hn::StoreU(hn::Or(GatherBytes(v[f], kWideCopy.threeToFour[q], v[f + 1]), alpha), d8,
                   d + 4 * i + 64 * q);
      }
    }
    break;
  case LxCopyKind::ColorAlphaToColor:
    for (; i + 64 <= n; i += 64) {
      V8 v[4];
      for (int q = 0; q < 4; ++q) v[q] = hn::LoadU(d8, s + 4 * i + 64 * q);
      for (int j = 0; j < 3; ++j)
        hn::StoreU(GatherBytes(v[j], kWide3.colour[j], v[j + 1]), d8, d + 3 * i + 64 * j);
    }
    break;
  case LxCopyKind::GreyToColor:
    for (; i + 64 <= n; i += 64) {
      const V8 v = hn::LoadU(d8, s + i);
      for (int j = 0; j < 3; ++j)
        hn::StoreU(PermuteBytes(kWideCopy.greyToThree[j], v), d8, d + 3 * i + 64 * j);
    }
    break;
  case LxCopyKind::GreyToColorAlpha:
    for (; i + 64 <= n; i += 64) {
      const V8 v = hn::LoadU(d8, s + i);
      for (int q = 0; q < 4; ++q)
        hn::StoreU(hn::Or(PermuteBytes(kWideCopy.greyToFour[q], v), alpha), d8,
                   d + 4 * i + 64 * q);
    }
    break;
  default:
    break;
  }
  return i;
}

#endif

void CopyRow(LxCopyKind kind, BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT s, std::size_t n) {
  const hn::ScalableTag<uint8_t> d8;
  const std::size_t lanes = hn::Lanes(d8);
  const auto opaque = hn::Set(d8, 255);
  std::size_t i = 0;
#if HWY_TARGET == HWY_AVX3_DL
  i = CopyRowWide(kind, d, s, n);
#endif
  switch (kind) {
  case LxCopyKind::ColorToColorAlpha:
    for (; i + lanes <= n; i += lanes) {
      hn::Vec<decltype(d8)> b, g, r;
      hn::LoadInterleaved3(d8, s + 3 * i, b, g, r);
      hn::StoreInterleaved4(b, g, r, opaque, d8, d + 4 * i);
    }
    return LxCopyRowScalar(kind, d + 4 * i, s + 3 * i, n - i);
  case LxCopyKind::GreyToColor:
    for (; i + lanes <= n; i += lanes) {
      const auto v = hn::LoadU(d8, s + i);
      hn::StoreInterleaved3(v, v, v, d8, d + 3 * i);
    }
    return LxCopyRowScalar(kind, d + 3 * i, s + i, n - i);
  case LxCopyKind::GreyToColorAlpha:
    for (; i + lanes <= n; i += lanes) {
      const auto v = hn::LoadU(d8, s + i);
      hn::StoreInterleaved4(v, v, v, opaque, d8, d + 4 * i);
    }
    return LxCopyRowScalar(kind, d + 4 * i, s + i, n - i);
  case LxCopyKind::AlphaToGrey:
    for (; i + lanes <= n; i += lanes) {
      hn::Vec<decltype(d8)> b, g, r, a;
      hn::LoadInterleaved4(d8, s + 4 * i, b, g, r, a);
      hn::StoreU(a, d8, d + i);
    }
    return LxCopyRowScalar(kind, d + i, s + 4 * i, n - i);
  case LxCopyKind::ColorAlphaToColor:
    for (; i + lanes <= n; i += lanes) {
      hn::Vec<decltype(d8)> b, g, r, a;
      hn::LoadInterleaved4(d8, s + 4 * i, b, g, r, a);
      hn::StoreInterleaved3(b, g, r, d8, d + 3 * i);
    }
    return LxCopyRowScalar(kind, d + 3 * i, s + 4 * i, n - i);
  case LxCopyKind::LumaToGrey: {
    const Plane kr = Splat(76), kg = Splat(149), kb = Splat(30);
    for (; i + lanes <= n; i += lanes) {
      const Colour c = LoadColour3(s + 3 * i);
      hn::StoreU(Join(Div255(c.r * kr + c.g * kg + c.b * kb)), d8, d + i);
    }
    return LxCopyRowScalar(kind, d + i, s + 3 * i, n - i);
  }
  }
}

void FillRow(BYTE* HWY_RESTRICT d, std::size_t n, int bytes, const BYTE pixel[4]) {
  const hn::ScalableTag<uint8_t> d8;
  const std::size_t lanes = hn::Lanes(d8);
  const auto b = hn::Set(d8, pixel[0]);
  const auto g = hn::Set(d8, pixel[1]), r = hn::Set(d8, pixel[2]), a = hn::Set(d8, pixel[3]);
  std::size_t i = 0;
  // The pixels of one step, interleaved once, then stored vector by vector.
  constexpr std::size_t kMostLanes = hn::MaxLanes(decltype(d8)());
  alignas(64) BYTE step[4 * kMostLanes];
  if (bytes == 3) {
    hn::StoreInterleaved3(b, g, r, d8, step);
    const auto v0 = hn::Load(d8, step), v1 = hn::Load(d8, step + lanes),
               v2 = hn::Load(d8, step + 2 * lanes);
    for (; i + lanes <= n; i += lanes) {
      hn::StoreU(v0, d8, d + 3 * i);
      hn::StoreU(v1, d8, d + 3 * i + lanes);
      hn::StoreU(v2, d8, d + 3 * i + 2 * lanes);
    }
  } else if (bytes == 4) {
    hn::StoreInterleaved4(b, g, r, a, d8, step);
    const auto v = hn::Load(d8, step); // every 4-byte lane is the pixel
    for (; i + lanes <= n; i += lanes) {
      for (std::size_t k = 0; k < 4; ++k) hn::StoreU(v, d8, d + 4 * i + k * lanes);
    }
  }
  LxFillRowScalar(d + static_cast<std::size_t>(bytes) * i, n - i, bytes, pixel);
}

void KeyMaskRow(BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT s, std::size_t n, int bytes,
                const BYTE key[4], BYTE other, BYTE match) {
  const D8 d8;
  const std::size_t lanes = hn::Lanes(d8);
  const V8 no = hn::Set(d8, other), yes = hn::Set(d8, match);
  std::size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    V8 b, g, r, a;
    hn::Mask<D8> same;
    if (bytes == 4) {
      hn::LoadInterleaved4(d8, s + 4 * i, b, g, r, a);
      same = hn::Eq(a, hn::Set(d8, key[3]));
    } else {
      hn::LoadInterleaved3(d8, s + 3 * i, b, g, r);
      same = hn::And(hn::Eq(b, hn::Set(d8, key[0])),
                     hn::And(hn::Eq(g, hn::Set(d8, key[1])), hn::Eq(r, hn::Set(d8, key[2]))));
    }
    hn::StoreU(hn::IfThenElse(same, yes, no), d8, d + i);
  }
  LxKeyMaskRowScalar(d + i, s + static_cast<std::size_t>(bytes) * i, n - i, bytes, key, other,
                     match);
}

void PremultiplyRow(BYTE* HWY_RESTRICT p, std::size_t n) {
  const std::size_t lanes = hn::Lanes(D8());
  std::size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    V8 b, g, r, a;
    hn::LoadInterleaved4(D8(), p + 4 * i, b, g, r, a);
    const Plane alpha = Split(a);
    const Colour out{Div255(Split(b) * alpha), Div255(Split(g) * alpha), Div255(Split(r) * alpha)};
    StoreColour4(out, a, p + 4 * i);
  }
  LxPremultiplyRowScalar(p + 4 * i, n - i);
}

void MultiplyAlphaRow(BYTE* HWY_RESTRICT p, const BYTE* HWY_RESTRICT m, std::size_t n) {
  const D8 d8;
  const std::size_t lanes = hn::Lanes(d8);
  std::size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    V8 b, g, r, a;
    hn::LoadInterleaved4(d8, p + 4 * i, b, g, r, a);
    const V8 scaled = Join(Div255(Split(a) * Split(hn::LoadU(d8, m + i))));
    hn::StoreInterleaved4(b, g, r, scaled, d8, p + 4 * i);
  }
  LxMultiplyAlphaRowScalar(p + 4 * i, m + i, n - i);
}

// --- Hue, lightness and saturation, in 32-bit lanes --------------------------------------------
//
// Every division of the conversions has a non-negative dividend below 2^30 and a positive divisor
// below 2^16. Its single-precision quotient through a reciprocal made a little smaller than the
// divisor's is never above the true quotient and less than 1 below it, so one step on the
// remainder makes it the truncated integer quotient of the plain form.

using DI = hn::ScalableTag<int32_t>;
using DF = hn::Rebind<float, DI>;
using VI = hn::Vec<DI>;
using VF = hn::Vec<DF>;

HWY_INLINE hn::Mask<DI> AtLeast(VI a, VI b) {
  return hn::Not(hn::Lt(a, b));
}
HWY_INLINE hn::Mask<DI> AtMost(VI a, VI b) {
  return hn::Not(hn::Gt(a, b));
}

// 1 / d less about one part in a million: with the rounding of the dividend and of the product
// the quotient stays below n / d, and it is off by far less than 1 for quotients up to 65536.
constexpr float kReciprocalLow = 1.0f - 1.0f / (1 << 20);

HWY_INLINE VF Reciprocal(VI d) {
  const DF df;
  return hn::Div(hn::Set(df, kReciprocalLow), hn::ConvertTo(df, d));
}

HWY_INLINE VI Divide(VI n, VI d, VF reciprocal) {
  const DI di;
  const VI q = hn::ConvertTo(di, hn::Mul(hn::ConvertTo(DF(), n), reciprocal));
  const VI r = hn::Sub(n, hn::Mul(q, d));
  return hn::Sub(q, hn::VecFromMask(di, AtLeast(r, d))); // a true mask is -1
}

// x / 65535 for 0 <= x < 2^32 - 1, x held unsigned: with x = 65536 a + b, x = 65535 a + (a + b).
HWY_INLINE VI Divide65535(hn::Vec<hn::RebindToUnsigned<DI>> x) {
  const DI di;
  const hn::RebindToUnsigned<DI> du;
  const auto a = hn::ShiftRight<16>(x);
  const auto b = hn::And(x, hn::Set(du, 0xFFFF));
  return hn::BitCast(di, hn::Add(a, hn::ShiftRight<16>(hn::Add(hn::Add(a, b), hn::Set(du, 1)))));
}

// One channel of LxHueToChannel, made a byte. m1 <= m2 always (m1 = 2 l - m2 and m2 lies between
// l and 65535), so the ramps never fall.
HWY_INLINE VI HueChannel(VI m1, VI m2, VI hue) {
  const DI di;
  const hn::RebindToUnsigned<DI> du;
  const VI sixth = hn::Set(di, 10922);
  const VI h = hn::And(hue, hn::Set(di, 0xFFFF));
  const auto rising = hn::Lt(h, sixth);
  const VI x = hn::IfThenElse(rising, h, hn::Sub(hn::Set(di, 43690), h));
  const VI n = hn::Add(hn::Mul(hn::Sub(m2, m1), x), hn::Set(di, 5461));
  const VI ramp = hn::Add(
      m1, Divide(hn::Max(n, hn::Zero(di)), sixth, hn::Set(DF(), kReciprocalLow / 10922.0f)));
  VI c = hn::IfThenElse(hn::Lt(h, hn::Set(di, 43690)), ramp, m1);
  c = hn::IfThenElse(hn::And(AtLeast(h, sixth), hn::Lt(h, hn::Set(di, 32767))), m2, c);
  c = hn::IfThenElse(rising, ramp, c);
  const VI c255 = hn::Sub(hn::ShiftLeft<8>(c), c);
  const VI byte = Divide65535(hn::BitCast(du, hn::Add(c255, hn::Set(di, 32767))));
  return hn::Min(byte, hn::Set(di, 255));
}

// LxHlsToBgr as the three bytes of a pixel (blue lowest): m2 = l + ls' or l + s - ls' with
// ls' = (l s + 32767) / 65535.
HWY_INLINE VI HlsToColour(VI h, VI l, VI s) {
  const DI di;
  const hn::RebindToUnsigned<DI> du;
  const VI ls = Divide65535(hn::BitCast(du, hn::Add(hn::Mul(l, s), hn::Set(di, 32767))));
  const VI m2 =
      hn::IfThenElse(hn::Lt(l, hn::Set(di, 32768)), hn::Add(l, ls), hn::Sub(hn::Add(l, s), ls));
  const VI m1 = hn::Sub(hn::Add(l, l), m2);
  VI outR = HueChannel(m1, m2, hn::Add(h, hn::Set(di, 21845)));
  VI outG = HueChannel(m1, m2, h);
  VI outB = HueChannel(m1, m2, hn::Sub(h, hn::Set(di, 21845)));
  const auto flat = hn::Eq(s, hn::Zero(di));
  const VI level = Divide65535(hn::BitCast(du, hn::Sub(hn::ShiftLeft<8>(l), l)));
  outR = hn::IfThenElse(flat, level, outR);
  outG = hn::IfThenElse(flat, level, outG);
  outB = hn::IfThenElse(flat, level, outB);
  return hn::Or(hn::ShiftLeft<16>(outR), hn::Or(hn::ShiftLeft<8>(outG), outB));
}

// The colours this kernel has worked out for the shifts of its last call, found by a hash of the
// colour: pages repeat their colours (fills, gradients, tiled pictures), and a look-up costs a
// small part of the conversions. Each instruction set has a cache of its own.
struct HlsCache {
  static constexpr int kBits = 14;
  bool used = false;
  int hueShift = 0, lightnessShift = 0, saturationShift = 0;
  alignas(64) uint32_t keys[1u << kBits]; // the colour + 1, 0 for none
  alignas(64) uint32_t values[1u << kBits];
};

HlsCache& CacheFor(int hueShift, int lightnessShift, int saturationShift) {
  static thread_local std::unique_ptr<HlsCache> cache;
  if (!cache) cache = std::make_unique<HlsCache>();
  HlsCache& c = *cache;
  if (!c.used || c.hueShift != hueShift || c.lightnessShift != lightnessShift ||
      c.saturationShift != saturationShift) {
    std::memset(c.keys, 0, sizeof c.keys);
    c.used = true;
    c.hueShift = hueShift;
    c.lightnessShift = lightnessShift;
    c.saturationShift = saturationShift;
  }
  return c;
}

// Whether a row still asks the cache: while at least a quarter of the vectors asked are found
// whole; a row of new colours stops asking after a few vectors. One row's, over all its runs.
struct CacheAsking {
  bool ask = true;
  std::size_t asked = 0, found = 0;
};

void AdjustHls32(BYTE* HWY_RESTRICT p, std::size_t n, int hueShift, int lightnessShift,
                 int saturationShift, CacheAsking& asking) {
  const DI di;
  const hn::RebindToUnsigned<DI> du;
  const std::size_t lanes = hn::Lanes(di);
  const VI byteMask = hn::Set(di, 0xFF);
  const VI word = hn::Set(di, 0xFFFF);
  const VI zero = hn::Zero(di), one = hn::Set(di, 1);
  // The sums stay in range; shifts beyond the scale give the same clamped results.
  const int hueStep = hueShift & 0xFFFF;
  const int lightnessStep = std::clamp(lightnessShift, -0x10000, 0x10000);
  const int saturationStep = std::clamp(saturationShift, -0x10000, 0x10000);
  const VI dh = hn::Set(di, hueStep);
  const VI dl = hn::Set(di, lightnessStep);
  const VI ds = hn::Set(di, saturationStep);
  HlsCache& cache = CacheFor(hueStep, lightnessStep, saturationStep);
  const VI colourMask = hn::Set(di, 0xFFFFFF);
  const VI alphaMask = hn::Set(di, static_cast<int32_t>(0xFF000000u));
  std::size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    const VI px = hn::BitCast(di, hn::LoadU(du, reinterpret_cast<const uint32_t*>(p + 4 * i)));
    VI slot = zero, key = zero;
    if (asking.ask) {
      const VI colour = hn::And(px, colourMask);
      key = hn::Add(colour, one);
      slot = hn::BitCast(di, hn::ShiftRight<32 - HlsCache::kBits>(
                                 hn::Mul(hn::BitCast(du, colour), hn::Set(du, 0x9E3779B1u))));
      const VI held = hn::BitCast(di, hn::GatherIndex(du, cache.keys, slot));
      ++asking.asked;
      if (hn::AllTrue(di, hn::Eq(held, key))) {
        ++asking.found;
        const VI known = hn::BitCast(di, hn::GatherIndex(du, cache.values, slot));
        hn::StoreU(hn::BitCast(du, hn::Or(hn::And(px, alphaMask), known)), du,
                   reinterpret_cast<uint32_t*>(p + 4 * i));
        continue;
      }
    }
    const VI b = hn::And(px, byteMask);
    const VI g = hn::And(hn::ShiftRight<8>(px), byteMask);
    const VI r = hn::And(hn::ShiftRight<16>(px), byteMask);
    // LxRgbChannelsToHls. The lightness ((mx + mn) * 65535 + 255) / 510 is (257 (mx + mn) + 1) / 2.
    const VI mx = hn::Max(r, hn::Max(g, b));
    const VI mn = hn::Min(r, hn::Min(g, b));
    const VI sum = hn::Add(mx, mn);
    VI l = hn::ShiftRight<1>(hn::Add(hn::Add(hn::ShiftLeft<8>(sum), sum), one));
    const auto grey = hn::Eq(mx, mn);
    const VI d = hn::Max(hn::Sub(mx, mn), one);
    const VI split =
        hn::IfThenElse(AtMost(l, hn::Set(di, 32767)), sum, hn::Sub(hn::Set(di, 510), sum));
    const VI below = hn::Max(split, one);
    const VI spread = hn::Sub(mx, mn);
    VI s = Divide(hn::Add(hn::Sub(hn::ShiftLeft<16>(spread), spread), hn::ShiftRight<1>(below)),
                  below, Reciprocal(below));
    // The hue needs two of the three distances: bd - gd, rd - bd or gd - rd by the largest
    // channel (red before green before blue).
    const auto redTop = hn::Eq(r, mx);
    const auto greenTop = hn::And(hn::Not(redTop), hn::Eq(g, mx));
    const VI first = hn::IfThenElse(redTop, b, hn::IfThenElse(greenTop, r, g));
    const VI second = hn::IfThenElse(redTop, g, hn::IfThenElse(greenTop, b, r));
    const VI base = hn::IfThenElse(
        redTop, zero, hn::IfThenElse(greenTop, hn::Set(di, 21845), hn::Set(di, 43690)));
    const VI halfD = hn::ShiftRight<1>(d);
    const VI k = hn::Set(di, 10922);
    const VF rd = Reciprocal(d);
    const VI firstD = Divide(hn::Add(hn::Mul(hn::Sub(mx, first), k), halfD), d, rd);
    const VI secondD = Divide(hn::Add(hn::Mul(hn::Sub(mx, second), k), halfD), d, rd);
    VI h = hn::And(hn::Add(base, hn::Sub(firstD, secondD)), word);
    h = hn::IfThenElse(grey, hn::Set(di, 43690), h);
    s = hn::IfThenElseZero(hn::Not(grey), s);
    // The shift.
    h = hn::And(hn::Add(h, dh), word);
    l = hn::Min(hn::Max(hn::Add(l, dl), zero), word);
    s = hn::Min(hn::Max(hn::Add(s, ds), zero), word);
    const VI colour = HlsToColour(h, l, s);
    if (asking.ask) {
      // Lanes of one slot are written in lane order, the key and the colour alike.
      hn::ScatterIndex(hn::BitCast(du, key), du, cache.keys, slot);
      hn::ScatterIndex(hn::BitCast(du, colour), du, cache.values, slot);
      if (asking.asked % 16 == 0 && 4 * asking.found < asking.asked) asking.ask = false;
    }
    hn::StoreU(hn::BitCast(du, hn::Or(hn::And(px, alphaMask), colour)), du,
               reinterpret_cast<uint32_t*>(p + 4 * i));
  }
  LxAdjustHlsRowScalar(p + 4 * i, n - i, 4, hueShift, lightnessShift, saturationShift);
}

void AdjustHlsRow(BYTE* HWY_RESTRICT p, std::size_t n, int bytes, int hueShift, int lightnessShift,
                  int saturationShift) {
  CacheAsking asking;
  if (bytes == 4) return AdjustHls32(p, n, hueShift, lightnessShift, saturationShift, asking);
  // 3-byte pixels go through a 4-byte copy, a run at a time.
  constexpr std::size_t kRun = 256;
  alignas(64) BYTE run[4 * kRun];
  for (std::size_t i = 0; i < n; i += kRun) {
    const std::size_t count = std::min(kRun, n - i);
    CopyRow(LxCopyKind::ColorToColorAlpha, run, p + 3 * i, count);
    AdjustHls32(run, count, hueShift, lightnessShift, saturationShift, asking);
    CopyRow(LxCopyKind::ColorAlphaToColor, p + 3 * i, run, count);
  }
}

// --- Blur rows -----------------------------------------------------------------------------------

void BlurRow(BYTE* HWY_RESTRICT out, const BYTE* HWY_RESTRICT centre, std::uint32_t middle,
             const BYTE* const* a, const BYTE* const* b, const std::uint32_t* side,
             std::size_t taps, std::size_t n) {
  const hn::ScalableTag<uint32_t> du;
  const hn::Rebind<uint8_t, decltype(du)> d8;
  const hn::RebindToSigned<decltype(du)> di;
  const std::size_t lanes = hn::Lanes(du);
  const auto mid = hn::Set(du, middle);
  std::size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    auto sum = hn::Mul(hn::PromoteTo(du, hn::LoadU(d8, centre + i)), mid);
    for (std::size_t t = 0; t < taps; ++t) {
      auto pair = hn::Zero(du);
      if (a[t]) pair = hn::PromoteTo(du, hn::LoadU(d8, a[t] + i));
      if (b[t]) pair = hn::Add(pair, hn::PromoteTo(du, hn::LoadU(d8, b[t] + i)));
      sum = hn::Add(sum, hn::Mul(pair, hn::Set(du, side[t])));
    }
    // The low byte of the shifted sum, as the plain form's cast takes it.
    const auto byte = hn::And(hn::ShiftRight<16>(sum), hn::Set(du, 0xFF));
    hn::StoreU(hn::DemoteTo(d8, hn::BitCast(di, byte)), d8, out + i);
  }
  LxBlurRowScalar(out, centre, middle, a, b, side, taps, n, i);
}

#else // a single lane gains nothing: the plain forms

void BlendRow(const LxBlendSpec& plan, BYTE* d, const BYTE* s, const BYTE* m, std::size_t n) {
  LxBlendRowScalar(plan, d, s, m, n);
}
void CopyRow(LxCopyKind kind, BYTE* d, const BYTE* s, std::size_t n) {
  LxCopyRowScalar(kind, d, s, n);
}
void FillRow(BYTE* d, std::size_t n, int bytes, const BYTE pixel[4]) {
  LxFillRowScalar(d, n, bytes, pixel);
}
void PremultiplyRow(BYTE* p, std::size_t n) {
  LxPremultiplyRowScalar(p, n);
}
void KeyMaskRow(BYTE* d, const BYTE* s, std::size_t n, int bytes, const BYTE key[4], BYTE other,
                BYTE match) {
  LxKeyMaskRowScalar(d, s, n, bytes, key, other, match);
}
void MultiplyAlphaRow(BYTE* p, const BYTE* m, std::size_t n) {
  LxMultiplyAlphaRowScalar(p, m, n);
}
void AdjustHlsRow(BYTE* p, std::size_t n, int bytes, int hueShift, int lightnessShift,
                  int saturationShift) {
  LxAdjustHlsRowScalar(p, n, bytes, hueShift, lightnessShift, saturationShift);
}
void BlurRow(BYTE* out, const BYTE* centre, std::uint32_t middle, const BYTE* const* a,
             const BYTE* const* b, const std::uint32_t* side, std::size_t taps, std::size_t n) {
  LxBlurRowScalar(out, centre, middle, a, b, side, taps, n);
}

#endif

} // namespace HWY_NAMESPACE
} // namespace lx_rows
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lx_rows {
HWY_EXPORT(BlendRow);
HWY_EXPORT(CopyRow);
HWY_EXPORT(FillRow);
HWY_EXPORT(PremultiplyRow);
HWY_EXPORT(KeyMaskRow);
HWY_EXPORT(MultiplyAlphaRow);
HWY_EXPORT(AdjustHlsRow);
HWY_EXPORT(BlurRow);
} // namespace lx_rows

void LxBlendRow(const LxBlendSpec& plan, BYTE* d, const BYTE* s, const BYTE* m, std::size_t n) {
  const bool masked = plan.weight == LxWeight::Mask || plan.weight == LxWeight::AlphaMask;
  if (!masked || plan.maskStep == 1) return HWY_DYNAMIC_DISPATCH(lx_rows::BlendRow)(plan, d, s, m, n);
  // A mask whose values lie apart (the blue bytes of 24 bpp): its values gathered a run at a
  // time, then blended as an 8-bpp mask.
  LxBlendSpec packed = plan;
  packed.maskStep = 1;
  constexpr std::size_t kRun = 1024;
  BYTE values[kRun];
  const auto step = static_cast<std::size_t>(plan.maskStep);
  const std::size_t db = static_cast<std::size_t>(plan.destinationBytes);
  const std::size_t sb = static_cast<std::size_t>(plan.sourceBytes);
  for (std::size_t i = 0; i < n; i += kRun) {
    const std::size_t count = std::min(kRun, n - i);
    for (std::size_t k = 0; k < count; ++k) values[k] = m[(i + k) * step];
    HWY_DYNAMIC_DISPATCH(lx_rows::BlendRow)(packed, d + db * i, sb ? s + sb * i : s, values, count);
  }
}
void LxCopyRow(LxCopyKind kind, BYTE* d, const BYTE* s, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(lx_rows::CopyRow)(kind, d, s, n);
}
void LxFillRow(BYTE* d, std::size_t n, int bytes, const BYTE pixel[4]) {
  HWY_DYNAMIC_DISPATCH(lx_rows::FillRow)(d, n, bytes, pixel);
}
void LxKeyMaskRow(BYTE* d, const BYTE* s, std::size_t n, int bytes, const BYTE key[4], BYTE other,
                  BYTE match) {
  HWY_DYNAMIC_DISPATCH(lx_rows::KeyMaskRow)(d, s, n, bytes, key, other, match);
}
void LxPremultiplyRow(BYTE* p, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(lx_rows::PremultiplyRow)(p, n);
}
void LxMultiplyAlphaRow(BYTE* p, const BYTE* m, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(lx_rows::MultiplyAlphaRow)(p, m, n);
}
void LxAdjustHlsRow(BYTE* p, std::size_t n, int bytes, int hueShift, int lightnessShift,
                    int saturationShift) {
  HWY_DYNAMIC_DISPATCH(lx_rows::AdjustHlsRow)
  (p, n, bytes, hueShift, lightnessShift, saturationShift);
}
void LxBlurRow(BYTE* out, const BYTE* centre, std::uint32_t middle, const BYTE* const* a,
               const BYTE* const* b, const std::uint32_t* side, std::size_t taps, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(lx_rows::BlurRow)(out, centre, middle, a, b, side, taps, n);
}
#endif
