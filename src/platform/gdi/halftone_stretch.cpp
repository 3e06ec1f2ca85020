// The fast form of the area-averaging stretch (halftone_stretch_p.h). The weight of a source
// pixel under a target pixel is the product of its column's and its row's weight, so the mean is
// taken in two passes: each source row that some target row reads is summed across its columns
// once, into one plane per channel, and each target row is the weighted sum of those row sums.
//
// The sums stay exact in 32 bits. Along an axis of target size n and source size sn, a target
// pixel spans sn units and a source pixel n; a weight is the overlap of two such spans, so it
// lies in [1, min(n, sn)] and the weights of one target pixel add up to at most sn (less where
// the source bitmap cuts the span). Every tap edge falls on a multiple of n or of sn, so every
// weight is a multiple of g = gcd(n, sn), and the weights are divided by it: a reduced total is
// at most sn / g (2 for a halving, 1 for a whole enlargement). That scales the sum and the total
// of each pixel by one factor G, and (G s + G t / 2) / (G t) rounds down to the same integer as
// (s + t / 2) / t. Where the product of both axes' largest reduced totals is 2^23 or more, 256
// times a total could pass 2^31 and the plain form draws the block.

#include "platform/gdi/halftone_rows_p.h"
#include "platform/gdi/halftone_stretch_p.h"
#include "platform/gdi/pixel_writer_p.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace platform {
namespace {

constexpr std::int64_t kTotalLimit = std::int64_t{1} << 23;

std::size_t Padded(std::size_t n) {
  return (n + kHalftoneBlock - 1) / kHalftoneBlock * kHalftoneBlock;
}

// The taps of the target pixels along one axis that have any, laid out tap by tap: entry
// t * stride + k belongs to the k-th of them. A pixel with fewer taps than the most reads its
// first source pixel again with weight 0, and the padding up to stride the last pixel's first.
struct AxisTaps {
  std::int64_t first = 0;          // offset of the first target pixel with taps
  std::size_t count = 0;           // target pixels with taps, from there on
  std::size_t stride = 0;          // count, or count rounded up to whole kernel blocks
  std::size_t taps = 0;            // the most taps of one pixel
  std::int64_t low = 0, high = 0;  // the source pixels read: [low, high)
  std::vector<std::int32_t> index; // source pixel - low
  std::vector<std::uint32_t> weight;
  std::vector<std::int32_t> total; // the sum of a pixel's weights; 1 for the padding
  std::int64_t largest = 0;        // the largest total
};

// padded: stride rounded up to whole kernel blocks (for the columns, which the kernels run
// across), else the count.
AxisTaps PlanAxis(std::int64_t first, std::int64_t last, std::int64_t n, std::int64_t s0,
                  std::int64_t sn, std::int64_t limit, bool padded) {
  const auto taps = AreaTaps(first, last, n, s0, sn, limit);
  AxisTaps p;
  // The target pixels whose span meets the source form one run, and their source pixels rise.
  std::size_t a = 0;
  while (a < taps.size() && taps[a].empty()) ++a;
  std::size_t b = a;
  while (b < taps.size() && !taps[b].empty()) p.taps = std::max(p.taps, taps[b++].size());
  if (a == b) return p;
  const std::int64_t g = std::gcd(n, sn);
  p.first = first + static_cast<std::int64_t>(a);
  p.count = b - a;
  p.stride = padded ? Padded(p.count) : p.count;
  p.low = taps[a].front().index;
  p.high = taps[b - 1].back().index + 1;
  p.index.assign(p.taps * p.stride, 0);
  p.weight.assign(p.taps * p.stride, 0);
  p.total.assign(p.stride, 1);
  for (std::size_t k = 0; k < p.count; ++k) {
    const auto& list = taps[a + k];
    std::int64_t total = 0;
    for (std::size_t t = 0; t < list.size(); ++t) {
      p.index[t * p.stride + k] = static_cast<std::int32_t>(list[t].index - p.low);
      p.weight[t * p.stride + k] = static_cast<std::uint32_t>(list[t].weight / g);
      total += list[t].weight / g;
    }
    for (std::size_t t = list.size(); t < p.taps; ++t) p.index[t * p.stride + k] = p.index[k];
    p.total[k] = static_cast<std::int32_t>(std::min(total, kTotalLimit));
    p.largest = std::max(p.largest, total);
  }
  for (std::size_t k = p.count; k < p.stride; ++k)
    for (std::size_t t = 0; t < p.taps; ++t) p.index[t * p.stride + k] = p.index[p.count - 1];
  return p;
}

// The source pixels of one row that the columns read, as the column sums take them.
class SourceRow {
public:
  SourceRow(const BitmapObject& s, const AxisTaps& cols)
      : s_(s), low_(cols.low), span_(static_cast<std::size_t>(cols.high - cols.low)),
        channels_(s.bitsPerPixel == 32                          ? 4
                  : s.bitsPerPixel == 8 && IsGreyRamp(s.colors) ? 1
                                                                : 3) {
    line_.resize(span_ + 2 * kHalftoneBlock);
  }

