#include "graphics/gauss.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/lx_dib.h"
#include "graphics/mask.h"
#include "graphics/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

namespace {

double SaneSigma(double sigma) {
  return std::isfinite(sigma) && sigma > 0 ? sigma : 0.0;
}

// Kernel taps without the zero taps at both ends (which add nothing): taps[0] lies at offset
// `first` from the kernel's start.
struct TrimmedKernel {
  std::vector<std::uint32_t> taps;
  int first = 0;
  int half = 0;
};

bool Trim(const int* taps, unsigned n, TrimmedKernel* out) {
  unsigned lo = 0, hi = n;
  while (lo < hi && taps[lo] == 0) ++lo;
  while (hi > lo && taps[hi - 1] == 0) --hi;
  try {
    out->taps.assign(taps + lo, taps + hi);
  } catch (const std::bad_alloc&) {
    return false;
  }
  out->first = static_cast<int>(lo);
  out->half = static_cast<int>(n >> 1);
  return true;
}

std::unique_ptr<BYTE[]> NewBuffer(std::size_t size) {
  return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[size == 0 ? 1 : size]);
}

// One pass over `count` lines of `length` values: out[i] = (sum over taps k of
// in[i - half + first + k] * tap[k], skipping values outside 0..length-1) >> 16. `next(j, i)`
// addresses value i of line j in the input, `put(j, i, v)` stores in the output. Lines are
// summed tap by tap into an accumulator so that the inner loop runs over contiguous values.
template <class Read, class Write>
void Pass(const TrimmedKernel& k, LONG count, LONG length, std::vector<std::uint32_t>& acc,
          Read read, Write write) {
  for (LONG j = 0; j < count; ++j) {
    std::fill(acc.begin(), acc.end(), 0u);
    for (std::size_t t = 0; t < k.taps.size(); ++t) {
      const std::int64_t shift = static_cast<std::int64_t>(k.first) + static_cast<std::int64_t>(t) -
                                 k.half; // input index = i + shift
      const LONG lo = static_cast<LONG>(std::max<std::int64_t>(0, -shift));
      const LONG hi = static_cast<LONG>(std::min<std::int64_t>(length, length - shift));
      if (lo >= hi) continue;
      read(j, lo + shift, hi - lo, acc.data() + lo, k.taps[t]);
    }
    write(j, acc.data());
  }
}

} // namespace

int LxGaussKernelSize(double sigma) {
  const double reach = 2.0 * SaneSigma(sigma);
  if (reach >= kLxMaxGaussTaps / 2) return 0;
  return 2 * LxRound(reach) + 1;
}

double LxFilter_GaussSmoothing::KernelValue(double x) {
  return std::exp(-x * x / (2.0 * m_sigma * m_sigma)) / (m_sigma * 2.5066);
}

