/*
 * Blurs 8-bpp masks in two passes and paints a colour through the result. BuildKernel turns sigma
 * into fixed-point taps, Halve folds them into one side plus a middle, and Apply runs them along
 * the rows into a work buffer and then down the columns back into the bitmap. The shadow functions
 * differ in what they blur: LxDrawShadow works on an enlarged copy and leaves the mask alone,
 * whereas LxBlurMaskAndPaint changes the mask itself. The box blur shares the two-pass layout but
 * replaces the kernel with running sums.
 */
#include "graphics/gauss.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/lx_dib.h"
#include "graphics/mask.h"
#include "graphics/pixel_ops.h"
#include "graphics/pixel_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace {

// Infinity counts as 0 as well, so it yields a one-tap kernel and not a refused one.
double SaneSigma(double sigma) {
  return std::isfinite(sigma) && sigma > 0 ? sigma : 0.0;
}

// The kernel as its middle tap and the taps at distance 1, 2, ... on either side (it is
// symmetric), without the zero taps at its ends, which add nothing.
struct HalfKernel {
  std::uint32_t middle = 0;
  std::vector<std::uint32_t> side; // side[k - 1] is the tap at distance k
};

// Taps 0, 5, 9, 5, 0 give middle 9 and side {5}. The caller must pass an odd n, so that taps[n /
// 2] is the centre.
bool Halve(const int* taps, unsigned n, HalfKernel* out) {
  const unsigned h = n >> 1;
  unsigned reach = h;
  while (reach > 0 && taps[h + reach] == 0) --reach;
  out->middle = static_cast<std::uint32_t>(taps[h]);
  try {
    out->side.assign(taps + h + 1, taps + h + 1 + reach);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Answers null when memory runs out. The bytes are not initialised, so a pass must write them
// before the next one reads them.
std::unique_ptr<BYTE[]> NewBuffer(std::size_t size) {
  return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[size == 0 ? 1 : size]);
}

// One line of the horizontal pass: out[x] = (sum of in[x + d] * tap(d) over the d that stay
// inside 0..n-1) >> 16. The two taps at the same distance share one multiplication.
void BlurLine(const HalfKernel& k, const BYTE* in, std::size_t n, BYTE* out,
              std::vector<const BYTE*>& a, std::vector<const BYTE*>& b) {
  const std::size_t reach = k.side.size();
  // Where every tap lies inside the line, in one pass.
  if (n > 2 * reach) {
    // The pointers refer to the neighbours of pixel reach, the first one computed, and the row
    // function advances them together with the output. With n = 10 and reach = 3 this covers
    // pixels 3 to 6.
    for (std::size_t t = 0; t < reach; ++t) {
      a[t] = in + reach - (t + 1);
      b[t] = in + reach + (t + 1);
    }
    LxBlurRow(out + reach, in + reach, k.middle, a.data(), b.data(), k.side.data(), reach,
              n - 2 * reach);
  }
  // Near the ends, pixel by pixel without the taps that fall outside.
  const auto edge = [&](std::size_t x) {
    for (std::size_t t = 0; t < reach; ++t) {
      const std::size_t d = t + 1;
      // Null marks a tap outside the line. Testing before the addition also avoids forming a
      // pointer beyond the data.
      a[t] = x >= d ? in + x - d : nullptr;
      b[t] = x + d < n ? in + x + d : nullptr;
    }
    LxBlurRowScalar(out + x, in + x, k.middle, a.data(), b.data(), k.side.data(), reach, 1);
  };
  // With n = 10 and reach = 3 the loops take pixels 0 to 2 and 7 to 9. When the line is too short
  // for the middle pass, as with n = 4, they take 0 to 2 and then 3, so each pixel is still
  // written exactly once.
  const std::size_t head = std::min(reach, n);
  for (std::size_t x = 0; x < head; ++x) edge(x);
  for (std::size_t x = std::max(head, n > reach ? n - reach : 0); x < n; ++x) edge(x);
}

} // namespace

int LxGaussKernelSize(double sigma) {
  const double reach = 2.0 * SaneSigma(sigma);
  constexpr int kHalfTaps = kLxMaxGaussTaps / 2;
  // Tested before rounding, so a huge sigma never reaches the conversion to int. A sigma of 1.5
  // has reach 3 and gives 7 taps.
  if (reach >= kHalfTaps) return 0;
  return 2 * LxRound(reach) + 1;
}

double LxFilter_GaussSmoothing::KernelValue(double x) {
  // Divides by sigma, so it must not be called with 0; BuildKernel calls it only when there is
  // more than one tap. The constant factor cancels there when the weights are divided by their
  // sum.
  return std::exp(-x * x / (2.0 * sigma_ * sigma_)) / (sigma_ * 2.5066);
}

