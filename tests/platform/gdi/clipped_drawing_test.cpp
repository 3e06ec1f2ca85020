// BitBlt, StretchBlt and AlphaBlend inside a clip region: the pixels inside are those the call
// draws without a clip, the pixels outside stay as they were.

#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"
#include "test_bitmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Draws onto a fresh copy of the target's first pixels, with or without the clip region.
std::vector<BYTE> DrawOnce(const TestBitmap& source, TestBitmap& target,
                           const std::vector<BYTE>& start, HRGN clip,
                           const std::function<void(HDC to, HDC from)>& draw) {
  // The target bitmap is reused between draws, so without this reset a blend would compose onto
  // the previous result.
  std::copy(start.begin(), start.end(), target.bits);
  HDC from = platform::CreateCompatibleDC(nullptr);
  HDC to = platform::CreateCompatibleDC(nullptr);
  platform::SelectObject(from, source.handle);
  platform::SelectObject(to, target.handle);
  if (clip) platform::SelectClipRgn(to, clip);
  draw(to, from);
  platform::DeleteDC(from);
  platform::DeleteDC(to);
  // Copies whole strides, so any row padding comes along and offsets computed from the stride stay
  // valid.
  return {target.bits, target.bits + target.stride * target.height};
}

TEST(ClippedDrawing, EveryCopyAndBlendKeepsToTheClipRegion) {
  // Two rectangles, one of them cut by the bitmap's right edge.
  HRGN clip = platform::CreateRectRgn(3, 2, 12, 9);
  HRGN second = platform::CreateRectRgn(20, 5, 40, 25);
  // The union is written into clip itself, so second can be deleted straight after.
  platform::CombineRgn(clip, clip, second, RGN_OR);
  platform::DeleteObject(second);
  // The same union worked out by hand, with right and bottom edges exclusive: (11, 8) is inside,
  // (12, 8) is not. The second rectangle needs no upper x test because it ends at 40 and the
  // target is only 33 pixels wide.
  const auto inside = [](LONG x, LONG y) {
    return (x >= 3 && x < 12 && y >= 2 && y < 9) || (x >= 20 && y >= 5 && y < 25);
  };

  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA};
  // With AlphaFormat 0 the source's fourth byte takes no part, only the constant 120 does.
  BLENDFUNCTION constant{AC_SRC_OVER, 0, 120, 0};
  struct Case {
    std::string name;
    std::function<void(HDC, HDC)> draw;
  };
  // Several blocks also overhang the 33 x 27 target, so clipping to the bitmap and to the region
  // act together. The nearest stretch, for example, covers x from -2 to 38 and y from 0 to 30.
  const Case cases[] = {
      {"bitblt", [](HDC to, HDC from) { platform::BitBlt(to, 1, 1, 30, 25, from, 0, 0, SRCCOPY); }},
      {"nearest stretch",
       [](HDC to, HDC from) {
         platform::SetStretchBltMode(to, COLORONCOLOR);
         platform::StretchBlt(to, -2, 0, 40, 30, from, 1, 1, 13, 9, SRCCOPY);
       }},
      {"halftone stretch",
       [](HDC to, HDC from) {
         platform::SetStretchBltMode(to, HALFTONE);
         platform::StretchBlt(to, 0, -1, 33, 31, from, 0, 0, 20, 16, SRCCOPY);
       }},
      {"alpha blend",
       [&](HDC to, HDC from) { platform::AlphaBlend(to, 2, 1, 20, 16, from, 0, 0, 20, 16, perPixel); }},
      {"stretched alpha blend",
       [&](HDC to, HDC from) { platform::AlphaBlend(to, 0, 0, 33, 27, from, 0, 0, 20, 16, constant); }},
  };
  std::mt19937 random(3);
  for (const int bpp : {24, 32}) {
    // The source stays at 32 bpp for both target depths because the per-pixel blend reads its
    // alpha byte.
    TestBitmap source(20, 16, 32), target(33, 27, bpp);
    for (LONG k = 0; k < source.stride * source.height; ++k) source.bits[k] = static_cast<BYTE>(random());
    std::vector<BYTE> start(target.stride * target.height);
    for (BYTE& b : start) b = static_cast<BYTE>(random());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + ", " + std::to_string(bpp) + " bpp");
      // The unclipped draw is the reference, so this checks where pixels land under a clip, not
      // whether the drawing itself is right.
      const std::vector<BYTE> whole = DrawOnce(source, target, start, nullptr, c.draw);
      const std::vector<BYTE> clipped = DrawOnce(source, target, start, clip, c.draw);
      // A call that drew nothing would leave both results equal to start and pass the pixel loop
      // below, so the unclipped draw has to change something.
      ASSERT_NE(whole, start);
      const int bytes = bpp / 8;
      for (LONG y = 0; y < target.height; ++y) {
        for (LONG x = 0; x < target.width; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(target.stride) +
                                 static_cast<std::size_t>(x) * static_cast<std::size_t>(bytes);
          const std::vector<BYTE>& expected = inside(x, y) ? whole : start;
          for (int ch = 0; ch < bytes; ++ch) {
            ASSERT_EQ(clipped[at + ch], expected[at + ch]) << "pixel " << x << "," << y;
          }
        }
      }
    }
  }
  // Deleted only here because the region is selected into a new device context for each case and
  // depth.
  platform::DeleteObject(clip);
}

} // namespace
