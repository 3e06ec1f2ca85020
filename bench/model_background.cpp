// Composing a 1920 x 1080 page background as a page builds its cache: the fill, a tiled picture,
// a colour effect, and a drop shadow around the result; each step also on its own. The peer in
// the same run is QPainter's raster engine composing the same fill and tiled picture at the
// picture's opacity into a new page, beside the same two steps of ours. The rate is pages per
// second.

#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_shadow.h"
#include "model/prt_shape.h"
#include "platform/gdi/gdi_object.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QString>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPageWidth = 1920;
constexpr int kPageHeight = 1080;

// A 24-bit BMP of w x h with a colour pattern, written once into the temporary folder.
std::filesystem::path WritePicture(const std::string& name, int w, int h) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  const int stride = (w * 3 + 3) & ~3;
  std::vector<std::uint8_t> file(54 + static_cast<std::size_t>(stride) * h, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(file.data() + at, &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = file.data() + 54 + static_cast<std::size_t>(y) * stride + x * 3;
      p[0] = static_cast<std::uint8_t>(x * 4);
      p[1] = static_cast<std::uint8_t>(y * 4);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 8);
    }
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path;
}

// The records of a page: white fill, a 64 x 64 picture tiled at its own size, a hue and
// lightness shift, and a shadow of the default look.
struct Page {
  Page() : fill(14, 1), picture(14, 1), effects(14, 1), shadow(14, 1) {
    picture.SetState(1);
    picture.mode = BackgroundOwnSize;
    picture.tile = 1;
    picture.GetPath().AssignText(WritePicture("vantorel-bench-tile.bmp", 64, 64).u16string());
    picture.ApplyRunMode(2);
    effects.SetState(1);
    effects.hueShift = 30;
    effects.lightnessShift = 10;
    shadow.SetState(1);
  }
  CPrtFlooding fill;
  CPrtBackground picture;
  CPrtEffects effects;
  CPrtShadow shadow;
};

void BM_PageBackground(benchmark::State& state) {
  Page page;
  if (!page.picture.GetBitmap()) {
    state.SkipWithError("the picture did not load");
    return;
  }
  for (auto _ : state) {
    HBITMAP cache = LxCreateDib32(nullptr, kPageWidth, kPageHeight, 0);
    page.fill.Paint(cache, nullptr);
    page.picture.Paint(cache, nullptr);
    page.effects.Apply(cache);
    HBITMAP shadowed = page.shadow.Render(cache, 1);
    benchmark::DoNotOptimize(shadowed);
    platform::DeleteObject(shadowed);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PageBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fill and tiled picture alone, into a new page, as the peer below does them.
void BM_FillAndTiles(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    HBITMAP cache = LxCreateDib32(nullptr, kPageWidth, kPageHeight, 0);
    page.fill.Paint(cache, nullptr);
    page.picture.Paint(cache, nullptr);
    benchmark::DoNotOptimize(cache);
    platform::DeleteObject(cache);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillAndTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QPainterFillAndTiles(benchmark::State& state) {
  const Page page;
  const QImage tile(QString::fromStdString(
      (std::filesystem::temp_directory_path() / "vantorel-bench-tile.bmp").string()));
  if (tile.isNull()) {
    state.SkipWithError("the picture did not load");
    return;
  }
  const QBrush tiled(tile);
  for (auto _ : state) {
    QImage cache(kPageWidth, kPageHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&cache);
    painter.fillRect(cache.rect(), Qt::white);
    painter.setOpacity(page.picture.opacity / 100.0);
    painter.fillRect(cache.rect(), tiled);
    painter.end();
    benchmark::DoNotOptimize(cache.constBits());
  }
  state.SetItemsProcessed(state.iterations());
}
// Real time: the raster engine may spread the drawing over threads of its own.
BENCHMARK(BM_QPainterFillAndTiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The steps on their own, on a kept page bitmap.
void BM_Step(benchmark::State& state) {
  Page page;
  CLxDib cache(LxCreateDib32(nullptr, kPageWidth, kPageHeight, 0));
  page.fill.Paint(cache.GetHandle(), nullptr);
  const int step = static_cast<int>(state.range(0));
  for (auto _ : state) {
    switch (step) {
    case 0:
      page.fill.Paint(cache.GetHandle(), nullptr);
      break;
    case 1:
      page.picture.Paint(cache.GetHandle(), nullptr);
      break;
    case 2:
      page.effects.Apply(cache.GetHandle());
      break;
    case 3: {
      HBITMAP shadow = page.shadow.Render(cache.GetHandle(), 0);
      benchmark::DoNotOptimize(shadow);
      platform::DeleteObject(shadow);
      break;
    }
    }
  }
  static const char* const kNames[] = {"fill", "tiled picture", "effects", "shadow"};
  state.SetLabel(kNames[step]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Step)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The shape mask cut of a page: the mask stretched to the page and multiplied into the alpha.
void BM_ShapeCut(benchmark::State& state) {
  CPrtShape shape(14, 1);
  shape.SetState(1);
  shape.GetPath().AssignText(WritePicture("vantorel-bench-mask.bmp", 480, 270).u16string());
  shape.ApplyRunMode(2);
  CLxDib cache(LxCreateDib32(nullptr, kPageWidth, kPageHeight, 255));
  for (auto _ : state) benchmark::DoNotOptimize(shape.CutToShape(cache.GetHandle()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShapeCut)->Unit(benchmark::kMillisecond);

} // namespace