unsigned LxFilter_GaussSmoothing::BuildKernel(std::unique_ptr<int[]>* taps) {
  const int n = LxGaussKernelSize(sigma_);
  if (n <= 0 || !taps) return 0;
  std::unique_ptr<int[]> out(new (std::nothrow) int[static_cast<std::size_t>(n)]);
  if (!out) return 0;
  const int h = n >> 1;
  if (n == 1) {
    // One tap carries the whole weight (w / sum = 1, also when sigma is 0).
    out[0] = 65535;
  } else {
    std::vector<double> weights;
    try {
      weights.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
      return 0;
    }
    double sum = 0;
    // Both halves are filled from one evaluation, so the kernel is exactly symmetric, as Halve
    // requires. For sigma 0.5 the taps come out as 6979, 51575, 6979, which add up to 65533.
    for (int i = 0; i <= h; ++i) {
      const double w = KernelValue(static_cast<double>(i));
      weights[static_cast<std::size_t>(h) + static_cast<std::size_t>(i)] = w;
      weights[static_cast<std::size_t>(h) - static_cast<std::size_t>(i)] = w;
      sum += i == 0 ? w : 2 * w;
    }
    for (int i = 0; i < n; ++i) {
      const double tap = weights[static_cast<std::size_t>(i)] / sum * 65535;
      // A weight that is not finite becomes 0, because converting it to int would be undefined.
      out[i] = std::isfinite(tap) ? static_cast<int>(std::clamp(tap, 0.0, 65535.0)) : 0;
    }
  }
  *taps = std::move(out);
  return static_cast<unsigned>(n);
}

bool LxFilter_GaussSmoothing::Apply(HBITMAP bitmap) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || v.bitsPerPixel != 8) return false;
  std::unique_ptr<int[]> taps;
  const unsigned n = BuildKernel(&taps);
  if (n == 0) return false;
  HalfKernel k;
  if (!Halve(taps.get(), n, &k)) return false;
  const std::size_t w = static_cast<std::size_t>(v.width), h = static_cast<std::size_t>(v.height);
  std::unique_ptr<BYTE[]> buffer = NewBuffer(w * h);
  std::vector<const BYTE*> above, below;
  try {
    // Holds at least one entry even for a one-tap kernel, whose side is empty. These allocations
    // all come before the first write to the bitmap, so a failure leaves it as it was.
    above.resize(std::max<std::size_t>(k.side.size(), 1));
    below.resize(std::max<std::size_t>(k.side.size(), 1));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!buffer) return false;
  BYTE* work = buffer.get();

  // Horizontal: bitmap rows into the unpadded buffer.
  for (LONG y = 0; y < v.height; ++y)
    BlurLine(k, v.Row(y), w, work + static_cast<std::size_t>(y) * w, above, below);
  // Vertical: buffer rows back into the bitmap, a whole row at a time so that the inner loops
  // run along a row.
  const std::int64_t rows = v.height;
  // Reads only the buffer, so overwriting bitmap rows cannot disturb the neighbours that later
  // rows need.
  for (std::int64_t y = 0; y < rows; ++y) {
    for (std::size_t t = 0; t < k.side.size(); ++t) {
      const std::int64_t d = static_cast<std::int64_t>(t) + 1;
      above[t] = y - d >= 0 ? work + static_cast<std::size_t>(y - d) * w : nullptr;
      below[t] = y + d < rows ? work + static_cast<std::size_t>(y + d) * w : nullptr;
    }
    LxBlurRow(v.Row(static_cast<LONG>(y)), work + static_cast<std::size_t>(y) * w, k.middle,
              above.data(), below.data(), k.side.data(), k.side.size(), w);
  }
  return true;
}

int LxDrawShadow(HBITMAP target, int x, int y, HBITMAP mask, double sigma, int opacity,
                 COLORREF color) {
  LxDibView t, m;
  if (!LxQueryDib(target, &t) || (t.bitsPerPixel != 24 && t.bitsPerPixel != 32)) return 0;
  if (!LxQueryDib(mask, &m) ||
      (m.bitsPerPixel != 8 && m.bitsPerPixel != 24 && m.bitsPerPixel != 32))
    return 0;
  const int n = LxGaussKernelSize(sigma);
  if (n <= 0) return 0;
  // One pixel more than the kernel reaches: sigma 1.5 has 7 taps and a margin of 4, so a mask 10
  // wide gets a canvas 18 wide.
  const int margin = (n + 1) >> 1;
  const std::int64_t cw = static_cast<std::int64_t>(m.width) + 2 * margin;
  const std::int64_t ch = static_cast<std::int64_t>(m.height) + 2 * margin;
  if (cw > 0x7FFFFFFF || ch > 0x7FFFFFFF) return 0;
  CLxDib canvas(LxCreateDib8Gray(nullptr, static_cast<int>(cw), static_cast<int>(ch), nullptr));
  if (canvas.IsNull()) return 0;
  POINT at{margin, margin};
  if (!LxCopyBitmapRect(canvas.GetHandle(), &at, mask, nullptr)) return 0;
  // Sigma 0 must skip the filter, since even a single tap of 65535 lowers 255 to 254 in the first
  // pass and 253 in the second.
  if (SaneSigma(sigma) != 0) {
    LxFilter_GaussSmoothing filter(sigma);
    if (!filter.Apply(canvas.GetHandle())) return 0;
  }
  // A corner far off the target stays far off (held within the int range).
  auto place = [margin](int v) {
    // Subtracting in 64 bits keeps an x or y close to the smallest int from wrapping round to a
    // large positive position.
    return static_cast<int>(
        std::max<std::int64_t>(static_cast<std::int64_t>(v) - margin, INT32_MIN));
  };
  return LxPaintColorThroughMask(target, place(x), place(y), color, canvas.GetHandle(), opacity);
}

