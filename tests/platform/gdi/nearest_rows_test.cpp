/*
 * Checks nearest-pixel picking at two levels. The first test compares the dispatched row routine
 * with its scalar form on each available instruction set, using arbitrary column lists. The other
 * two draw whole bitmaps through StretchBlt and AlphaBlend and work out the expected source pixel
 * for each target pixel from the coordinates alone, so they also cover edge cutting and pixels
 * that must stay untouched. Those two leave the choice of instruction set to Highway.
 */
#include "platform/gdi/simd_targets.h" // before Highway

#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/alpha_blend_rows_p.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/nearest_rows_p.h"
#include "test_bitmap.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(NearestRows, MatchThePlainFormOnEveryInstructionSet) {
  const std::size_t lengths[] = {0, 1, 7, 8, 15, 16, 17, 33, 100};
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    SCOPED_TRACE(hwy::TargetName(target));
    hwy::SetSupportedTargetsForTest(target);
    std::mt19937 random(5);
    // Includes 2-byte pixels, which the bitmap tests below leave out.
    for (int bytes = 1; bytes <= 4; ++bytes) {
      for (std::size_t n : lengths) {
        // Columns rising, falling back and repeating, over a source row of 50 pixels.
        std::vector<std::int32_t> columns(n);
        // Columns stay in 0 to 49, since the source row holds exactly 50 pixels.
        for (std::int32_t& c : columns) c = static_cast<std::int32_t>(random() % 50);
        std::vector<BYTE> source(50 * static_cast<std::size_t>(bytes));
        for (BYTE& b : source) b = static_cast<BYTE>(random());
        // Three extra bytes of 9 follow the pixels, so a store running past the row's end shows up
        // as a difference. With 7 pixels of 3 bytes the row ends at byte 21 and bytes 21 to 23
        // must still match.
        std::vector<BYTE> expected(n * static_cast<std::size_t>(bytes) + 3, 9);
        std::vector<BYTE> actual = expected;
        platform::NearestRowScalar(expected.data(), source.data(), columns.data(), n, bytes);
        platform::NearestRow(actual.data(), source.data(), columns.data(), n, bytes);
        ASSERT_EQ(actual, expected) << bytes << " bytes, pixels " << n;
      }
    }
  }
  // Ends the forced target, so the tests below run with the normal choice.
  hwy::SetSupportedTargetsForTest(0);
}


// Stretches random bitmaps and checks the whole target, inside and outside the block. A target
// pixel has to change only when it lies in the block and its source position lies in the source
// bitmap; otherwise it keeps its earlier bytes.
TEST(NearestRows, StretchBetweenBitmapsTakesTheSourcePixelNearestEachCentre) {
  struct Case {
    int x, y, w, h, sx, sy, sw, sh;
  };
  // Enlarged, shrunk, cut by either bitmap's edges and hanging past the source.
  const Case cases[] = {{0, 0, 40, 30, 0, 0, 13, 7},   {3, 2, 11, 9, 2, 1, 17, 23},
                        {-5, -4, 40, 40, 0, 0, 20, 20}, {10, 10, 40, 40, 0, 0, 20, 20},
                        {0, 0, 37, 29, -6, -3, 25, 18}, {1, 1, 30, 20, 15, 10, 12, 9}};
  std::mt19937 random(8);
  for (const int bpp : {8, 24, 32}) {
    for (const Case& c : cases) {
      TestBitmap source(20, 16, bpp), target(33, 27, bpp);
      for (LONG k = 0; k < source.stride * source.height; ++k)
        source.bits[k] = static_cast<BYTE>(random());
      for (LONG k = 0; k < target.stride * target.height; ++k)
        target.bits[k] = static_cast<BYTE>(random());
      // Taken before the draw, as the expected value for pixels the stretch must leave alone.
      std::vector<BYTE> before(target.bits, target.bits + target.stride * target.height);
      HDC from = platform::CreateCompatibleDC(nullptr), to = platform::CreateCompatibleDC(nullptr);
      platform::SelectObject(from, source.handle);
      platform::SelectObject(to, target.handle);
      // This mode picks single source pixels; HALFTONE would average them and break the formula
      // below.
      platform::SetStretchBltMode(to, COLORONCOLOR);
      ASSERT_TRUE(platform::StretchBlt(to, c.x, c.y, c.w, c.h, from, c.sx, c.sy, c.sw, c.sh,
                                       SRCCOPY));
      platform::DeleteDC(from);
      platform::DeleteDC(to);
      const int bytes = bpp / 8;
      for (std::int64_t y = 0; y < target.height; ++y) {
        for (std::int64_t x = 0; x < target.width; ++x) {
          // Offsets within the block, not the bitmap: with c.x at -5, target column 0 is already
          // block column 5.
          const std::int64_t i = x - c.x, j = y - c.y;
          const BYTE* expected = before.data() + y * target.stride + x * bytes;
          if (i >= 0 && i < c.w && j >= 0 && j < c.h) {
            // The centre of block column i is (i + 1/2) * sw / w, doubled above and below to stay
            // in integers. For w 40 and sw 13, column 4 gives 9 * 13 / 80 = 1 and column 39 gives
            // 79 * 13 / 80 = 12, the last one. Adding c.sx after the division keeps the rounding
            // downward even when c.sx is negative.
            const std::int64_t sx = c.sx + (2 * i + 1) * c.sw / (2 * c.w);
            const std::int64_t sy = c.sy + (2 * j + 1) * c.sh / (2 * c.h);
            // With sx -6, sw 25 and w 37, column 8 maps to -6 + 5 = -1 and keeps its old bytes,
            // while column 9 maps to 0 and is drawn.
            if (sx >= 0 && sx < source.width && sy >= 0 && sy < source.height)
              expected = source.Pixel(sx, sy);
          }
          ASSERT_EQ(std::memcmp(target.Pixel(x, y), expected, static_cast<std::size_t>(bytes)), 0)
              << bpp << " bpp, case " << (&c - cases) << ", pixel " << x << "," << y;
        }
      }
    }
  }
}

