// Pixel copies and blends of the gdi room between bitmap formats on a full-HD page, each beside
// its pixel-by-pixel reference: the nearest stretch of a 1280 x 720 picture onto a 1920 x 1080
// page from 32 to 24 bpp and from 8 bpp (grey ramp) to 32 bpp, and AlphaBlend of a full-HD
// 32-bpp picture with per-pixel alpha onto a full-HD 8-bpp page with a grey ramp and with a
// colour table of 256 colours; and the copy of a full-HD 32-bpp page onto a 24-bpp one.

#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/alpha_blend_p.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/converted_stretch_p.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_object.h"
#include "test_bitmap.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

constexpr int kPageWidth = 1920, kPageHeight = 1080;
constexpr int kPictureWidth = 1280, kPictureHeight = 720;

// A DIB section (with the colour table, when given) selected into a memory context of its own,
// filled with smooth shapes and noise.
class Surface {
public:
  Surface(int width, int height, int bpp, const std::vector<RGBQUAD>* colors = nullptr)
      : bitmap_(width, height, bpp) {
    if (colors) platform::LookupBitmap(bitmap_.handle)->colors = *colors;
    std::uint32_t seed = 7;
    for (int y = 0; y < height; ++y) {
      for (LONG k = 0; k < bitmap_.stride; ++k) {
        seed = seed * 1664525u + 1013904223u;
        bitmap_.bits[y * bitmap_.stride + k] = static_cast<BYTE>((k * 3 + y) / 8 + (seed >> 29));
      }
    }
    dc_ = platform::CreateCompatibleDC(nullptr);
    platform::SelectObject(dc_, bitmap_.handle);
    platform::SetStretchBltMode(dc_, COLORONCOLOR);
  }
  ~Surface() { platform::DeleteDC(dc_); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HDC dc() const { return dc_; }
  platform::BitmapObject& object() const { return *platform::LookupBitmap(bitmap_.handle); }

private:
  TestBitmap bitmap_;
  HDC dc_ = nullptr;
};

void Stretch(benchmark::State& state, int sourceBpp, int pageBpp, bool reference) {
  const Surface picture(kPictureWidth, kPictureHeight, sourceBpp);
  const Surface page(kPageWidth, kPageHeight, pageBpp);
  const platform::StretchArea whole{
      0, 0,          kPageWidth, kPageHeight, 0, 0, kPictureWidth, kPictureHeight,
      0, kPageWidth, 0,          kPageHeight};
  for (auto _ : state) {
    if (reference) {
      platform::StretchNearestConvertedScalar(page.object(), picture.object(), whole);
    } else if (!platform::StretchBlt(page.dc(), 0, 0, kPageWidth, kPageHeight, picture.dc(), 0, 0,
                                     kPictureWidth, kPictureHeight, SRCCOPY)) {
      state.SkipWithError("StretchBlt failed");
      break;
    }
    benchmark::ClobberMemory();
  }
}

void Blend(benchmark::State& state, bool palette, bool reference) {
  std::vector<RGBQUAD> colors(256);
  for (unsigned k = 0; k < 256; ++k)
    colors[k] = {static_cast<BYTE>(k), static_cast<BYTE>((k * 7) & 255), static_cast<BYTE>(255 - k),
                 0};
  const Surface picture(kPageWidth, kPageHeight, 32);
  const Surface page(kPageWidth, kPageHeight, 8, palette ? &colors : nullptr);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const auto blendWith = reference ? platform::AlphaBlendScalar : platform::AlphaBlend;
  for (auto _ : state) {
    if (!blendWith(page.dc(), 0, 0, kPageWidth, kPageHeight, picture.dc(), 0, 0, kPageWidth,
                   kPageHeight, blend)) {
      state.SkipWithError("AlphaBlend failed");
      break;
    }
    benchmark::ClobberMemory();
  }
}

// A full-HD 32-bpp page copied onto a 24-bpp one, as a page reaches a window's back buffer.
void BM_BitBlt32To24(benchmark::State& state) {
  const Surface picture(kPageWidth, kPageHeight, 32);
  const Surface page(kPageWidth, kPageHeight, 24);
  for (auto _ : state) {
    if (!platform::BitBlt(page.dc(), 0, 0, kPageWidth, kPageHeight, picture.dc(), 0, 0, SRCCOPY)) {
      state.SkipWithError("BitBlt failed");
      break;
    }
    benchmark::ClobberMemory();
  }
}

void BM_StretchNearest32To24(benchmark::State& state) {
  Stretch(state, 32, 24, false);
}
void BM_StretchNearest32To24_Reference(benchmark::State& state) {
  Stretch(state, 32, 24, true);
}
void BM_StretchNearest8To32(benchmark::State& state) {
  Stretch(state, 8, 32, false);
}
void BM_StretchNearest8To32_Reference(benchmark::State& state) {
  Stretch(state, 8, 32, true);
}
void BM_AlphaBlendOntoGrey(benchmark::State& state) {
  Blend(state, false, false);
}
void BM_AlphaBlendOntoGrey_Reference(benchmark::State& state) {
  Blend(state, false, true);
}
void BM_AlphaBlendOntoPalette(benchmark::State& state) {
  Blend(state, true, false);
}
void BM_AlphaBlendOntoPalette_Reference(benchmark::State& state) {
  Blend(state, true, true);
}

} // namespace

BENCHMARK(BM_BitBlt32To24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchNearest32To24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchNearest32To24_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchNearest8To32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchNearest8To32_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaBlendOntoGrey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaBlendOntoGrey_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaBlendOntoPalette)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlphaBlendOntoPalette_Reference)->Unit(benchmark::kMillisecond);