unsigned LxFilter_GaussSmoothing::BuildKernel(std::unique_ptr<int[]>* taps) {
  const int n = LxGaussKernelSize(m_sigma);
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
    for (int i = 0; i <= h; ++i) {
      const double w = KernelValue(static_cast<double>(i));
      weights[static_cast<std::size_t>(h + i)] = w;
      weights[static_cast<std::size_t>(h - i)] = w;
      sum += i == 0 ? w : 2 * w;
    }
    for (int i = 0; i < n; ++i) {
      const double tap = weights[static_cast<std::size_t>(i)] / sum * 65535;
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
  TrimmedKernel k;
  if (!Trim(taps.get(), n, &k)) return false;
  const std::size_t w = static_cast<std::size_t>(v.width), h = static_cast<std::size_t>(v.height);
  std::unique_ptr<BYTE[]> buffer = NewBuffer(w * h);
  std::vector<std::uint32_t> acc;
  try {
    acc.resize(std::max(w, std::size_t{1}));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!buffer) return false;
  BYTE* work = buffer.get();

  // Horizontal: bitmap rows into the buffer.
  Pass(
      k, v.height, v.width, acc,
      [&](LONG y, std::int64_t from, LONG count, std::uint32_t* a, std::uint32_t tap) {
        const BYTE* row = v.Row(y) + from;
        for (LONG i = 0; i < count; ++i) a[i] += row[i] * tap;
      },
      [&](LONG y, const std::uint32_t* a) {
        BYTE* out = work + static_cast<std::size_t>(y) * w;
        for (std::size_t i = 0; i < w; ++i) out[i] = static_cast<BYTE>(a[i] >> 16);
      });
  // Vertical: buffer rows back into the bitmap; the "line" j is the output row and the taps
  // walk the rows, so the inner loop still runs along a row.
  for (LONG y = 0; y < v.height; ++y) {
    std::fill(acc.begin(), acc.end(), 0u);
    for (std::size_t t = 0; t < k.taps.size(); ++t) {
      const std::int64_t row =
          static_cast<std::int64_t>(y) + k.first + static_cast<std::int64_t>(t) - k.half;
      if (row < 0 || row >= v.height) continue;
      const BYTE* in = work + static_cast<std::size_t>(row) * w;
      const std::uint32_t tap = k.taps[t];
      for (std::size_t i = 0; i < w; ++i) acc[i] += in[i] * tap;
    }
    BYTE* out = v.Row(y);
    for (std::size_t i = 0; i < w; ++i) out[i] = static_cast<BYTE>(acc[i] >> 16);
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
  const int margin = (n + 1) >> 1;
  const std::int64_t cw = static_cast<std::int64_t>(m.width) + 2 * margin;
  const std::int64_t ch = static_cast<std::int64_t>(m.height) + 2 * margin;
  if (cw > 0x7FFFFFFF || ch > 0x7FFFFFFF) return 0;
  CLxDib canvas(LxCreateDib8Gray(nullptr, static_cast<int>(cw), static_cast<int>(ch), nullptr));
  if (canvas.IsNull()) return 0;
  POINT at{margin, margin};
  if (!LxCopyBitmapRect(canvas, &at, mask, nullptr)) return 0;
  if (SaneSigma(sigma) != 0) {
    LxFilter_GaussSmoothing filter(sigma);
    if (!filter.Apply(canvas)) return 0;
  }
  return LxPaintColorThroughMask(target, static_cast<int>(static_cast<std::int64_t>(x) - margin),
                                 static_cast<int>(static_cast<std::int64_t>(y) - margin), color,
                                 canvas, opacity);
}

int LxBlurMaskAndPaint(HBITMAP target, int x, int y, HBITMAP mask, double sigma, int opacity,
                       COLORREF color) {
  if (LxGetBitsPerPixel(mask) != 8) return 0;
  if (SaneSigma(sigma) != 0) {
    LxFilter_GaussSmoothing filter(sigma);
    if (!filter.Apply(mask)) return 0;
  }
  return LxPaintColorThroughMask(target, x, y, color, mask, opacity);
}

int LxBlurMaskAndPaintByWidth(HBITMAP target, int x, int y, HBITMAP mask, int kernelWidth,
                              int opacity, COLORREF color) {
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
  const std::int64_t r = radius;
  const std::uint32_t taps = static_cast<std::uint32_t>(2 * r + 1);
  // Horizontal: a running sum along each row.
  for (LONG y = 0; y < v.height; ++y) {
    const BYTE* in = v.Row(y);
    BYTE* out = buffer.get() + static_cast<std::size_t>(y) * w;
    std::uint32_t sum = 0;
    for (std::int64_t i = 0; i < std::min<std::int64_t>(r, v.width); ++i) sum += in[i];
    for (std::int64_t x = 0; x < v.width; ++x) {
      if (x + r < v.width) sum += in[x + r];
      if (x - r - 1 >= 0) sum -= in[x - r - 1];
      out[x] = static_cast<BYTE>(sum / taps);
    }
  }
  // Vertical: running sums of whole rows.
  std::fill(sums.begin(), sums.end(), 0u);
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
    for (std::size_t i = 0; i < w; ++i) out[i] = static_cast<BYTE>(sums[i] / taps);
  }
  return true;
}
