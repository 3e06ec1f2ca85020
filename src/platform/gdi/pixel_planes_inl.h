// Helpers of the SIMD pixel kernels (Highway), shared by the raster kernels of the platform and
// of the graphics: the colour planes of interleaved 3- and 4-byte pixels in 16-bit lanes, and
// exact divisions by 255 and by an alpha, and the nearest entry of a grey ramp.
//
// Included once for every instruction set from inside a file compiled through
// hwy/foreach_target.h, after hwy/highway.h; like every such file it has no #pragma once but a
// guard that flips with HWY_TARGET_TOGGLE.
//
// A division by an alpha (source-over onto a pixel that is neither clear nor opaque) is done in
// single precision: the dividend and the divisor are exact there and the dividend is at most 255
// times the divisor, so the quotient is off by far less than the distance 1/255 from the next
// integer and truncates to the integer quotient.

#if defined(VANTOREL_PIXEL_PLANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VANTOREL_PIXEL_PLANES_INL_H_
#undef VANTOREL_PIXEL_PLANES_INL_H_
#else
#define VANTOREL_PIXEL_PLANES_INL_H_
#endif

#include <hwy/highway.h>

#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace pixel_planes {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR

// Bytes are split into 16-bit lanes by their place in a byte pair: the even bytes in one vector,
// the odd ones in another, each widened by a mask or a shift, and joined the same way. Every
// step of a blend works on each pixel alone, so their order within a step does not matter.
using D8 = hn::ScalableTag<uint8_t>;
using D16 = hn::Repartition<uint16_t, D8>;
using V8 = hn::Vec<D8>;
using V16 = hn::Vec<D16>;

struct Plane {
  V16 even, odd;
};

HWY_INLINE Plane Split(V8 v) {
  const D16 d16;
  const V16 w = hn::BitCast(d16, v);
  return {hn::And(w, hn::Set(d16, 0x00FF)), hn::ShiftRight<8>(w)};
}
// Every lane must hold a byte value.
HWY_INLINE V8 Join(const Plane& p) {
  return hn::BitCast(D8(), hn::Or(p.even, hn::ShiftLeft<8>(p.odd)));
}
HWY_INLINE Plane Splat(uint16_t v) {
  const V16 x = hn::Set(D16(), v);
  return {x, x};
}

HWY_INLINE V16 Div255(V16 x) {
  return hn::ShiftRight<7>(hn::MulHigh(x, hn::Set(D16(), 0x8081)));
}
HWY_INLINE Plane Div255(const Plane& x) {
  return {Div255(x.even), Div255(x.odd)};
}
HWY_INLINE Plane operator*(const Plane& a, const Plane& b) {
  return {hn::Mul(a.even, b.even), hn::Mul(a.odd, b.odd)};
}
HWY_INLINE Plane operator+(const Plane& a, const Plane& b) {
  return {hn::Add(a.even, b.even), hn::Add(a.odd, b.odd)};
}
HWY_INLINE Plane operator-(const Plane& a, const Plane& b) {
  return {hn::Sub(a.even, b.even), hn::Sub(a.odd, b.odd)};
}
// n / a per lane for n <= 255 a (see the top of the file); a must not be 0.
HWY_INLINE V16 DivideByAlpha(V16 n, V16 a) {
  const D16 d16;
  const hn::Half<D16> dh;
  const hn::Repartition<uint32_t, D16> du32;
  const hn::RebindToSigned<decltype(du32)> di32;
  const hn::Rebind<float, decltype(du32)> df;
  const auto quotient = [&](hn::Vec<decltype(dh)> nh, hn::Vec<decltype(dh)> ah) {
    const auto nf = hn::ConvertTo(df, hn::BitCast(di32, hn::PromoteTo(du32, nh)));
    const auto af = hn::ConvertTo(df, hn::BitCast(di32, hn::PromoteTo(du32, ah)));
    return hn::DemoteTo(dh, hn::ConvertTo(di32, hn::Div(nf, af)));
  };
  const auto lo = quotient(hn::LowerHalf(dh, n), hn::LowerHalf(dh, a));
  const auto hi = quotient(hn::UpperHalf(dh, n), hn::UpperHalf(dh, a));
  return hn::Combine(d16, hi, lo);
}

struct Colour {
  Plane b, g, r;
};

// The entry of a 256-entry grey ramp nearest to each colour: (r + g + b + 1) / 3, where
// x * 0xAAAB >> 17 is x / 3 for every 16-bit x.
HWY_INLINE V8 GreyRampEntry(const Colour& c) {
  const V16 third = hn::Set(D16(), 0xAAAB);
  const Plane sum = c.b + c.g + c.r + Splat(1);
  return Join({hn::ShiftRight<1>(hn::MulHigh(sum.even, third)),
               hn::ShiftRight<1>(hn::MulHigh(sum.odd, third))});
}

HWY_INLINE Colour LoadColour3(const uint8_t* HWY_RESTRICT p) {
  V8 b, g, r;
  hn::LoadInterleaved3(D8(), p, b, g, r);
  return {Split(b), Split(g), Split(r)};
}
HWY_INLINE Colour LoadColour4(const uint8_t* HWY_RESTRICT p, Plane& a) {
  V8 b, g, r, alpha;
  hn::LoadInterleaved4(D8(), p, b, g, r, alpha);
  a = Split(alpha);
  return {Split(b), Split(g), Split(r)};
}
// The colour of 3- or 4-byte pixels; the alpha of 4-byte ones goes to a (left as it is for 3).
template <int Bytes> HWY_INLINE Colour LoadColour(const uint8_t* HWY_RESTRICT p, Plane& a) {
  if constexpr (Bytes == 4) {
    return LoadColour4(p, a);
  } else {
    return LoadColour3(p);
  }
}
HWY_INLINE void StoreColour3(const Colour& c, uint8_t* HWY_RESTRICT p) {
  hn::StoreInterleaved3(Join(c.b), Join(c.g), Join(c.r), D8(), p);
}
HWY_INLINE void StoreColour4(const Colour& c, V8 a, uint8_t* HWY_RESTRICT p) {
  hn::StoreInterleaved4(Join(c.b), Join(c.g), Join(c.r), a, D8(), p);
}

// (s * k + d * rest) / 255 per channel.
HWY_INLINE Colour MixColour(const Colour& s, const Colour& d, const Plane& k, const Plane& rest) {
  return {Div255(s.b * k + d.b * rest), Div255(s.g * k + d.g * rest), Div255(s.r * k + d.r * rest)};
}

#endif

} // namespace HWY_NAMESPACE
} // namespace pixel_planes
HWY_AFTER_NAMESPACE();

#endif