// Applies the same centre formula to a blend. The expected colour comes from ComposePixel, so what
// is tested here is which source pixel is taken, which target pixels are touched and how the
// depths combine.
TEST(NearestRows, StretchedAlphaBlendComposesTheNearestSourcePixel) {
  struct Case {
    int x, y, w, h, sx, sy, sw, sh;
  };
  // These source blocks lie wholly inside the 20 x 16 source, the second reaching 2 + 17 = 19 and
  // 1 + 15 = 16. That is why the source position needs no bounds test below.
  const Case cases[] = {{0, 0, 40, 30, 0, 0, 13, 7}, {-3, 2, 25, 9, 2, 1, 17, 15},
                        {5, -4, 30, 40, 0, 0, 20, 16}};
  std::mt19937 random(12);
  for (const int sourceBpp : {24, 32}) {
    for (const int targetBpp : {24, 32}) {
      for (const bool perPixel : {false, true}) {
        if (perPixel && sourceBpp != 32) continue;
        for (const Case& c : cases) {
          TestBitmap source(20, 16, sourceBpp), target(33, 27, targetBpp);
          for (LONG k = 0; k < source.stride * source.height; ++k)
            source.bits[k] = static_cast<BYTE>(random());
          for (LONG k = 0; k < target.stride * target.height; ++k)
            target.bits[k] = static_cast<BYTE>(random());
          std::vector<BYTE> before(target.bits, target.bits + target.stride * target.height);
          HDC from = platform::CreateCompatibleDC(nullptr);
          HDC to = platform::CreateCompatibleDC(nullptr);
          platform::SelectObject(from, source.handle);
          platform::SelectObject(to, target.handle);
          BLENDFUNCTION blend{};
          blend.BlendOp = AC_SRC_OVER;
          blend.SourceConstantAlpha = 170;
          blend.AlphaFormat = perPixel ? AC_SRC_ALPHA : 0;
          ASSERT_TRUE(
              platform::AlphaBlend(to, c.x, c.y, c.w, c.h, from, c.sx, c.sy, c.sw, c.sh, blend));
          platform::DeleteDC(from);
          platform::DeleteDC(to);
          const int db = targetBpp / 8, sb = sourceBpp / 8;
          for (std::int64_t y = 0; y < target.height; ++y) {
            for (std::int64_t x = 0; x < target.width; ++x) {
              const std::int64_t i = x - c.x, j = y - c.y;
              const BYTE* old = before.data() + y * target.stride + x * db;
              // Starts as the old pixel, so a position outside the block is compared with its
              // unchanged bytes. A 24-bpp pixel has no fourth byte and gets 0 there.
              unsigned out[4] = {old[0], old[1], old[2], db == 4 ? old[3] : 0u};
              if (i >= 0 && i < c.w && j >= 0 && j < c.h) {
                // In the second case target column 0 is block column 3, which reads source column
                // 2 + 7 * 17 / 50 = 4.
                const BYTE* p = source.Pixel(c.sx + (2 * i + 1) * c.sw / (2 * c.w),
                                             c.sy + (2 * j + 1) * c.sh / (2 * c.h));
                unsigned s[4] = {p[0], p[1], p[2], sb == 4 ? p[3] : 0u};
                // A separate copy of the old pixel, because out receives the result.
                const unsigned d[4] = {out[0], out[1], out[2], out[3]};
                platform::ComposePixel(s, d, perPixel, 170, out);
              }
              // Compares db channels, so at 32 bpp the target's fourth byte has to match as well.
              for (int ch = 0; ch < db; ++ch)
                ASSERT_EQ(target.Pixel(x, y)[ch], out[ch])
                    << sourceBpp << " onto " << targetBpp << " per pixel " << perPixel
                    << ", case " << (&c - cases) << ", pixel " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

} // namespace
