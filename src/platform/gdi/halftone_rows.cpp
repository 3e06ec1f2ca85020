// The row kernels of the fast area-averaging stretch (halftone_rows_p.h). The quotient of each
// mean comes from a float estimate that is off by at most one, which the exact remainder then
// corrects: the result is the integer quotient itself.

#include "platform/gdi/simd_targets.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes this file again for the SIMD targets, so the code down to
// HWY_AFTER_NAMESPACE is compiled once per target, in a namespace of its own. The path must stay
// that of this file.
#define HWY_TARGET_INCLUDE "platform/gdi/halftone_rows.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/gdi/halftone_rows_p.h"

HWY_BEFORE_NAMESPACE();
namespace platform {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// ExpandRow24Simd sizes its table arrays by kHalftoneBlock and fills one entry per lane.
static_assert(HWY_LANES(uint32_t) <= kHalftoneBlock, "a vector holds more lanes than a block");

// The pixels that the columns of one vector read, from two vectors of the row starting at the
// lowest of them when they lie that close together (as in any enlargement and a shrinking up to
// about half), else one by one.
template <class D> class ColumnReader {
public:
  ColumnReader(D du, const uint32_t* pixels, const int32_t* columns, std::size_t taps,
               std::size_t n, std::size_t i)
      : du_(du), columns_(columns + i), n_(n) {
    const hn::RebindToSigned<D> di;
    const std::size_t lanes = hn::Lanes(du);
    // columns holds the taps as successive runs of n, so tap t of this vector starts t * n further
    // on. The range is taken over all taps, because one pair of vectors has to serve them.
    auto low = hn::LoadU(di, columns_), high = low;
    for (std::size_t t = 1; t < taps; ++t) {
      const auto c = hn::LoadU(di, columns_ + t * n);
      low = hn::Min(low, c);
      high = hn::Max(high, c);
    }
    base_ = hn::GetLane(hn::MinOfLanes(di, low));
    // With 8 lanes and base_ 100, columns up to 115 count as near.
    near_ = hn::GetLane(hn::MaxOfLanes(di, high)) - base_ < static_cast<int32_t>(2 * lanes);
    pixels_ = pixels;
    if (near_) {
      // Both vectors are read whole, so the row must be readable for 2 * lanes pixels from base_,
      // even when the highest column needed lies lower.
      first_ = hn::LoadU(du, pixels + base_);
      second_ = hn::LoadU(du, pixels + base_ + lanes);
    }
  }

  hn::Vec<D> Tap(std::size_t t) const {
    const hn::RebindToSigned<D> di;
    const auto column = hn::LoadU(di, columns_ + t * n_);
    if (!near_) return hn::GatherIndex(du_, pixels_, column);
    const auto lanes = static_cast<int32_t>(hn::Lanes(du_));
    const auto offset = hn::Sub(column, hn::Set(di, base_));
    // lanes is a power of two, so the mask gives the position within either vector: with 8 lanes,
    // offset 11 becomes index 3, and the comparison below picks second_ for it.
    const auto index = hn::IndicesFromVec(du_, hn::And(offset, hn::Set(di, lanes - 1)));
    return hn::IfThenElse(hn::RebindMask(du_, hn::Lt(offset, hn::Set(di, lanes))),
                          hn::TableLookupLanes(first_, index),
                          hn::TableLookupLanes(second_, index));
  }

private:
  D du_;
  const int32_t* columns_;
  std::size_t n_;
  const uint32_t* pixels_ = nullptr;
  int32_t base_ = 0;
  bool near_ = false;
  // Set only when near_ is true; otherwise Tap returns before reading them.
  hn::Vec<D> first_, second_;
};

// With Pairs, two channels share a lane, one in each 16-bit half: every sum is below 2^16.
template <int Channels, bool Pairs>
void ColumnSums(const uint32_t* HWY_RESTRICT pixels, const int32_t* HWY_RESTRICT columns,
                const uint32_t* HWY_RESTRICT weights, std::size_t taps, std::size_t n,
                uint32_t* const* HWY_RESTRICT sums) {
  const hn::ScalableTag<uint32_t> du;
  const std::size_t lanes = hn::Lanes(du);
  const auto low = hn::Set(du, 0xFFu), halves = hn::Set(du, 0x00FF00FFu),
             half = hn::Set(du, 0xFFFFu);
  // There is no scalar tail, so n is expected to be a multiple of lanes; otherwise the last vector
  // would run on into the next tap.
  for (std::size_t i = 0; i < n; i += lanes) {
    const ColumnReader<decltype(du)> reader(du, pixels, columns, taps, n, i);
    hn::Vec<decltype(du)> acc[Channels];
    for (int c = 0; c < Channels; ++c) acc[c] = hn::Zero(du);
    for (std::size_t t = 0; t < taps; ++t) {
      const auto pixel = reader.Tap(t);
      const auto w = hn::LoadU(du, weights + t * n + i);
      if constexpr (Channels == 1) {
        acc[0] = hn::Add(acc[0], hn::Mul(w, pixel));
      } else if constexpr (Pairs) {
        // One multiplication weights two channels. Nothing carries from the lower half into the
        // upper while the sum stays below 2^16: weights adding up to 256 give at most 255 * 256 =
        // 65280.
        acc[0] = hn::Add(acc[0], hn::Mul(w, hn::And(pixel, halves)));
        acc[1] = hn::Add(acc[1], hn::Mul(w, hn::And(hn::ShiftRight<8>(pixel), halves)));
      } else {
        acc[0] = hn::Add(acc[0], hn::Mul(w, hn::And(pixel, low)));
        acc[1] = hn::Add(acc[1], hn::Mul(w, hn::And(hn::ShiftRight<8>(pixel), low)));
        acc[2] = hn::Add(acc[2], hn::Mul(w, hn::And(hn::ShiftRight<16>(pixel), low)));
        if constexpr (Channels == 4)
          acc[3] = hn::Add(acc[3], hn::Mul(w, hn::ShiftRight<24>(pixel)));
      }
    }
    if constexpr (Channels > 1 && Pairs) {
      // acc[0] holds blue and red, acc[1] green and alpha.
      hn::StoreU(hn::And(acc[0], half), du, sums[0] + i);
      hn::StoreU(hn::And(acc[1], half), du, sums[1] + i);
      hn::StoreU(hn::ShiftRight<16>(acc[0]), du, sums[2] + i);
      if constexpr (Channels == 4) hn::StoreU(hn::ShiftRight<16>(acc[1]), du, sums[3] + i);
    } else {
      for (int c = 0; c < Channels; ++c) hn::StoreU(acc[c], du, sums[c] + i);
    }
  }
}

// Turns the channel count and narrow into template arguments, which keeps those branches out of
// the inner loops. narrow may be set only when the weights of a column add up to at most 257, as
// 255 * 257 = 65535 is the most a 16-bit half holds. One channel ignores it, and a count other
// than 1 or 3 is taken as 4.
void HalftoneColumnSumsSimd(const uint32_t* pixels, const int32_t* columns, const uint32_t* weights,
                            std::size_t taps, std::size_t n, int channels, bool narrow,
                            uint32_t* const* sums) {
  if (channels == 1)
    ColumnSums<1, false>(pixels, columns, weights, taps, n, sums);
  else if (channels == 3)
    narrow ? ColumnSums<3, true>(pixels, columns, weights, taps, n, sums)
           : ColumnSums<3, false>(pixels, columns, weights, taps, n, sums);
  else
    narrow ? ColumnSums<4, true>(pixels, columns, weights, taps, n, sums)
           : ColumnSums<4, false>(pixels, columns, weights, taps, n, sums);
}

// Weighted sum over the rows of one channel, for the lanes from i on. The values are handled as
// signed, so the result must stay below 2^31.
template <class D>
HWY_INLINE hn::Vec<D> RowSum(D di, const uint32_t* const* rows, const uint32_t* weights,
                             std::size_t taps, std::size_t i) {
  auto sum = hn::Zero(di);
  for (std::size_t k = 0; k < taps; ++k)
    sum = hn::Add(sum, hn::Mul(hn::Set(di, static_cast<int32_t>(weights[k])),
                               hn::LoadU(di, reinterpret_cast<const int32_t*>(rows[k]) + i)));
  return sum;
}

void HalftoneRowShiftSimd(const uint32_t* const* rows, const uint32_t* weights, std::size_t taps,
                          std::size_t channels, int shift, std::size_t n, BYTE* out) {
  const hn::ScalableTag<int32_t> di;
  const hn::Rebind<uint8_t, decltype(di)> d8;
  const std::size_t lanes = hn::Lanes(di);
  // Half the divisor, for rounding to nearest; shifting up and then down gives 0 for shift 0. With
  // shift 4, half is 8 and a sum of 40 becomes 48 >> 4 = 3.
  const auto half = hn::Set(di, (1 << shift) >> 1);
  // n has to be a multiple of lanes: the channels lie end to end in out, and a vector running past
  // n would overwrite the start of the next channel, written earlier.
  for (std::size_t i = 0; i < n; i += lanes)
    for (std::size_t c = 0; c < channels; ++c) {
      const auto sum = RowSum(di, rows + c * taps, weights, taps, i);
      hn::StoreU(hn::DemoteTo(d8, hn::ShiftRightSame(hn::Add(sum, half), shift)), d8,
                 out + c * n + i);
    }
}

void HalftoneRowAverageSimd(const uint32_t* const* rows, const uint32_t* weights, std::size_t taps,
                            std::size_t channels, uint32_t rowTotal, const int32_t* columnTotals,
                            const float* inverses, std::size_t n, BYTE* out) {
  const hn::ScalableTag<int32_t> di;
  const hn::Rebind<float, decltype(di)> df;
  const hn::Rebind<uint8_t, decltype(di)> d8;
  const std::size_t lanes = hn::Lanes(di);
  const auto rowT = hn::Set(di, static_cast<int32_t>(rowTotal));
  const auto rowInverse = hn::Set(df, 1.0f / static_cast<float>(rowTotal));
  const auto zero = hn::Zero(di), one = hn::Set(di, 1);
  for (std::size_t i = 0; i < n; i += lanes) {
    // The divisor is the row total times the column total; the numerator adds half of it, and both
    // must fit in a signed 32-bit lane.
    const auto total = hn::Mul(rowT, hn::LoadU(di, columnTotals + i));
    // half makes the division round to nearest; highest is the largest remainder a correct
    // quotient can leave.
    const auto half = hn::ShiftRight<1>(total), highest = hn::Sub(total, one);
    // inverses has to hold 1 / columnTotals, so that multiplying stands in for the division.
    const auto inverse = hn::Mul(hn::LoadU(df, inverses + i), rowInverse);
    for (std::size_t c = 0; c < channels; ++c) {
      const auto numerator = hn::Add(RowSum(di, rows + c * taps, weights, taps, i), half);
      // The estimate is within 1e-4 of the true quotient (at most 256), so its integer part is
      // the quotient or one away from it.
      auto q = hn::ConvertTo(di, hn::Mul(hn::ConvertTo(df, numerator), inverse));
      const auto rest = hn::Sub(numerator, hn::Mul(q, total));
      // A true mask is -1 in its lane, so adding it lowers q and subtracting it raises q. With
      // total 10 and numerator 29, an estimate of 3 leaves -1 and drops to 2; an estimate of 1
      // leaves 19, above 9, and rises to 2.
      q = hn::Add(q, hn::VecFromMask(di, hn::Lt(rest, zero)));
      q = hn::Sub(q, hn::VecFromMask(di, hn::Gt(rest, highest)));
      hn::StoreU(hn::DemoteTo(d8, q), d8, out + c * n + i);
    }
  }
}

void InterleaveRowSimd(BYTE* HWY_RESTRICT d, const BYTE* const* planes, int bytes, std::size_t n) {
  const hn::ScalableTag<uint8_t> d8;
  const std::size_t lanes = hn::Lanes(d8);
  std::size_t i = 0;
  // Only full vectors are handled here, so nothing is read or written past n; the remaining pixels
  // follow one by one.
  for (; i + lanes <= n; i += lanes) {
    const auto b = hn::LoadU(d8, planes[0] + i), g = hn::LoadU(d8, planes[1] + i),
               r = hn::LoadU(d8, planes[2] + i);
    if (bytes == 4)
      hn::StoreInterleaved4(b, g, r, hn::LoadU(d8, planes[3] + i), d8, d + 4 * i);
    else
      hn::StoreInterleaved3(b, g, r, d8, d + 3 * i);
  }
  for (; i < n; ++i)
    for (int c = 0; c < bytes; ++c) d[static_cast<std::size_t>(bytes) * i + c] = planes[c][i];
}

void ExpandRow24Simd(uint32_t* HWY_RESTRICT out, const BYTE* HWY_RESTRICT s, std::size_t n) {
  std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
  // Each 16-byte block of the result takes the 12 bytes of its four pixels: first the dwords that
  // hold them move into the block, then the bytes into place with a zero byte after each pixel.
  const hn::ScalableTag<uint32_t> du;
  const hn::Repartition<uint8_t, decltype(du)> d8;
  const std::size_t lanes = hn::Lanes(du);
  alignas(64) int32_t dwords[kHalftoneBlock];
  alignas(64) uint8_t bytes[4 * kHalftoneBlock];
  for (std::size_t j = 0; j < lanes; ++j) {
    // The second block (j = 4 to 7) gets dwords 3, 4, 5 and 3 again; the fourth is a filler, since
    // 12 bytes take up only three dwords.
    dwords[j] = static_cast<int32_t>(3 * (j / 4) + (j % 4 < 3 ? j % 4 : 0));
    for (std::size_t b = 0; b < 4; ++b) {
      const std::size_t k = j % 4;
      // Pixel 1 of a block takes bytes 3, 4 and 5. An index with its top bit set, as 0x80 has,
      // makes TableLookupBytesOr0 yield zero.
      bytes[4 * j + b] = static_cast<uint8_t>(b < 3 ? 3 * k + b : 0x80);
    }
  }
  const auto moves = hn::SetTableIndices(du, dwords);
  const auto places = hn::LoadU(d8, bytes);
  // A load takes 4 * lanes bytes though only 3 * lanes are used, so the loop stops before one
  // would pass the end of s. With 4 lanes and n = 8, the second load would need 12 + 16 = 28 of 24
  // bytes, and the last four pixels go to the loop below.
  for (; 3 * i + 4 * lanes <= 3 * n; i += lanes) {
    const auto v = hn::BitCast(du, hn::LoadU(d8, s + 3 * i));
    // The byte lookup stays within 16-byte blocks, so the dwords have to cross blocks first.
    const auto pixels =
        hn::TableLookupBytesOr0(hn::BitCast(d8, hn::TableLookupLanes(v, moves)), places);
    hn::StoreU(hn::BitCast(du, pixels), du, out + i);
  }
#endif
  // Takes the leftover pixels, or the whole row on the scalar target, whose single lane is too
  // small for a 16-byte block.
  for (; i < n; ++i)
    out[i] = s[3 * i] | (static_cast<uint32_t>(s[3 * i + 1]) << 8) |
             (static_cast<uint32_t>(s[3 * i + 2]) << 16);
}

} // namespace HWY_NAMESPACE
} // namespace platform
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform {
// HWY_EXPORT builds the table of per-target versions from which HWY_DYNAMIC_DISPATCH picks by the
// CPU at run time. It stands under HWY_ONCE because the table and the wrappers may be defined only
// once.
HWY_EXPORT(HalftoneColumnSumsSimd);
HWY_EXPORT(HalftoneRowAverageSimd);
HWY_EXPORT(HalftoneRowShiftSimd);
HWY_EXPORT(InterleaveRowSimd);
HWY_EXPORT(ExpandRow24Simd);

void HalftoneColumnSums(const std::uint32_t* pixels, const std::int32_t* columns,
                        const std::uint32_t* weights, std::size_t taps, std::size_t n, int channels,
                        bool narrow, std::uint32_t* const* sums) {
  HWY_DYNAMIC_DISPATCH(HalftoneColumnSumsSimd)
  (pixels, columns, weights, taps, n, channels, narrow, sums);
}

void HalftoneRowAverage(const std::uint32_t* const* rows, const std::uint32_t* weights,
                        std::size_t taps, std::size_t channels, std::uint32_t rowTotal,
                        const std::int32_t* columnTotals, const float* inverses, std::size_t n,
                        BYTE* out) {
  HWY_DYNAMIC_DISPATCH(HalftoneRowAverageSimd)
  (rows, weights, taps, channels, rowTotal, columnTotals, inverses, n, out);
}

void HalftoneRowShift(const std::uint32_t* const* rows, const std::uint32_t* weights,
                      std::size_t taps, std::size_t channels, int shift, std::size_t n, BYTE* out) {
  HWY_DYNAMIC_DISPATCH(HalftoneRowShiftSimd)(rows, weights, taps, channels, shift, n, out);
}

void InterleaveRow(BYTE* d, const BYTE* const* planes, int bytes, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(InterleaveRowSimd)(d, planes, bytes, n);
}

void ExpandRow24(std::uint32_t* out, const BYTE* s, std::size_t n) {
  HWY_DYNAMIC_DISPATCH(ExpandRow24Simd)(out, s, n);
}
} // namespace platform
#endif