  int Channels() const { return channels_; }

  const std::uint32_t* Pixels(std::int64_t y) {
    const BYTE* row = s_.Row(static_cast<LONG>(y));
    if (s_.bitsPerPixel == 32) {
      // Copied first: the column sums read the row out of order, which leaves the memory
      // read-ahead of the processor idle.
      std::memcpy(line_.data(), row + 4 * low_, 4 * span_);
    } else if (s_.bitsPerPixel == 24) {
      ExpandRow24(line_.data(), row + 3 * low_, span_);
    } else if (channels_ == 1) {
      for (std::size_t x = 0; x < span_; ++x) line_[x] = row[low_ + static_cast<std::int64_t>(x)];
    } else {
      for (std::size_t x = 0; x < span_; ++x)
        line_[x] =
            Convert(ReadPixel(s_, row, static_cast<LONG>(low_ + static_cast<std::int64_t>(x))), s_);
    }
    return line_.data();
  }

private:
  const BitmapObject& s_;
  std::int64_t low_;
  std::size_t span_;
  int channels_;
  std::vector<std::uint32_t> line_;
};

// The column sums of the source rows that the latest target rows read: source row k is kept in
// slot k % slots. The rows of one target row are consecutive and each target row starts at or
// after the one before, so a row is dropped only once no later target row reads it.
class ColumnSumRows {
public:
  ColumnSumRows(const AxisTaps& cols, const AxisTaps& rows, SourceRow& source)
      : cols_(cols), source_(source), channels_(static_cast<std::size_t>(source.Channels())),
        slots_(rows.taps), held_(slots_, -1), sums_(slots_ * channels_ * cols.stride),
        narrow_(cols.largest <= 65535 / 255) {} // a column sum is at most 255 times its total

  // The sums of channel c of source row k, made when the row is not held.
  const std::uint32_t* Plane(std::int64_t k, std::size_t c) {
    const std::size_t slot = static_cast<std::size_t>(k) % slots_;
    if (held_[slot] != k) {
      std::uint32_t* planes[4] = {};
      for (std::size_t p = 0; p < channels_; ++p) planes[p] = At(slot, p);
      HalftoneColumnSums(source_.Pixels(k), cols_.index.data(), cols_.weight.data(), cols_.taps,
                         cols_.stride, static_cast<int>(channels_), narrow_, planes);
      held_[slot] = k;
    }
    return At(slot, c);
  }

private:
  std::uint32_t* At(std::size_t slot, std::size_t c) {
    return sums_.data() + (slot * channels_ + c) * cols_.stride;
  }

  const AxisTaps& cols_;
  SourceRow& source_;
  std::size_t channels_, slots_;
  std::vector<std::int64_t> held_;
  std::vector<std::uint32_t> sums_;
  bool narrow_;
};

// Puts the channel planes of one target row into the bitmap's pixels.
void WriteRow(BitmapObject& d, const PixelWriter& writer, BYTE* drow, std::int64_t x,
              const BYTE* const planes[4], std::size_t n, bool greyPlane, bool greyTarget) {
  if (d.bitsPerPixel == 32 || d.bitsPerPixel == 24) {
    InterleaveRow(drow + x * (d.bitsPerPixel / 8), planes, d.bitsPerPixel / 8, n);
  } else if (d.bitsPerPixel == 8 && greyTarget && greyPlane) {
    std::memcpy(drow + x, planes[0], n);
  } else {
    for (std::size_t i = 0; i < n; ++i)
      writer.Write(drow, static_cast<LONG>(x + static_cast<std::int64_t>(i)),
                   planes[0][i] | (static_cast<DWORD>(planes[1][i]) << 8) |
                       (static_cast<DWORD>(planes[2][i]) << 16) |
                       (static_cast<DWORD>(planes[3][i]) << 24));
  }
}

} // namespace

