// The SIMD form of the rows between bitmap depths and BGRA dwords (format_rows_p.h), written once
// with Highway for every instruction set it targets. The pixels past the last whole vector go
// through the plain form.

#include "platform/gdi/simd_targets.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this file again for each instruction set, with HWY_TARGET and
// HWY_NAMESPACE changed each time, so the code up to HWY_ONCE is compiled once per target.
#define HWY_TARGET_INCLUDE "platform/gdi/format_rows.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/gdi/format_rows_p.h"
#include "platform/gdi/pixel_planes_inl.h"

#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace platform {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Turns n source pixels into BGRA dwords, whole vectors first and the rest by ExpandRowScalar. The
// memory areas must not overlap. A depth without a branch here, such as 32, leaves i at 0, so the
// plain form does the whole row, as it does on the HWY_SCALAR target.
void ExpandRowSimd(BYTE* HWY_RESTRICT out, const BYTE* HWY_RESTRICT s, std::size_t n,
                   int bitsPerPixel, const DWORD* HWY_RESTRICT table) {
  std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
  const hn::ScalableTag<uint32_t> d32;
  const hn::RebindToSigned<decltype(d32)> di32;
  auto* wide = reinterpret_cast<uint32_t*>(out);
  if (bitsPerPixel == 24) {
    const hn::ScalableTag<uint8_t> d8;
    const std::size_t lanes = hn::Lanes(d8);
    // The test counts pixels, so a full vector never reaches past the row: with 16 lanes, one pass
    // reads 48 bytes and writes 64, with alpha 0.
    for (; i + lanes <= n; i += lanes) {
      hn::Vec<decltype(d8)> b, g, r;
      hn::LoadInterleaved3(d8, s + 3 * i, b, g, r);
      hn::StoreInterleaved4(b, g, r, hn::Zero(d8), d8, out + 4 * i);
    }
  } else if (bitsPerPixel == 16) {
    const hn::Rebind<uint16_t, decltype(d32)> d16;
    const std::size_t lanes = hn::Lanes(d32);
    const auto five = hn::Set(d32, 31);
    // Widens 5 bits to 8 by repeating the top bits below: 31 becomes 248 | 7 = 255 and 16 becomes
    // 128 | 4 = 132, so the brightest value stays the brightest.
    const auto expand = [](hn::Vec<decltype(d32)> c) {
      return hn::Or(hn::ShiftLeft<3>(c), hn::ShiftRight<2>(c));
    };
    for (; i + lanes <= n; i += lanes) {
      const auto v =
          hn::PromoteTo(d32, hn::LoadU(d16, reinterpret_cast<const uint16_t*>(s + 2 * i)));
      const auto b = expand(hn::And(v, five));
      const auto g = expand(hn::And(hn::ShiftRight<5>(v), five));
      const auto r = expand(hn::And(hn::ShiftRight<10>(v), five));
      hn::StoreU(hn::Or(b, hn::Or(hn::ShiftLeft<8>(g), hn::ShiftLeft<16>(r))), d32, wide + i);
    }
  } else if (bitsPerPixel == 8) {
    const hn::Rebind<uint8_t, decltype(d32)> du8;
    const std::size_t lanes = hn::Lanes(d32);
    for (; i + lanes <= n; i += lanes) {
      // Each index byte picks a dword from the table, so the table needs an entry for every value
      // found in the row, up to 256 of them.
      const auto index = hn::BitCast(di32, hn::PromoteTo(d32, hn::LoadU(du8, s + i)));
      hn::StoreU(hn::GatherIndex(d32, table, index), d32, wide + i);
    }
  }
#endif
  // i counts pixels, not bytes: at 24 bpp the source moves on by 3 * i while the output moves on
  // by 4 * i.
  ExpandRowScalar(out + 4 * i, s + static_cast<std::size_t>(bitsPerPixel / 8) * i, n - i,
                  bitsPerPixel, table);
}

void NarrowRowSimd(BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT in, std::size_t n,
                   int bitsPerPixel) {
  std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
  const hn::ScalableTag<uint8_t> d8;
  if (bitsPerPixel == 24) {
    const std::size_t lanes = hn::Lanes(d8);
    for (; i + lanes <= n; i += lanes) {
      hn::Vec<decltype(d8)> b, g, r, a;
      hn::LoadInterleaved4(d8, in + 4 * i, b, g, r, a);
      hn::StoreInterleaved3(b, g, r, d8, d + 3 * i);
    }
  } else if (bitsPerPixel == 8) {
    using namespace pixel_planes::HWY_NAMESPACE;
    // Right only for a target whose table is the grey ramp; ConvertedRows sends other tables to
    // NearestEntryRow.
    const std::size_t lanes = hn::Lanes(d8);
    for (; i + lanes <= n; i += lanes) {
      Plane alpha;
      hn::StoreU(GreyRampEntry(LoadColour4(in + 4 * i, alpha)), d8, d + i);
    }
  } else if (bitsPerPixel == 16) {
    const hn::ScalableTag<uint32_t> d32;
    const hn::RebindToSigned<decltype(d32)> di32;
    const hn::Rebind<uint16_t, decltype(d32)> d16;
    const std::size_t lanes = hn::Lanes(d32);
    const auto five = hn::Set(d32, 31);
    const auto* wide = reinterpret_cast<const uint32_t*>(in);
    for (; i + lanes <= n; i += lanes) {
      const auto v = hn::LoadU(d32, wide + i);
      // Keeps the top five bits of each channel: blue is bits 3 to 7 of the dword, green 11 to 15,
      // red 19 to 23. A blue of 132 gives 16, which ExpandRow turns back into 132.
      const auto b = hn::And(hn::ShiftRight<3>(v), five);
      const auto g = hn::And(hn::ShiftRight<11>(v), five);
      const auto r = hn::And(hn::ShiftRight<19>(v), five);
      const auto w = hn::Or(b, hn::Or(hn::ShiftLeft<5>(g), hn::ShiftLeft<10>(r)));
      // The word is at most 0x7FFF, so the saturating demotion leaves it as it is.
      hn::StoreU(hn::DemoteTo(d16, hn::BitCast(di32, w)), d16,
                 reinterpret_cast<uint16_t*>(d + 2 * i));
    }
  }
#endif
  NarrowRowScalar(d + static_cast<std::size_t>(bitsPerPixel / 8) * i, in + 4 * i, n - i,
                  bitsPerPixel);
}

