/*
 * Makes the demo's pictures and sound by calculation instead of loading them. The two picture
 * functions hand a per-pixel colour function to EncodePicture, which fills a 32-bit bitmap and
 * returns it as PNG bytes. The chime is computed sample by sample first, because the WAV header in
 * front of the samples has to state their length. The functions share no state, and the results
 * are plain byte vectors owned by the caller.
 */
#include "demo/demo_media.h"

#include "graphics/lx_dib.h"
#include "platform/gdi/bitmap.h"
#include "platform/imaging/picture_encoder.h"

#include <cmath>
#include <numbers>

namespace {

// A 32-bpp top-down picture whose pixels pixel(x, y) answers as 0xAARRGGBB, encoded as PNG;
// empty when it cannot be made.
template <class PixelFn>
std::vector<std::uint8_t> EncodePicture(int width, int height, PixelFn pixel) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = width;
  // A negative height makes the bitmap top-down: row 0 in memory is the top row, which the loop
  // below relies on.
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  void* bits = nullptr;
  CLxDib picture;
  picture.Attach(platform::CreateDIBSection(nullptr, &header, nullptr, &bits));
  if (!picture.GetHandle() || !bits) return {};
  auto* row = static_cast<std::uint8_t*>(bits);
  // Rows are stepped by the stride of the bitmap format and not by a width assumed here.
  const auto stride = static_cast<std::size_t>(platform::DibStride(width, 32));
  for (int y = 0; y < height; ++y, row += stride) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = pixel(x, y);
      std::uint8_t* out = row + 4 * static_cast<std::size_t>(x);
      // The bytes of a pixel lie in the order blue, green, red, alpha, which is the colour value
      // from its lowest byte up.
      out[0] = static_cast<std::uint8_t>(argb & 0xFF);
      out[1] = static_cast<std::uint8_t>((argb >> 8) & 0xFF);
      out[2] = static_cast<std::uint8_t>((argb >> 16) & 0xFF);
      out[3] = static_cast<std::uint8_t>(argb >> 24);
    }
  }
  std::vector<std::uint8_t> png;
  if (!platform::EncodeBitmap(picture.GetHandle(), platform::ImageFormat::Png, png)) return {};
  return png;
}

// Each part must be within 0 to 255; nothing is masked, so a larger value would spill into its
// neighbour.
std::uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
         (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// Integer steps from one value to another: Mix(120, 220, 6, 12) is 120 + 100 * 6 / 12 = 170. steps
// must not be 0.
int Mix(int from, int to, int step, int steps) {
  return from + (to - from) * step / steps;
}

// Low byte first, as WAV files store their numbers.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

// The array of five takes a literal of exactly four letters; its closing zero is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

std::vector<std::uint8_t> MakeEmblemPicture(int width, int height) {
  // The square root is exact in IEEE arithmetic: the rings' edges are the same on every machine.
  const int cx = width / 2, cy = height / 2;
  // One pixel less than half the shorter side keeps the disc inside the picture: 64 x 64 gives
  // centre 32 and radius 31.
  const int radius = (width < height ? width : height) / 2 - 1;
  return EncodePicture(width, height, [=](int x, int y) {
    const int dx = x - cx, dy = y - cy;
    const int distance = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (distance > radius) return Argb(0, 0, 0, 0);
    // Rings from the rim inwards, 12 of them.
    const int ring = (radius - distance) * 12 / (radius + 1);
    // ring runs from 0 at the rim to 11 at the centre; with radius 31 the centre gives 31 * 12 /
    // 32 = 11. The blue rings 0, 3, 6 and 9 brighten inwards through 120, 145, 170 and 195.
    if (ring % 3 == 0) return Argb(255, 32, 64, Mix(120, 220, ring, 12));
    if (ring % 3 == 1) return Argb(255, 240, Mix(140, 210, ring, 12), 40);
    return Argb(255, 250, 250, 250);
  });
}

std::vector<std::uint8_t> MakeStripesPicture(int width, int height) {
  return EncodePicture(width, height, [=](int x, int y) {
    // x + y is constant along a diagonal, so bands of 12 alternate; the odd ones get the same
    // colour at three quarters strength.
    const bool stripe = ((x + y) / 12) % 2 == 0;
    const int r = Mix(40, 200, x, width), g = Mix(160, 60, y, height), b = Mix(210, 110, x, width);
    return stripe ? Argb(255, r, g, b) : Argb(255, r * 3 / 4, g * 3 / 4, b * 3 / 4);
  });
}

std::vector<std::uint8_t> MakeChimeSound() {
  constexpr std::uint32_t kRate = 22050;
  // The division rounds down to 7,717 samples, or 15,434 bytes.
  constexpr std::uint32_t kSamples = kRate * 35 / 100; // 0.35 s
  std::vector<std::uint8_t> samples;
  samples.reserve(kSamples * 2);
  for (std::uint32_t i = 0; i < kSamples; ++i) {
    // 880 Hz, then 660 Hz from the second third, fading out.
    const double frequency = i < kSamples / 3 ? 880.0 : 660.0;
    const double t = static_cast<double>(i) / kRate;
    const double fade = 1.0 - static_cast<double>(i) / kSamples;
    // The factor 0.45 keeps the peak near 14,745, well inside the 16-bit range.
    const double value = std::sin(2.0 * std::numbers::pi * frequency * t) * fade * 0.45;
    const auto sample = static_cast<std::int16_t>(std::lround(value * 32767.0));
    PutU16(samples, static_cast<std::uint16_t>(sample));
  }
  std::vector<std::uint8_t> wav;
  wav.reserve(44 + samples.size());
  PutTag(wav, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
  // samples.
  PutU32(wav, 36 + static_cast<std::uint32_t>(samples.size()));
  PutTag(wav, "WAVE");
  PutTag(wav, "fmt ");
  PutU32(wav, 16);
  PutU16(wav, 1); // PCM
  PutU16(wav, 1); // mono
  PutU32(wav, kRate);
  PutU32(wav, kRate * 2); // bytes per second
  PutU16(wav, 2);         // bytes per frame
  PutU16(wav, 16);        // bits per sample
  PutTag(wav, "data");
  PutU32(wav, static_cast<std::uint32_t>(samples.size()));
  for (std::uint8_t byte : samples) wav.push_back(byte);
  return wav;
}
