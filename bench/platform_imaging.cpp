// Decoding speed of the imaging kit on a 4000 x 3000 JPEG and PNG, side by side with Qt's reader
// on the same bytes. The files are made when the benchmark starts (by Qt's writers) and kept in
// memory only.

#include "platform/imaging/imaging.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Something like a photograph: smooth shapes with fine noise, so that neither format finds it
// trivially compressible.
QImage MakePicture() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::uint32_t seed = 1;
  for (int y = 0; y < kHeight; ++y) {
    // Format_RGB32 holds one 32-bit QRgb per pixel, so a scan line can be written as an array of
    // them.
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      // The unsigned product wraps modulo 2^32, and the seed starts at 1, so the picture's noise
      // is the same in each run.
      seed = seed * 1664525u + 1013904223u;
      // The top four bits give 0 to 15, shifted here to -8 to 7; the low bits of such a generator
      // repeat too soon to serve as noise.
      const int noise = static_cast<int>(seed >> 28) - 8;
      const double fx = x / 400.0, fy = y / 300.0;
      const int r = static_cast<int>(128 + 100 * std::sin(fx + 0.5 * fy)) + noise;
      const int g = static_cast<int>(128 + 100 * std::cos(0.7 * fx - fy)) + noise;
      const int b = static_cast<int>(128 + 100 * std::sin(0.3 * fx * fy)) + noise;
      // With an amplitude of 100 around 128 and this noise the shades stay within 20 to 235. The
      // clamp matters once those numbers are raised: qRgb keeps only the low eight bits, so 260
      // would turn into 4.
      row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    }
  }
  return image;
}

QByteArray Encode(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes;
}

struct Files {
  QByteArray jpeg;
  QByteArray png;
};

// Built on the first call and kept until the program ends. The benchmarks call it for an argument,
// before the timed loop starts, so drawing and encoding the picture are not measured.
const Files& TheFiles() {
  static const Files files = [] {
    const QImage picture = MakePicture();
    return Files{Encode(picture, "JPEG", 90), Encode(picture, "PNG", -1)};
  }();
  return files;
}

// The picture is made anew in each pass, so allocating and freeing its pixels counts in the time,
// as it does for the QImage in DecodeWithQt. The kit is passed Unknown as the format, while Qt is
// given its name.
void DecodeWithKit(benchmark::State& state, const QByteArray& bytes) {
  const auto* data = reinterpret_cast<const BYTE*>(bytes.constData());
  for (auto _ : state) {
    platform::Picture picture;
    if (!platform::DecodePicture(data, static_cast<std::size_t>(bytes.size()),
                                 platform::ImageFormat::Unknown, &picture)) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
  // The rate multiplies the 12 Mpixel of one pass by the number of passes and divides by the time:
  // 100 ms a pass gives 120 Mpixel/s.
  state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void DecodeWithQt(benchmark::State& state, const QByteArray& bytes, const char* format) {
  for (auto _ : state) {
    QImage image;
    if (!image.loadFromData(bytes, format)) {
      state.SkipWithError("decode failed");
      break;
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
  state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Jpeg4000x3000_Kit(benchmark::State& state) {
  DecodeWithKit(state, TheFiles().jpeg);
}
void BM_Jpeg4000x3000_Qt(benchmark::State& state) {
  DecodeWithQt(state, TheFiles().jpeg, "JPEG");
}
void BM_Png4000x3000_Kit(benchmark::State& state) {
  DecodeWithKit(state, TheFiles().png);
}
void BM_Png4000x3000_Qt(benchmark::State& state) {
  DecodeWithQt(state, TheFiles().png, "PNG");
}

BENCHMARK(BM_Jpeg4000x3000_Kit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg4000x3000_Qt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png4000x3000_Kit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png4000x3000_Qt)->Unit(benchmark::kMillisecond);

} // namespace
