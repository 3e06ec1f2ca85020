// Fuzz target: a picture's drawing and sizing operations (CLxDib) with arbitrary rectangles,
// opacities, stretch modes and sizing flags, onto bitmaps of every depth (badge sizes are
// fractions of the rectangle). The sizes of the pictures the operations make are kept small;
// where they draw is not.

#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "graphics/selected_bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};

// Mostly small numbers around the bitmaps, sometimes any int.
int Coordinate(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange(-40, 40) : in.ConsumeIntegral<int>();
}

RECT Rect(FuzzedDataProvider& in) {
  return RECT{Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in)};
}

// A top-down bitmap of up to 24 x 24 pixels; numbers come from the end of the input and the
// pixel bytes from its front, so the bytes never shift the numbers that follow.
HBITMAP Bitmap(FuzzedDataProvider& in) {
  const int bpp = kDepths[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kDepths) - 1)];
  const int width = in.ConsumeIntegralInRange(1, 24), height = in.ConsumeIntegralInRange(1, 24);
  void* bits = nullptr;
  HBITMAP bitmap = LxCreateTopDownDib(width, height, bpp, nullptr, &bits);
  if (!bitmap) return nullptr;
  const std::vector<BYTE> fill =
      in.ConsumeBytes<BYTE>(LxDibImageSize(width, height, static_cast<WORD>(bpp)));
  if (!fill.empty()) std::memcpy(bits, fill.data(), fill.size());
  return bitmap;
}

int Mode(FuzzedDataProvider& in) {
  return in.ConsumeIntegralInRange(0, 5);
}

int Side(FuzzedDataProvider& in) {
  return in.ConsumeIntegralInRange(-8, 64);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  CLxDib picture(Bitmap(in));
  CLxDib target(Bitmap(in));
  for (int step = 0; step < 6 && in.remaining_bytes() > 0 && !picture.IsNull(); ++step) {
    const int opacity = in.ConsumeIntegralInRange(-10, 300);
    const bool whole = in.ConsumeBool();
    const RECT source = Rect(in);
    const RECT* part = whole ? nullptr : &source;
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: {
      LxSelectedBitmap to(target.GetHandle());
      picture.DrawAt(to, Coordinate(in), Coordinate(in), opacity, part, Mode(in));
      break;
    }
    case 1: {
      LxSelectedBitmap to(target.GetHandle());
      picture.DrawInRect(to, Rect(in), opacity, part, Mode(in));
      break;
    }
    case 2:
      picture.DrawInRectOnBitmap(target.GetHandle(), Rect(in), opacity, part, Mode(in));
      break;
    case 3: {
      const double smallest = in.ConsumeFloatingPointInRange(0.0, 1.0);
      const double largest = in.ConsumeFloatingPointInRange(0.0, 1.0);
      LxSelectedBitmap to(target.GetHandle());
      picture.DrawBadge(to, Rect(in), opacity, smallest, largest);
      break;
    }
    case 4: {
      const double smallest = in.ConsumeFloatingPointInRange(0.0, 1.0);
      const double largest = in.ConsumeFloatingPointInRange(0.0, 1.0);
      picture.DrawBadgeOnBitmap(target.GetHandle(), opacity, smallest, largest);
      break;
    }
    case 5: {
      // Scaled pictures stay within 64 x 64, however many steps scale them up.
      const SIZE now = LxGetBitmapSize(picture.GetHandle());
      const double most = 64.0 / std::max<LONG>({now.cx, now.cy, 1});
      picture.Scale(in.ConsumeFloatingPointInRange(-1.0, most), Mode(in), Coordinate(in),
                    in.ConsumeBool());
      break;
    }
    case 6:
      picture.Copy();
      break;
    case 7:
      picture.FitInside(Coordinate(in), Coordinate(in), Mode(in), Coordinate(in), in.ConsumeBool());
      break;
    case 8:
      picture.FitInsideIfLarger(Coordinate(in), Coordinate(in), Mode(in), Coordinate(in),
                                in.ConsumeBool());
      break;
    default:
      picture.ApplySizing(Side(in), Side(in), in.ConsumeIntegral<BYTE>(),
                          in.ConsumeIntegralInRange(0, 9), in.ConsumeIntegralInRange(-2, 30),
                          in.ConsumeIntegral<COLORREF>());
      break;
    }
  }
  return 0;
}
