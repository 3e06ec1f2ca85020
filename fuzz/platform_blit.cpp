// Fuzz target: the blits between memory contexts (BitBlt, StretchBlt in every mode, AlphaBlend)
// over bitmaps of every depth, with arbitrary positions and sizes. A halftone stretch of a
// one-colour source onto a 32-bpp bitmap must give each pixel that colour or leave it alone.

#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_object.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};

// Mostly small numbers around the bitmaps, sometimes any int.
int Coordinate(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange(-40, 40) : in.ConsumeIntegral<int>();
}

// A bitmap selected into a memory context of its own.
class Surface {
public:
  Surface(FuzzedDataProvider& in, int bpp) {
    BITMAPINFOHEADER header;
    header.biWidth = in.ConsumeIntegralInRange(1, 24);
    header.biHeight = in.ConsumeIntegralInRange(1, 24) * (in.ConsumeBool() ? -1 : 1);
    header.biBitCount = static_cast<WORD>(bpp);
    header.biClrUsed = in.ConsumeIntegralInRange<DWORD>(0, 256);
    // Numbers come from the end of the input, bytes from its front: the colours and the
    // pixels never shift the positions and sizes that follow.
    std::vector<RGBQUAD> colors(256);
    const std::vector<BYTE> table = in.ConsumeBytes<BYTE>(3 * header.biClrUsed);
    for (std::size_t i = 0; i + 2 < table.size(); i += 3)
      colors[i / 3] = RGBQUAD{table[i], table[i + 1], table[i + 2], 0};
    void* bits = nullptr;
    bitmap_ = platform::CreateDIBSection(nullptr, &header, colors.data(), &bits);
    BITMAP bm;
    if (!bitmap_ || !platform::GetBitmapObject(bitmap_, &bm)) std::abort();
    const std::vector<BYTE> fill = in.ConsumeBytes<BYTE>(static_cast<std::size_t>(bm.bmWidthBytes) *
                                                         static_cast<std::size_t>(bm.bmHeight));
    if (!fill.empty()) std::memcpy(bits, fill.data(), fill.size());
    dc_ = platform::CreateCompatibleDC(nullptr);
    platform::SelectObject(dc_, bitmap_);
  }
  ~Surface() {
    platform::DeleteDC(dc_);
    platform::DeleteObject(bitmap_);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HDC Dc() const { return dc_; }
  HBITMAP Bitmap() const { return bitmap_; }

private:
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
};

int Depth(FuzzedDataProvider& in) {
  return kDepths[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kDepths) - 1)];
}

// The pixels of a 32-bpp bitmap as dwords.
std::vector<std::uint32_t> Pixels(HBITMAP bitmap) {
  BITMAP bm;
  platform::GetBitmapObject(bitmap, &bm);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(bm.bmWidth) *
                                 static_cast<std::size_t>(bm.bmHeight));
  std::memcpy(out.data(), bm.bmBits, out.size() * 4);
  return out;
}

void UniformHalftone(FuzzedDataProvider& in) {
  Surface target(in, 32);
  BITMAPINFOHEADER header;
  header.biWidth = in.ConsumeIntegralInRange(1, 24);
  header.biHeight = -in.ConsumeIntegralInRange(1, 24);
  header.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP source = platform::CreateDIBSection(nullptr, &header, nullptr, &bits);
  const std::uint32_t colour = in.ConsumeIntegral<std::uint32_t>();
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (LONG i = 0; i < header.biWidth * -header.biHeight; ++i) pixels[i] = colour;
  HDC from = platform::CreateCompatibleDC(nullptr);
  platform::SelectObject(from, source);
  const std::vector<std::uint32_t> before = Pixels(target.Bitmap());
  platform::SetStretchBltMode(target.Dc(), HALFTONE);
  const int x = Coordinate(in), y = Coordinate(in), w = Coordinate(in), h = Coordinate(in);
  const int sx = Coordinate(in), sy = Coordinate(in), sw = Coordinate(in), sh = Coordinate(in);
  platform::StretchBlt(target.Dc(), x, y, w, h, from, sx, sy, sw, sh, SRCCOPY);
  const std::vector<std::uint32_t> after = Pixels(target.Bitmap());
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i] && after[i] != colour) std::abort();
  platform::DeleteDC(from);
  platform::DeleteObject(source);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    UniformHalftone(in);
    return 0;
  }
  Surface target(in, Depth(in));
  Surface source(in, Depth(in));
  for (int step = 0; step < 8 && in.remaining_bytes() > 0; ++step) {
    // The source may be the target's own context.
    const HDC from = in.ConsumeBool() ? source.Dc() : target.Dc();
    const int x = Coordinate(in), y = Coordinate(in), w = Coordinate(in), h = Coordinate(in);
    const int sx = Coordinate(in), sy = Coordinate(in);
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
      platform::BitBlt(target.Dc(), x, y, w, h, from, sx, sy, SRCCOPY);
      break;
    case 1:
      platform::SetStretchBltMode(target.Dc(), in.ConsumeIntegralInRange(1, 4));
      platform::StretchBlt(target.Dc(), x, y, w, h, from, sx, sy, Coordinate(in), Coordinate(in),
                           SRCCOPY);
      break;
    default: {
      platform::BLENDFUNCTION blend;
      blend.SourceConstantAlpha = in.ConsumeIntegral<BYTE>();
      blend.AlphaFormat = in.ConsumeBool() ? platform::AC_SRC_ALPHA : 0;
      platform::AlphaBlend(target.Dc(), x, y, w, h, from, sx, sy, Coordinate(in), Coordinate(in),
                           blend);
      break;
    }
    }
  }
  return 0;
}
