#pragma once
// The row kernels of the fast area-averaging stretch (halftone_stretch.cpp), written once with
// Highway for every instruction set it targets and chosen at run time: weighted sums of source
// rows across their columns, the weighted mean of such sums down a target column, and the
// packing of channel planes into pixels. Inside the gdi room only.

#include "platform/base/types.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// The lengths n of the sums and means are multiples of this, and their buffers hold n entries,
// so that the kernels run whole vectors only: the most 32-bit lanes of a vector (AVX-512).
inline constexpr std::size_t kHalftoneBlock = 16;

// sums[c][i] = the sum over t < taps of weights[t * n + i] times channel c of
// pixels[columns[t * n + i]], for c < channels. With one channel a pixel is one value below
// 256; with 3 or 4 it is blue, green, red and alpha bytes from the low byte up. No sum reaches
// 2^32, and with narrow set none reaches 2^16. pixels has 2 * kHalftoneBlock entries past
// the highest column, which may be read.
void HalftoneColumnSums(const std::uint32_t* pixels, const std::int32_t* columns,
                        const std::uint32_t* weights, std::size_t taps, std::size_t n, int channels,
                        bool narrow, std::uint32_t* const* sums);

// The means of one target row, for each channel c < channels: out[c * n + i] = (s + t / 2) / t
// rounded down, where s is the sum over k < taps of weights[k] times rows[c * taps + k][i] and
// t = rowTotal * columnTotals[i]; inverses[i] is 1.0f / columnTotals[i]. Every column total is
// at least 1, s is at most 255 t and 256 t stays below 2^31.
void HalftoneRowAverage(const std::uint32_t* const* rows, const std::uint32_t* weights,
                        std::size_t taps, std::size_t channels, std::uint32_t rowTotal,
                        const std::int32_t* columnTotals, const float* inverses, std::size_t n,
                        BYTE* out);

// The same means where every total is 2^shift: out[c * n + i] = (s + 2^shift / 2) >> shift.
void HalftoneRowShift(const std::uint32_t* const* rows, const std::uint32_t* weights,
                      std::size_t taps, std::size_t channels, int shift, std::size_t n, BYTE* out);

// d[bytes * i + c] = planes[c][i] for c < bytes (3 or 4) and i < n.
void InterleaveRow(BYTE* d, const BYTE* const* planes, int bytes, std::size_t n);

// out[i] = the 3-byte pixel s[i] as blue | green << 8 | red << 16, for i < n.
void ExpandRow24(std::uint32_t* out, const BYTE* s, std::size_t n);

} // namespace platform