// Sixteen or so pixels at once against each entry in turn, in single precision: every difference,
// square and sum is an integer below 2^24 and so exact, and an entry replaces the one found only
// when strictly nearer, which keeps the first of equally near entries.
void NearestEntryRowSimd(BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT in, std::size_t n,
                         const RGBQUAD* HWY_RESTRICT colors, std::size_t count) {
  std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
  const hn::ScalableTag<float> df;
  const hn::RebindToSigned<decltype(df)> di;
  const hn::RebindToUnsigned<decltype(df)> du;
  const hn::Rebind<uint8_t, decltype(di)> d8;
  const std::size_t lanes = hn::Lanes(df);
  // Room for 256 entries, so count must not exceed that; HasRowForm turns larger tables away.
  HWY_ALIGN float blue[256], green[256], red[256];
  for (std::size_t e = 0; e < count; ++e) {
    blue[e] = colors[e].rgbBlue;
    green[e] = colors[e].rgbGreen;
    red[e] = colors[e].rgbRed;
  }
  const auto byte = hn::Set(du, 0xFF);
  const auto* wide = reinterpret_cast<const uint32_t*>(in);
  for (; i + lanes <= n; i += lanes) {
    const auto v = hn::LoadU(du, wide + i);
    const auto channel = [&](auto shifted) {
      return hn::ConvertTo(df, hn::BitCast(di, hn::And(shifted, byte)));
    };
    const auto b = channel(v), g = channel(hn::ShiftRight<8>(v)),
               r = channel(hn::ShiftRight<16>(v));
    // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so entry 0 wins the
    // first round.
    auto best = hn::Set(df, static_cast<float>(1 << 30));
    auto entry = hn::Zero(df);
    for (std::size_t e = 0; e < count; ++e) {
      const auto db = hn::Sub(b, hn::Set(df, blue[e]));
      const auto dg = hn::Sub(g, hn::Set(df, green[e]));
      const auto dr = hn::Sub(r, hn::Set(df, red[e]));
      // Squared distance: channels that differ by 3, 4 and 0 give 9 + 16 + 0 = 25.
      const auto distance = hn::MulAdd(dr, dr, hn::MulAdd(dg, dg, hn::Mul(db, db)));
      const auto nearer = hn::Lt(distance, best);
      best = hn::Min(distance, best);
      // The index is held as a float to match the mask of the float comparison; values up to 255
      // are exact.
      entry = hn::IfThenElse(nearer, hn::Set(df, static_cast<float>(e)), entry);
    }
    hn::StoreU(hn::DemoteTo(d8, hn::ConvertTo(di, entry)), d8, d + i);
  }
#endif
  NearestEntryRowScalar(d + i, in + 4 * i, n - i, colors, count);
}

} // namespace HWY_NAMESPACE
} // namespace platform
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform {
// HWY_ONCE holds in one pass only, so the dispatch tables and the public functions are defined
// once.
HWY_EXPORT(ExpandRowSimd);
HWY_EXPORT(NarrowRowSimd);
HWY_EXPORT(NearestEntryRowSimd);

void ExpandRow(BYTE* out, const BYTE* s, std::size_t n, int bitsPerPixel, const DWORD* table) {
  // Picks, at run time, the form for the best compiled instruction set that the CPU supports.
  HWY_DYNAMIC_DISPATCH(ExpandRowSimd)(out, s, n, bitsPerPixel, table);
}

void NarrowRow(BYTE* d, const BYTE* in, std::size_t n, int bitsPerPixel) {
  HWY_DYNAMIC_DISPATCH(NarrowRowSimd)(d, in, n, bitsPerPixel);
}

void NearestEntryRow(BYTE* d, const BYTE* in, std::size_t n, const RGBQUAD* colors,
                     std::size_t count) {
  HWY_DYNAMIC_DISPATCH(NearestEntryRowSimd)(d, in, n, colors, count);
}
} // namespace platform
#endif
