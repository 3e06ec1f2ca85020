// Compositing: the Gaussian shadow of a 400 x 300 mask with blur 10 (sigma 10, 41 taps), a plain
// box blur of the same canvas as the floor of a separable blur, and a full-HD radial gradient.
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/gauss.h"
#include "graphics/gradient.h"
#include "graphics/lx_dib.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kMaskWidth = 400;
constexpr int kMaskHeight = 300;
constexpr double kSigma = 10.0;

// An ellipse-like mask: opaque inside, clear outside, as a shape's mask is.
HBITMAP ShapeMask() {
  HBITMAP mask = LxCreateDib8Gray(nullptr, kMaskWidth, kMaskHeight, nullptr);
  LxDibView v;
  if (!LxQueryDib(mask, &v)) return mask;
  for (LONG y = 0; y < v.height; ++y) {
    BYTE* row = v.Row(y);
    for (LONG x = 0; x < v.width; ++x) {
      const double dx = (x - v.width / 2.0) / (v.width / 2.0);
      const double dy = (y - v.height / 2.0) / (v.height / 2.0);
      row[x] = dx * dx + dy * dy <= 1.0 ? 255 : 0;
    }
  }
  return mask;
}

void SetRate(benchmark::State& state, double megapixels) {
  state.counters["MP/s"] =
      benchmark::Counter(megapixels, benchmark::Counter::kIsIterationInvariantRate);
}

// The whole shadow: canvas, copy, blur and paint into a page.
void BM_GaussianShadow(benchmark::State& state) {
  CLxDib mask(ShapeMask());
  const int margin = LxRound(2.0 * kSigma) + 1;
  CLxDib page(LxCreateDib24(nullptr, kMaskWidth + 2 * margin, kMaskHeight + 2 * margin));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        LxDrawShadow(page.GetHandle(), margin, margin, mask.GetHandle(), kSigma, 200, RGB(20, 20, 20)));
    benchmark::ClobberMemory();
  }
  SetRate(state, (kMaskWidth + 2.0 * margin) * (kMaskHeight + 2.0 * margin) / 1e6);
}
BENCHMARK(BM_GaussianShadow)->Unit(benchmark::kMillisecond);

// The blur alone, on a canvas of the shadow's size (the mask with its margin).
void BM_GaussianBlurCanvas(benchmark::State& state) {
  const int margin = LxRound(2.0 * kSigma) + 1;
  CLxDib canvas(
      LxCreateDib8Gray(nullptr, kMaskWidth + 2 * margin, kMaskHeight + 2 * margin, nullptr));
  LxFilter_GaussSmoothing filter(kSigma);
  for (auto _ : state) {
    benchmark::DoNotOptimize(filter.Apply(canvas.GetHandle()));
    benchmark::ClobberMemory();
  }
  SetRate(state, (kMaskWidth + 2.0 * margin) * (kMaskHeight + 2.0 * margin) / 1e6);
}
BENCHMARK(BM_GaussianBlurCanvas)->Unit(benchmark::kMillisecond);

// A box blur of the same reach (radius 2 sigma) over the same canvas.
void BM_BoxBlurCanvas(benchmark::State& state) {
  const int margin = LxRound(2.0 * kSigma) + 1;
  CLxDib canvas(
      LxCreateDib8Gray(nullptr, kMaskWidth + 2 * margin, kMaskHeight + 2 * margin, nullptr));
  for (auto _ : state) {
    benchmark::DoNotOptimize(LxBoxBlur(canvas.GetHandle(), LxRound(2.0 * kSigma)));
    benchmark::ClobberMemory();
  }
  SetRate(state, (kMaskWidth + 2.0 * margin) * (kMaskHeight + 2.0 * margin) / 1e6);
}
BENCHMARK(BM_BoxBlurCanvas)->Unit(benchmark::kMillisecond);

void BM_RadialGradientFullHd(benchmark::State& state) {
  CLxDib target(LxCreateDib24(nullptr, 1920, 1080));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        LxGradientFill(target.GetHandle(), 1, RGB(0, 64, 128), RGB(255, 240, 200), 50, 10, -10, 0, 10));
    benchmark::ClobberMemory();
  }
  SetRate(state, 1920.0 * 1080.0 / 1e6);
}
BENCHMARK(BM_RadialGradientFullHd)->Unit(benchmark::kMillisecond);

// For comparison: the mesh form of the same size, drawn as triangles.
void BM_MeshGradientFullHd(benchmark::State& state) {
  CLxDib target(LxCreateDib24(nullptr, 1920, 1080));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        LxGradientFill(target.GetHandle(), 5, RGB(0, 64, 128), RGB(255, 240, 200), 50, 10, -10, 0, 10));
    benchmark::ClobberMemory();
  }
  SetRate(state, 1920.0 * 1080.0 / 1e6);
}
BENCHMARK(BM_MeshGradientFullHd)->Unit(benchmark::kMillisecond);

} // namespace