void StretchHalftone(BitmapObject& d, const BitmapObject& s, const StretchArea& a) {
  // Drawn onto its own source, a pixel reads pixels already drawn: only the plain form does that.
  if (&d == &s) {
    StretchHalftoneScalar(d, s, a);
    return;
  }
  const AxisTaps cols = PlanAxis(a.i0, a.i1, a.w, a.sx, a.sw, s.width, true);
  const AxisTaps rows = PlanAxis(a.j0, a.j1, a.h, a.sy, a.sh, s.height, false);
  if (cols.count == 0 || rows.count == 0) return;
  if (cols.largest * rows.largest >= kTotalLimit) {
    StretchHalftoneScalar(d, s, a);
    return;
  }
  SourceRow source(s, cols);
  ColumnSumRows sums(cols, rows, source);
  const auto channels = static_cast<std::size_t>(source.Channels());
  const std::size_t n = cols.stride;
  std::vector<float> inverses(n);
  for (std::size_t k = 0; k < n; ++k) inverses[k] = 1.0f / static_cast<float>(cols.total[k]);
  // Where every column has one total, a row whose total is a power of two divides by a shift.
  const bool evenColumns =
      std::all_of(cols.total.begin(), cols.total.begin() + static_cast<std::ptrdiff_t>(cols.count),
                  [&](std::int32_t t) { return t == cols.total[0]; });

  // One byte plane per channel of the target row; channels the source lacks are 0 (alpha) or
  // the grey plane again.
  std::vector<BYTE> out(4 * n, 0);
  const BYTE* planes[4] = {out.data(), out.data() + n, out.data() + 2 * n, out.data() + 3 * n};
  if (channels == 1) planes[1] = planes[2] = out.data();
  const PixelWriter writer(d);
  const bool greyTarget = d.bitsPerPixel == 8 && IsGreyRamp(d.colors);
  // Rows of whole bytes that repeat the row before are copied from it.
  const std::size_t pixelBytes =
      d.bitsPerPixel >= 8 ? static_cast<std::size_t>(d.bitsPerPixel / 8) : 0;
  const BYTE* previous = nullptr;

  std::vector<const std::uint32_t*> rowSums(4 * rows.taps);
  std::vector<std::uint32_t> rowWeights(rows.taps);
  const std::int64_t x = a.x + cols.first;
  for (std::size_t r = 0; r < rows.count; ++r) {
    BYTE* drow = d.Row(static_cast<LONG>(a.y + rows.first + static_cast<std::int64_t>(r)));
    // A row with the taps of the one before it (as in an enlargement) is a copy of that row.
    bool same = previous != nullptr;
    for (std::size_t t = 0; same && t < rows.taps; ++t)
      same = rows.weight[t * rows.stride + r] == rows.weight[t * rows.stride + r - 1] &&
             rows.index[t * rows.stride + r] == rows.index[t * rows.stride + r - 1];
    if (same) {
      std::memcpy(drow + x * static_cast<std::int64_t>(pixelBytes), previous,
                  cols.count * pixelBytes);
      continue;
    }
    std::size_t taps = 0;
    while (taps < rows.taps && rows.weight[taps * rows.stride + r] != 0) {
      rowWeights[taps] = rows.weight[taps * rows.stride + r];
      ++taps;
    }
    const std::int64_t total = std::int64_t{rows.total[r]} * cols.total[0];
    const int shift = evenColumns && (total & (total - 1)) == 0
                          ? std::countr_zero(static_cast<std::uint64_t>(total))
                          : -1;
    for (std::size_t c = 0; c < channels; ++c)
      for (std::size_t t = 0; t < taps; ++t)
        rowSums[c * taps + t] = sums.Plane(rows.low + rows.index[t * rows.stride + r], c);
    if (shift >= 0)
      HalftoneRowShift(rowSums.data(), rowWeights.data(), taps, channels, shift, n, out.data());
    else
      HalftoneRowAverage(rowSums.data(), rowWeights.data(), taps, channels,
                         static_cast<std::uint32_t>(rows.total[r]), cols.total.data(),
                         inverses.data(), n, out.data());
    WriteRow(d, writer, drow, x, planes, cols.count, channels == 1, greyTarget);
    if (pixelBytes) previous = drow + x * static_cast<std::int64_t>(pixelBytes);
  }
}

} // namespace platform
