// The SIMD form of the alpha composition rows (alpha_blend_rows_p.h), written once with Highway
// for every instruction set it targets. Every division by 255 rounds, as (x + 127) / 255 does.

#include "platform/gdi/simd_targets.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this same file again for each instruction set, so the path must keep
// naming this file if it is moved.
#define HWY_TARGET_INCLUDE "platform/gdi/alpha_blend_rows.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/gdi/alpha_blend_rows_p.h"
#include "platform/gdi/pixel_planes_inl.h"

HWY_BEFORE_NAMESPACE();
namespace platform {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR

using namespace pixel_planes::HWY_NAMESPACE;

// Lanes are 16 bits wide, so x may be at most 65408. The largest sum passed in is 255 * 255 =
// 65025, which leaves room for the 127.
HWY_INLINE Plane Round255(const Plane& x) {
  return Div255(x + Splat(127));
}
// A premultiplied source scaled by the constant alpha k (kk in every lane), unless it is 255.
HWY_INLINE void ScaleByConstant(unsigned k, const Plane& kk, Colour& src, Plane& sa) {
  // Only a shortcut: (s * 255 + 127) / 255 gives s back, so scaling by 255 would change nothing.
  if (k == 255) return;
  src = {Round255(src.b * kk), Round255(src.g * kk), Round255(src.r * kk)};
  sa = Round255(sa * kk);
}
// Needed where a source colour exceeds its alpha: colour 200 with alpha 100 over 255 gives 200 +
// 155 = 355, which would wrap when narrowed to a byte.
HWY_INLINE Plane AtMost255(const Plane& x) {
  const V16 top = hn::Set(D16(), 255);
  return {hn::Min(x.even, top), hn::Min(x.odd, top)};
}

// DB and SB are the destination and source bytes per pixel, fixed at compile time so that the loop
// has no format branches. The two rows must not overlap, as HWY_RESTRICT promises the compiler.
template <int DB, int SB, bool PerPixel>
void BlendRowT(const AlphaBlendRowSpec& plan, BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT s,
               std::size_t n) {
  const D8 d8;
  const std::size_t lanes = hn::Lanes(d8);
  const unsigned k = plan.constantAlpha & 0xFFu;
  // The two weights add up to 255, so src * kk + dst * rest stays within 65025 and fits a 16-bit
  // lane.
  const Plane kk = Splat(static_cast<uint16_t>(k)), rest = Splat(static_cast<uint16_t>(255 - k));
  std::size_t i = 0;
  // Runs only while a whole vector of pixels is left, so no load or store passes the end of a row.
  for (; i + lanes <= n; i += lanes) {
    Plane sa = Splat(0), da = Splat(0);
    Colour src = LoadColour<SB>(s + SB * i, sa);
    const Colour dst = LoadColour<DB>(d + DB * i, da);
    Colour out;
    Plane alpha;
    if constexpr (PerPixel) {
      ScaleByConstant(k, kk, src, sa);
      // Uses the alpha after scaling by k. With k = 128 an opaque source has alpha 128, and the
      // target keeps 127 of 255 parts.
      const Plane keep = Splat(255) - sa;
      out = {AtMost255(src.b + Round255(dst.b * keep)), AtMost255(src.g + Round255(dst.g * keep)),
             AtMost255(src.r + Round255(dst.r * keep))};
      alpha = AtMost255(sa + Round255(da * keep));
    } else {
      // Both products are added before the one rounding. With s = 1, d = 2 and k = 128, 128 + 254
      // = 382 rounds to 1, while rounding each product first would give 2.
      out = {Round255(src.b * kk + dst.b * rest), Round255(src.g * kk + dst.g * rest),
             Round255(src.r * kk + dst.r * rest)};
      alpha = Round255(sa * kk + da * rest);
    }
    if constexpr (DB == 4)
      StoreColour4(out, Join(alpha), d + 4 * i);
    else
      StoreColour3(out, d + 3 * i);
  }
  // The last n - i pixels, or the whole row when n is below one vector, take the scalar form. Both
  // forms must therefore round alike, or a seam would show near the end of the row.
  AlphaBlendRowScalar(plan, d + DB * i, s + SB * i, n - i);
}

// Turns the plan's run-time alpha flag into a template argument, once per row.
template <int DB, int SB>
void BlendRowByAlpha(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s, std::size_t n) {
  if (plan.perPixel) return BlendRowT<DB, SB, true>(plan, d, s, n);
  BlendRowT<DB, SB, false>(plan, d, s, n);
}

// The grey ramp: the three colours of a target pixel are its byte, so the target's share is
// worked out once for all three.
template <bool PerPixel>
void BlendGreyRowT(const AlphaBlendRowSpec& plan, BYTE* HWY_RESTRICT d,
                   const BYTE* HWY_RESTRICT s, std::size_t n) {
  const D8 d8;
  const std::size_t lanes = hn::Lanes(d8);
  const unsigned k = plan.constantAlpha & 0xFFu;
  const Plane kk = Splat(static_cast<uint16_t>(k)), rest = Splat(static_cast<uint16_t>(255 - k));
  std::size_t i = 0;
  for (; i + lanes <= n; i += lanes) {
    Plane sa = Splat(0);
    Colour src = LoadColour4(s + 4 * i, sa);
    const Plane dst = Split(hn::LoadU(d8, d + i));
    Colour out;
    if constexpr (PerPixel) {
      ScaleByConstant(k, kk, src, sa);
      const Plane kept = Round255(dst * (Splat(255) - sa));
      out = {AtMost255(src.b + kept), AtMost255(src.g + kept), AtMost255(src.r + kept)};
    } else {
      // Left unrounded here, unlike the per-pixel branch, because this rule rounds the sum of both
      // shares once.
      const Plane kept = dst * rest;
      out = {Round255(src.b * kk + kept), Round255(src.g * kk + kept),
             Round255(src.r * kk + kept)};
    }
    hn::StoreU(GreyRampEntry(out), d8, d + i);
  }
  AlphaBlendGreyRowScalar(plan, d + i, s + 4 * i, n - i);
}

void AlphaBlendGreyRowSimd(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s,
                           std::size_t n) {
  if (plan.perPixel) return BlendGreyRowT<true>(plan, d, s, n);
  BlendGreyRowT<false>(plan, d, s, n);
}

void AlphaBlendRowSimd(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s, std::size_t n) {
  // Any byte count other than 3 is taken as 4, so callers must pass only these two.
  if (plan.destinationBytes == 3) {
    if (plan.sourceBytes == 3) return BlendRowByAlpha<3, 3>(plan, d, s, n);
    return BlendRowByAlpha<3, 4>(plan, d, s, n);
  }
  if (plan.sourceBytes == 3) return BlendRowByAlpha<4, 3>(plan, d, s, n);
  BlendRowByAlpha<4, 4>(plan, d, s, n);
}

#else

// The HWY_SCALAR target has no vector planes here, so the same names forward to the scalar rows
// and the dispatch tables below find a function for it too.
void AlphaBlendRowSimd(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s, std::size_t n) {
  AlphaBlendRowScalar(plan, d, s, n);
}

void AlphaBlendGreyRowSimd(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s,
                           std::size_t n) {
  AlphaBlendGreyRowScalar(plan, d, s, n);
}

#endif

} // namespace HWY_NAMESPACE
} // namespace platform
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform {
// Builds the table of per-target functions that HWY_DYNAMIC_DISPATCH picks from by the running
// CPU. It stands under HWY_ONCE, as the tables and public functions must be defined in one pass
// only.
HWY_EXPORT(AlphaBlendRowSimd);
HWY_EXPORT(AlphaBlendGreyRowSimd);

void AlphaBlendRow(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(AlphaBlendRowSimd)(plan, d, s, n);
}

void AlphaBlendGreyRow(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(AlphaBlendGreyRowSimd)(plan, d, s, n);
}
} // namespace platform
#endif
