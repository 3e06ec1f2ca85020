// Speed of the area-averaging stretch of StretchBlt (the HALFTONE mode): a 640 x 360 picture
// enlarged to 1920 x 1080 and a 3840 x 2160 one shrunk to it, between bitmaps of 32 and of
// 24 bpp, an enlargement by an odd ratio, a grey mask of 8 bpp enlarged, and the per-pixel
// plain form on the shrinking at 32 bpp to compare with.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/halftone_stretch_p.h"
#include "test_bitmap.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

// A bitmap selected into a memory context of its own.
class Canvas {
public:
  Canvas(int w, int h, int bpp) : bitmap_(w, h, bpp), dc_(platform::CreateCompatibleDC(nullptr)) {
    platform::SelectObject(dc_, bitmap_.handle);
    platform::SetStretchBltMode(dc_, HALFTONE);
    // Smooth shades with fine noise, something like a photograph.
    std::uint32_t seed = 7;
    for (int y = 0; y < h; ++y)
      for (LONG k = 0; k < bitmap_.stride; ++k) {
        seed = seed * 1664525u + 1013904223u;
        bitmap_.bits[y * bitmap_.stride + k] =
            static_cast<BYTE>((k * 3 + y * 2) / 7 + (seed >> 29));
      }
  }
  ~Canvas() { platform::DeleteDC(dc_); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  platform::BitmapObject& Object() const { return *platform::LookupBitmap(bitmap_.handle); }
  int Width() const { return bitmap_.width; }
  int Height() const { return bitmap_.height; }

private:
  TestBitmap bitmap_;
  HDC dc_;
};

// Arguments: source width and height, then the depth of both bitmaps.
void BM_HalftoneStretch(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(2));
  Canvas source(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), bpp);
  Canvas target(1920, 1080, bpp);
  for (auto _ : state) {
    platform::StretchBlt(target.Dc(), 0, 0, 1920, 1080, source.Dc(), 0, 0, source.Width(),
                         source.Height(), SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_HalftoneStretch)
    ->ArgNames({"sw", "sh", "bpp"})
    ->Args({640, 360, 32})
    ->Args({3840, 2160, 32})
    ->Args({640, 360, 24})
    ->Args({3840, 2160, 24})
    ->Args({1366, 768, 32})
    ->Args({640, 360, 8})
    ->Unit(benchmark::kMillisecond);

void BM_HalftoneStretchPlain(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(2));
  Canvas source(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), bpp);
  Canvas target(1920, 1080, bpp);
  const platform::StretchArea area{0, 0,    1920, 1080, 0, 0, source.Width(), source.Height(),
                                   0, 1920, 0,    1080};
  for (auto _ : state) {
    platform::StretchHalftoneScalar(target.Object(), source.Object(), area);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_HalftoneStretchPlain)
    ->ArgNames({"sw", "sh", "bpp"})
    ->Args({3840, 2160, 32})
    ->Unit(benchmark::kMillisecond);

} // namespace
