// Composing a full-HD picture: a 32-bpp picture blended onto a 24-bpp page through an 8-bpp
// mask, premultiplying the picture, and two yardsticks in the same run: a plain memcpy of the
// picture's bytes, and QPainter's raster engine drawing the same picture, premultiplied, onto
// the same page at the same opacity. The blend is also measured in turns with memcpy
// (BM_BlendOverMemcpy, counter "ratio": memcpy's time over the blend's, so that 0.5 means the
// blend takes twice memcpy's time): on a shared machine both then see the same load.
#include "graphics/blend.h"
#include "in_turns.h"
#include "graphics/dib.h"
#include "graphics/dib_view.h"
#include "graphics/lx_dib.h"
#include "graphics/mask.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr double kMegapixels = kWidth * kHeight / 1e6;

// Fills the bitmap's memory with a repeatable pattern so that no pixel is a trivial case.
void Pattern(HBITMAP bitmap, unsigned seed) {
  LxDibView v;
  if (!LxQueryDib(bitmap, &v)) return;
  unsigned x = seed;
  for (LONG y = 0; y < v.height; ++y) {
    BYTE* row = v.Row(y);
    for (LONG i = 0; i < v.stride; ++i) {
      x = x * 1664525u + 1013904223u;
      row[i] = static_cast<BYTE>(x >> 24);
    }
  }
}

void SetRate(benchmark::State& state) {
  state.counters["MP/s"] =
      benchmark::Counter(kMegapixels, benchmark::Counter::kIsIterationInvariantRate);
}

// A full-HD page, a picture and a mask of repeatable patterns, and the blend of the benchmarks.
struct MaskBlendScene {
  MaskBlendScene()
      : page(LxCreateDib24(nullptr, kWidth, kHeight)),
        picture(LxCreateDib32(nullptr, kWidth, kHeight, 0)),
        mask(LxCreateDib8Gray(nullptr, kWidth, kHeight, nullptr)) {
    Pattern(page.GetHandle(), 1);
    Pattern(picture.GetHandle(), 2);
    Pattern(mask.GetHandle(), 3);
  }
  void Blend() {
    POINT origin{0, 0};
    benchmark::DoNotOptimize(LxBlendThroughMaskBitmap(
        page.GetHandle(), &origin, picture.GetHandle(), nullptr, mask.GetHandle(), 200));
    benchmark::ClobberMemory();
  }
  CLxDib page, picture, mask;
};

void BM_BlendThroughMask(benchmark::State& state) {
  MaskBlendScene scene;
  for (auto _ : state) scene.Blend();
  SetRate(state);
}
BENCHMARK(BM_BlendThroughMask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PremultiplyAlpha(benchmark::State& state) {
  CLxDib picture(LxCreateDib32(nullptr, kWidth, kHeight, 0));
  Pattern(picture.GetHandle(), 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(LxPremultiplyAlpha(picture.GetHandle()));
    benchmark::ClobberMemory();
  }
  SetRate(state);
}
BENCHMARK(BM_PremultiplyAlpha)->Unit(benchmark::kMillisecond);

void BM_MemcpyPicture(benchmark::State& state) {
  std::vector<BYTE> from(static_cast<std::size_t>(kWidth) * kHeight * 4, 7);
  std::vector<BYTE> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetRate(state);
}
BENCHMARK(BM_MemcpyPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlendOverMemcpy(benchmark::State& state) {
  MaskBlendScene scene;
  std::vector<BYTE> from(static_cast<std::size_t>(kWidth) * kHeight * 4, 7);
  std::vector<BYTE> to(from.size());
  const double blendOverCopy = bench_support::RunInTurns(
      state,
      [&] {
        scene.Blend();
        return true;
      },
      [&] {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        return true;
      });
  if (blendOverCopy > 0) state.counters["ratio"] = 1 / blendOverCopy;
  SetRate(state);
}
BENCHMARK(BM_BlendOverMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();

// The peer: the same pixels as a premultiplied QImage drawn onto a 24-bit QImage over the same
// memory layout (rows padded to 4 bytes), with the opacity of the blend.
void BM_QPainterBlend(benchmark::State& state) {
  CLxDib page(LxCreateDib24(nullptr, kWidth, kHeight));
  CLxDib picture(LxCreateDib32(nullptr, kWidth, kHeight, 0));
  Pattern(page.GetHandle(), 1);
  Pattern(picture.GetHandle(), 2);
  LxDibView p, q;
  if (!LxQueryDib(page.GetHandle(), &p) || !LxQueryDib(picture.GetHandle(), &q)) {
    state.SkipWithError("no bitmap memory");
    return;
  }
  QImage target(p.bits, p.width, p.height, p.stride, QImage::Format_RGB888);
  const QImage source = QImage(q.bits, q.width, q.height, q.stride, QImage::Format_ARGB32)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.setOpacity(200 / 255.0);
    painter.drawImage(0, 0, source);
    painter.end();
    benchmark::ClobberMemory();
  }
  SetRate(state);
}
// Real time: the raster engine may spread the drawing over threads of its own.
BENCHMARK(BM_QPainterBlend)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