int LxBlurMaskAndPaint(HBITMAP target, int x, int y, HBITMAP mask, double sigma, int opacity,
                       COLORREF color) {
  // The depth is checked here because with sigma 0 the filter, which would refuse other depths,
  // does not run.
  if (LxGetBitsPerPixel(mask) != 8) return 0;
  if (SaneSigma(sigma) != 0) {
    LxFilter_GaussSmoothing filter(sigma);
    if (!filter.Apply(mask)) return 0;
  }
  return LxPaintColorThroughMask(target, x, y, color, mask, opacity);
}

int LxBlurMaskAndPaintByWidth(HBITMAP target, int x, int y, HBITMAP mask, int kernelWidth,
                              int opacity, COLORREF color) {
  // Width 7 means sigma 1.5 and 7 taps again; an even width is rounded to an odd kernel, 6 giving
  // sigma 1.25 and also 7 taps.
  return LxBlurMaskAndPaint(target, x, y, mask, LxGaussSigmaFromTaps(kernelWidth), opacity, color);
}

int LxDrawShadowByWidth(HBITMAP target, int x, int y, HBITMAP mask, int kernelWidth, int opacity,
                        COLORREF color) {
  return LxDrawShadow(target, x, y, mask, LxGaussSigmaFromTaps(kernelWidth), opacity, color);
}

bool LxBoxBlur(HBITMAP bitmap, int radius) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v) || v.bitsPerPixel != 8 || radius < 0) return false;
  const std::size_t w = static_cast<std::size_t>(v.width), h = static_cast<std::size_t>(v.height);
  std::unique_ptr<BYTE[]> buffer = NewBuffer(w * h);
  std::vector<std::uint32_t> sums;
  try {
    sums.resize(std::max(w, std::size_t{1}));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!buffer) return false;
  // Widened to 64 bits so that x + r and 2 * r + 1 cannot overflow for a large radius.
  const std::int64_t r = radius;
  const std::uint32_t taps = static_cast<std::uint32_t>(2 * r + 1);
  // Horizontal: a running sum along each row.
  for (LONG y = 0; y < v.height; ++y) {
    const BYTE* in = v.Row(y);
    BYTE* out = buffer.get() + static_cast<std::size_t>(y) * w;
    std::uint32_t sum = 0;
    // Only the first r pixels are summed in advance, as the step for x = 0 adds in[r] itself. With
    // radius 1 the row 10, 20, 30 starts at 10, then holds 30, 60 and 50, giving 10, 20 and 16.
    for (std::int64_t i = 0; i < std::min<std::int64_t>(r, v.width); ++i) sum += in[i];
    for (std::int64_t x = 0; x < v.width; ++x) {
      if (x + r < v.width) sum += in[x + r];
      if (x - r - 1 >= 0) sum -= in[x - r - 1];
      out[x] = static_cast<BYTE>(sum / taps);
    }
  }
  // Vertical: running sums of whole rows.
  std::fill(sums.begin(), sums.end(), 0u);
  // The same priming for columns, with one sum per column, so that the loops still run along rows
  // in memory.
  for (std::int64_t j = 0; j < std::min<std::int64_t>(r, v.height); ++j) {
    const BYTE* in = buffer.get() + static_cast<std::size_t>(j) * w;
    for (std::size_t i = 0; i < w; ++i) sums[i] += in[i];
  }
  for (std::int64_t y = 0; y < v.height; ++y) {
    if (y + r < v.height) {
      const BYTE* in = buffer.get() + static_cast<std::size_t>(y + r) * w;
      for (std::size_t i = 0; i < w; ++i) sums[i] += in[i];
    }
    if (y - r - 1 >= 0) {
      const BYTE* in = buffer.get() + static_cast<std::size_t>(y - r - 1) * w;
      for (std::size_t i = 0; i < w; ++i) sums[i] -= in[i];
    }
    BYTE* out = v.Row(static_cast<LONG>(y));
    // The divisor stays the full width at the edges too, which darkens them; a solid 255 area
    // farther in keeps 255.
    for (std::size_t i = 0; i < w; ++i) out[i] = static_cast<BYTE>(sums[i] / taps);
  }
  return true;
}
