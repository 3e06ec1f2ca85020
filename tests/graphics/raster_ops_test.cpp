/*
 * Exercises the raster operations on bitmaps small enough for each expected pixel to be worked out
 * by hand. A test fills a source, runs an operation, checks the return value and reads pixels back
 * on both sides of the affected edges. Bitmaps live in owning CLxDib locals, so they are gone
 * before the fixture compares the count of live drawing objects. Pixel bytes run blue, green, red
 * while RGB() takes red first. Rectangles for tiling, frames and blends include their right and
 * bottom edges; those for cropping and DrawInRect stop before them.
 */
#include "graphics/raster_ops.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/hls.h"
#include "graphics/lx_dib.h"
#include "platform/gdi/region.h"
#include "platform/gdi/sys_colors.h"
#include "platform/base/system_info.h"
#include "storage/version_code.h"

#include "raster_fixture.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using raster_test::Fill;
using raster_test::Held;
using raster_test::Px;
using raster_test::SetPx;
using Bytes = std::vector<BYTE>;

namespace {

// Adds the undoing of platform overrides to the leak check. The system colour and Windows version
// are shared by the whole test process, so a test that changes them would otherwise affect the
// ones after it.
class RasterOpsTest : public raster_test::NoLeakTest {
protected:
  void TearDown() override {
    // TearDown also runs when a fatal assertion ends a test early, so the overrides are undone
    // here as well as in the test bodies.
    TestPlatform().ResetSysColors();
    TestPlatform().SetOsVersion(std::nullopt);
    // The version is cached, so removing the override takes effect only once the cache is dropped
    // too; the order is set first, then reset.
    ResetWindowsVersionCache();
    raster_test::NoLeakTest::TearDown();
  }
};

// A COLORREF has red in its lowest byte while a 24-bpp pixel starts with blue, so RGB(1, 2, 3)
// becomes the bytes {3, 2, 1}.
Bytes Bgr(COLORREF c) {
  return Bytes{GetBValue(c), GetGValue(c), GetRValue(c)};
}

// A w x h 24-bpp bitmap whose pixel (x, y) is (x, y, 100 + x + y).
HBITMAP Numbered(int w, int h) {
  // The caller owns the result; the tests pass it straight to a CLxDib, which frees it.
  HBITMAP b = LxCreateDib24(nullptr, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      SetPx(b, x, y, {static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>(100 + x + y)});
  return b;
}

// Repeats the formula of Numbered so that a target pixel can be compared with the source position
// it should come from: NumberedPx(2, 1) is {2, 1, 103}.
Bytes NumberedPx(int x, int y) {
  return Bytes{static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>(100 + x + y)};
}

TEST_F(RasterOpsTest, SizesAndFits) {
  const SIZE s = LxScaleSize(3, 5, 1.5);
  EXPECT_EQ(s.cx, 5); // 4.5 rounds up
  EXPECT_EQ(s.cy, 8); // 7.5 rounds up
  RECT r;
  // The four numbers are edges, not a position and a size: each is scaled and rounded alone, so 5
  // gives 2.5 and then 3, and 7 gives 3.5 and then 4.
  LxScaleRect(&r, -3, 1, 5, 7, 0.5);
  EXPECT_EQ(r.left, -2); // -1.5 rounds away from zero
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(r.bottom, 4);
  // Source size, box size, expected size.
  struct Case {
    int w, h, bw, bh, fw, fh;
  };
  // The smaller of the two ratios wins and the picture may grow: 3 x 2 in 10 x 10 scales by 10 / 3
  // to 10 x 6.67, rounded to 7. A source with no width gives 0 x 0 instead of a division by zero.
  for (const Case& c : {Case{200, 100, 50, 50, 50, 25}, Case{100, 200, 50, 50, 25, 50},
                        Case{3, 2, 10, 10, 10, 7}, Case{0, 2, 10, 10, 0, 0}}) {
    const SIZE f = LxFitSize(c.w, c.h, c.bw, c.bh);
    EXPECT_EQ(f.cx, c.fw) << c.w << "x" << c.h;
    EXPECT_EQ(f.cy, c.fh) << c.w << "x" << c.h;
  }
}

TEST_F(RasterOpsTest, Tiling) {
  CLxDib tile(Numbered(2, 2));
  CLxDib target(LxCreateDib24(nullptr, 6, 5));
  // Both edges are included: columns 1 to 5 and rows 1 to 3 are covered.
  const RECT area{1, 1, 5, 3};
  EXPECT_EQ(LxTileBitmap(target, &area, tile, 255), 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && y >= 1 && y <= 3;
      // The pattern starts at the corner of the area, not of the target: pixel (2, 1) shows tile
      // pixel (1, 0). Outside the area the new bitmap's zeros remain.
      EXPECT_EQ(Px(target, x, y), inside ? NumberedPx((x - 1) % 2, (y - 1) % 2) : Bytes(3, 0))
          << x << "," << y;
    }
  CLxDib empty;
  // A tile without a bitmap is refused with 0.
  EXPECT_EQ(LxTileBitmap(target, nullptr, empty, 255), 0);
  CLxDib fresh(LxTileIntoNew(tile, 3, 3));
  // The second copy starts at column and row 2 and is cut off after one pixel, leaving the tile's
  // first pixel in the corner.
  EXPECT_EQ(Px(fresh, 2, 2), NumberedPx(0, 0));
  // On a context the copies start at its origin and cover the rectangle's size.
  CLxDib onDc(LxCreateDib24(nullptr, 6, 1));
  {
    Held dc(onDc);
    // Columns 0 to 4 need three copies of the two-pixel tile. The last one is drawn whole, so
    // column 5 is covered as well, although it lies outside the rectangle.
    EXPECT_EQ(LxTileOnDc(dc, RECT{0, 0, 4, 0}, tile), 1);
  }
  for (int x = 0; x < 6; ++x) EXPECT_EQ(Px(onDc, x, 0), NumberedPx(x % 2, 0)) << x;
}

TEST_F(RasterOpsTest, TintAndThresholds) {
  CLxDib picture(LxCreateDib32(nullptr, 3, 1, 0));
  // The alpha of 9 is there to be replaced: the tint leaves the picture opaque.
  SetPx(picture, 0, 0, {255, 255, 255, 9});
  SetPx(picture, 1, 0, {0, 0, 0, 9});
  SetPx(picture, 2, 0, {128, 128, 128, 9});
  EXPECT_EQ(LxTintBitmap(picture, RGB(255, 0, 0)), 1);
  // White and black keep their colour under any tint because their lightness is at the end of the
  // scale.
  EXPECT_EQ(Px(picture, 0, 0), (Bytes{255, 255, 255, 255}));
  EXPECT_EQ(Px(picture, 1, 0), (Bytes{0, 0, 0, 255}));
  WORD h, l, s;
  LxRgbToHls(RGB(255, 0, 0), &h, &l, &s);
  // The tint gives hue and saturation and the pixel gives the lightness. Grey 128 on the 16-bit
  // scale is 128 * 257 = 32896. The product before the division, 2139062400, still fits in 32
  // unsigned bits.
  const COLORREF mid = LxHlsToRgb(h, static_cast<WORD>(255u * 128u * 0xFFFFu / 65025u), s);
  EXPECT_EQ(Px(picture, 2, 0), (Bytes{GetBValue(mid), GetGValue(mid), GetRValue(mid), 255}));

  CLxDib greys(LxCreateDib24(nullptr, 3, 1));
  SetPx(greys, 0, 0, {10, 10, 10});
  SetPx(greys, 1, 0, {100, 100, 100});
  SetPx(greys, 2, 0, {200, 200, 200});
  CLxDib band(LxCreateDib24(nullptr, 3, 1));
  // The threshold below rewrites its bitmap in place, so the band test needs its own copy taken
  // first.
  LxCopyBitmapRect(band, nullptr, greys, nullptr);
  // The arguments are the colour for pixels below the limit, the colour for the rest, and the
  // limit itself.
  EXPECT_EQ(LxThresholdByColor(greys, RGB(1, 1, 1), RGB(2, 2, 2), RGB(100, 100, 100)), 1);
  EXPECT_EQ(Px(greys, 0, 0), Bgr(RGB(1, 1, 1)));
  EXPECT_EQ(Px(greys, 1, 0), Bgr(RGB(2, 2, 2))); // not below
  EXPECT_EQ(Px(greys, 2, 0), Bgr(RGB(2, 2, 2)));
  // The range is taken between the two colours in either order.
  EXPECT_EQ(LxBandByColors(band, RGB(1, 1, 1), RGB(2, 2, 2), RGB(150, 150, 150), RGB(50, 50, 50)),
            1);
  EXPECT_EQ(Px(band, 0, 0), Bgr(RGB(1, 1, 1)));
  // 100 lies between 50 and 150 and takes the second colour; 10 and 200 lie outside and take the
  // first.
  EXPECT_EQ(Px(band, 1, 0), Bgr(RGB(2, 2, 2)));
  EXPECT_EQ(Px(band, 2, 0), Bgr(RGB(1, 1, 1)));
}

TEST_F(RasterOpsTest, Frames) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
  CLxDib target(LxCreateDib24(nullptr, 5, 5));
  // The rectangle includes row and column 4, so the frame reaches the last pixels of the 5 x 5
  // target. The colours are the fill, then top and left, then bottom and right.
  EXPECT_EQ(LxDrawFrame(target, RECT{0, 0, 4, 4}, green, red, blue, 1), 1);
  // Painted top, bottom, left, right: the left band wins the bottom-left corner, the right band
  // the top-right one.
  EXPECT_EQ(Px(target, 2, 0), Bgr(red));
  EXPECT_EQ(Px(target, 4, 0), Bgr(blue));
  EXPECT_EQ(Px(target, 0, 4), Bgr(red));
  EXPECT_EQ(Px(target, 2, 4), Bgr(blue));
  EXPECT_EQ(Px(target, 0, 2), Bgr(red));
  EXPECT_EQ(Px(target, 4, 2), Bgr(blue));
  EXPECT_EQ(Px(target, 2, 2), Bgr(green));
  // No fill leaves the inside; a tile covers it.
  Fill(target, {7, 7, 7});
  // Bands two pixels wide take up columns and rows 0, 1, 3 and 4, leaving (2, 2) as the whole
  // inside.
  EXPECT_EQ(LxDrawFrame(target, RECT{0, 0, 4, 4}, kLxNoColor, red, blue, 2), 1);
  EXPECT_EQ(Px(target, 2, 2), (Bytes{7, 7, 7}));
  EXPECT_EQ(Px(target, 1, 1), Bgr(red));
  CLxDib tile(Numbered(1, 1));
  EXPECT_EQ(LxDrawFrameTiled(target, RECT{0, 0, 4, 4}, kLxNoColor, red, blue, 1, tile, 255), 1);
  // This pixel was part of the blue band of the previous frame, so the tile must have painted over
  // it.
  EXPECT_EQ(Px(target, 3, 3), NumberedPx(0, 0));
  EXPECT_EQ(Px(target, 4, 4), Bgr(blue));
  // Without a target the call reports 0 and draws nothing.
  EXPECT_EQ(LxDrawFrame(nullptr, RECT{0, 0, 4, 4}, green, red, blue, 1), 0);
}

TEST_F(RasterOpsTest, NineGridSkins) {
  // A 6 x 6 skin of 2 x 2 cells numbered by their pixels; the centre cell is not uniform.
  CLxDib skin(Numbered(6, 6));
  // In this target the corner cells take columns 0, 1, 8, 9 and rows 0, 1, 6, 7. Columns 2 to 7
  // and rows 2 to 5 are left for the repeated edges and centre.
  CLxDib target(LxCreateDib24(nullptr, 10, 8));
  EXPECT_EQ(LxNineGridTiled(target, RECT{0, 0, 9, 7}, skin), 1);
  EXPECT_EQ(Px(target, 0, 0), NumberedPx(0, 0)); // corners
  EXPECT_EQ(Px(target, 9, 0), NumberedPx(5, 0));
  EXPECT_EQ(Px(target, 0, 7), NumberedPx(0, 5));
  EXPECT_EQ(Px(target, 9, 7), NumberedPx(5, 5));
  EXPECT_EQ(Px(target, 4, 0), NumberedPx(2, 0)); // top edge, repeated
  // Column 7 is 5 into the middle span; 5 % 2 = 1 picks the second column of the edge cell, which
  // is skin column 3.
  EXPECT_EQ(Px(target, 7, 1), NumberedPx(3, 1));
  EXPECT_EQ(Px(target, 0, 5), NumberedPx(0, 3)); // left edge
  EXPECT_EQ(Px(target, 5, 5), NumberedPx(3, 3)); // centre tiled from (2, 2)
  EXPECT_EQ(Px(target, 4, 4), NumberedPx(2, 2));
  CLxDib framed(LxCreateDib24(nullptr, 10, 8));
  EXPECT_EQ(LxNineGridFrame(framed, RECT{0, 0, 9, 7}, skin), 1);
  // The centre of a 6 x 6 skin is (3, 3). Tiling would have put (2, 2) here, so this pixel tells
  // the two functions apart.
  EXPECT_EQ(Px(framed, 4, 4), NumberedPx(3, 3)); // the skin's centre pixel fills the middle
  EXPECT_EQ(Px(framed, 5, 5), NumberedPx(3, 3));
  EXPECT_EQ(Px(framed, 9, 0), NumberedPx(5, 0));
  CLxDib blended(LxCreateDib24(nullptr, 10, 8));
  EXPECT_EQ(LxNineGridFrameBlend(blended, RECT{0, 0, 9, 7}, skin, 128), 1);
  // The blend drops the fraction: 5 * 128 / 255 is about 2.5 and gives 2, and 110 * 128 / 255 is
  // about 55.2 and gives 55.
  EXPECT_EQ(Px(blended, 9, 7), (Bytes{2, 2, 55})); // (5, 5, 110) at half opacity onto black
  EXPECT_EQ(Px(blended, 4, 4), (Bytes{1, 1, 53})); // the centre colour blended too
  // Columns 0 to 2 are three pixels, while the left and right cells together need four.
  EXPECT_EQ(LxNineGridTiled(target, RECT{0, 0, 2, 7}, skin), 0); // narrower than two cells
}

TEST_F(RasterOpsTest, KeyedBlends) {
  CLxDib source(Numbered(4, 1));
  const COLORREF key = RGB(101, 0, 1); // the pixel (1, 0, 101)
  // The second target takes the same blend without a key and supplies the expected values, so this
  // check does not depend on how the blend rounds.
  CLxDib target(LxCreateDib24(nullptr, 4, 1)), plain(LxCreateDib24(nullptr, 4, 1));
  Fill(target, {50, 50, 50});
  Fill(plain, {50, 50, 50});
  EXPECT_EQ(LxBlendBitmapRectKeyed(target, nullptr, source, nullptr, key, 200), 1);
  EXPECT_EQ(LxBlendBitmapRect(plain, nullptr, source, nullptr, 200), 1);
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(Px(target, x, 0), (x == 1 ? Bytes{50, 50, 50} : Px(plain, x, 0))) << x;
  // Near the key: every channel within the tolerance (below it).
  Fill(target, {50, 50, 50});
  EXPECT_EQ(LxBlendBitmapRectNearKey(target, nullptr, source, nullptr, RGB(102, 0, 1), 2, 255), 1);
  EXPECT_EQ(Px(target, 1, 0), (Bytes{50, 50, 50})); // (1, 0, 101): each within 1 of (1, 0, 102)
  EXPECT_EQ(Px(target, 2, 0), (Bytes{50, 50, 50})); // (2, 0, 102)
  EXPECT_EQ(Px(target, 0, 0), NumberedPx(0, 0));    // (0, 0, 100): red is 2 off
  EXPECT_EQ(Px(target, 3, 0), NumberedPx(3, 0));    // (3, 0, 103): blue is 2 off
  Fill(target, {50, 50, 50});
  // Red 101 against 102 differs by 1, which is not below a tolerance of 1, so the pixel is drawn.
  EXPECT_EQ(LxBlendBitmapRectNearKey(target, nullptr, source, nullptr, RGB(102, 0, 1), 1, 255), 1);
  EXPECT_EQ(Px(target, 1, 0), NumberedPx(1, 0)); // a tolerance of 1 is the exact test
  // A 32-bpp source pixel is the key only when it is opaque.
  CLxDib picture(LxCreateDib32(nullptr, 2, 1, 0));
  SetPx(picture, 0, 0, {1, 2, 3, 255});
  SetPx(picture, 1, 0, {1, 2, 3, 254});
  CLxDib page(LxCreateDib24(nullptr, 2, 1));
  EXPECT_EQ(LxBlendBitmapRectKeyed(page, nullptr, picture, nullptr, RGB(3, 2, 1), 255), 1);
  EXPECT_EQ(Px(page, 0, 0), (Bytes{0, 0, 0}));
  // An alpha of 254 already stops the key from matching. The pixel is then blended onto black with
  // the fraction dropped: 3 * 254 / 255 is 2.99 and gives 2.
  EXPECT_EQ(Px(page, 1, 0), (Bytes{0, 1, 2}));
  // The clipping of the blends applies: a rectangle left of the source moves the point.
  Fill(target, {50, 50, 50});
  POINT at{0, 0};
  // Column -1 does not exist in the source. The clip drops it and moves the point right by the
  // same amount, so source pixel 0 lands on target pixel 1, and the caller sees the moved point.
  const RECT from{-1, 0, 3, 0};
  EXPECT_EQ(LxBlendBitmapRectKeyed(target, &at, source, &from, key, 255), 1);
  EXPECT_EQ(at.x, 1);
  EXPECT_EQ(Px(target, 0, 0), (Bytes{50, 50, 50}));
  EXPECT_EQ(Px(target, 1, 0), NumberedPx(0, 0));
  EXPECT_EQ(Px(target, 2, 0), (Bytes{50, 50, 50})); // the key
  // Through a mask: the mask's weight where the source is not the key.
  CLxDib mask(LxCreateDib8Gray(nullptr, 4, 1, nullptr));
  Fill(mask, {255});
  // A weight of 0 keeps the target at pixel 3, while pixel 1 is kept by the key although its
  // weight is full.
  SetPx(mask, 3, 0, {0});
  Fill(target, {50, 50, 50});
  // A fresh point is needed because the call before moved the other one.
  POINT origin{0, 0};
  EXPECT_EQ(LxBlendThroughMaskKeyed(target, &origin, source, nullptr, key, mask, 255), 1);
  EXPECT_EQ(Px(target, 0, 0), NumberedPx(0, 0));
  EXPECT_EQ(Px(target, 1, 0), (Bytes{50, 50, 50}));
  EXPECT_EQ(Px(target, 3, 0), (Bytes{50, 50, 50}));
  // A missing mask is refused, not taken as full weight.
  EXPECT_EQ(LxBlendThroughMaskNearKey(target, &origin, source, nullptr, key, 1, nullptr, 255), 0);
}

TEST_F(RasterOpsTest, Rotation) {
  CLxDib picture(Numbered(3, 2));
  // No turn: the same pixels, now opaque 32 bpp.
  for (auto rotate : {&LxRotateBitmap, &LxRotateBitmapFloat}) {
    // The point is turned along with the picture and written back; with no turn it must come back
    // unchanged.
    POINT p{2, 1};
    CLxDib same(rotate(picture, 0.0f, &p));
    ASSERT_FALSE(same.IsNull());
    EXPECT_EQ(LxGetBitmapSize(same).cx, 3);
    EXPECT_EQ(LxGetBitmapSize(same).cy, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        Bytes expected = NumberedPx(x, y);
        // The source has no alpha, so its pixels count as fully opaque.
        expected.push_back(255);
        EXPECT_EQ(Px(same, x, y), expected);
      }
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 1);
  }
  // A quarter turn counter-clockwise brings the top-right corner to the top-left.
  POINT corner{3, 0};
  CLxDib quarter(LxRotateBitmap(picture, static_cast<float>(std::numbers::pi / 2), &corner));
  ASSERT_FALSE(quarter.IsNull());
  const SIZE turned = LxGetBitmapSize(quarter);
  EXPECT_NEAR(turned.cx, 2, 1); // the box is rounded outward
  EXPECT_NEAR(turned.cy, 3, 1);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
  // The six pixels' coverage is kept: 96 samples of alpha 255 in blocks of 16.
  int alphaSum = 0;
  for (int y = 0; y < turned.cy; ++y)
    for (int x = 0; x < turned.cx; ++x) alphaSum += Px(quarter, x, y)[3];
  // If each alpha is rounded to a byte, a pixel is off by less than 1, and a box of at most 3 x 4
  // = 12 pixels stays within the allowance of 16.
  EXPECT_NEAR(alphaSum, 6 * 255, 16);
  // At 45 degrees the middle of a uniform picture is the picture's colour and the corners of
  // the turned box are transparent.
  CLxDib uniform(LxCreateDib24(nullptr, 20, 20));
  Fill(uniform, {10, 20, 30});
  for (auto rotate : {&LxRotateBitmap, &LxRotateBitmapFloat}) {
    CLxDib turned(rotate(uniform, static_cast<float>(std::numbers::pi / 4), nullptr));
    ASSERT_FALSE(turned.IsNull());
    const SIZE size = LxGetBitmapSize(turned);
    // The diagonal of a 20 x 20 square is 28.3, rounded outward to 29.
    EXPECT_NEAR(size.cx, 29, 1);
    EXPECT_EQ(Px(turned, size.cx / 2, size.cy / 2), (Bytes{10, 20, 30, 255}));
    EXPECT_EQ(Px(turned, 0, 0)[3], 0);
    EXPECT_EQ(Px(turned, size.cx - 1, size.cy - 1)[3], 0);
  }
  CLxDib eight(LxCreateDib8Gray(nullptr, 2, 2, nullptr));
  // An 8-bpp picture is refused with a null handle, so there is nothing to free.
  EXPECT_EQ(LxRotateBitmap(eight, 1.0f, nullptr), nullptr);
}

TEST_F(RasterOpsTest, CornerRegion) {
  // A 4 x 4 picture whose top-left and bottom-right pixels are the key colour.
  CLxDib picture(LxCreateDib24(nullptr, 4, 4));
  Fill(picture, {255, 255, 255});
  SetPx(picture, 0, 0, {0, 0, 0});
  SetPx(picture, 3, 3, {0, 0, 0});
  // The 4 x 4 picture's corners are carried to the corners of a 10 x 8 region, and pixels of the
  // key colour are left out.
  HRGN region = LxCornerRegion(picture, RGB(0, 0, 0), 10, 8, RGB(0, 0, 0));
  ASSERT_NE(region, nullptr);
  int inside = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) inside += platform::PtInRegion(region, x, y) ? 1 : 0;
  // 10 * 8 = 80 pixels less the two keyed corners. Counting the whole box also catches a pixel
  // missing elsewhere.
  EXPECT_EQ(inside, 78);
  EXPECT_FALSE(platform::PtInRegion(region, 0, 0));
  EXPECT_FALSE(platform::PtInRegion(region, 9, 7));
  EXPECT_TRUE(platform::PtInRegion(region, 9, 0));
  EXPECT_FALSE(platform::PtInRegion(region, 10, 0));
  // No CLxDib owns the region, so it is deleted by hand or the leak check fails.
  platform::DeleteObject(region);
  EXPECT_EQ(LxCornerRegion(nullptr, 0, 10, 8, 0), nullptr);
}

TEST_F(RasterOpsTest, FittingCroppingAndStretching) {
  CLxDib picture(LxCreateDib24(nullptr, 4, 2));
  // The left half is red and the right half blue, so a result shows which part of the picture it
  // was taken from.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) SetPx(picture, x, y, x < 2 ? Bytes{0, 0, 255} : Bytes{255, 0, 0});
  CLxDib grown(LxFitIntoBox(picture, 8, 8, 0));
  EXPECT_EQ(LxGetBitmapSize(grown).cx, 8);
  EXPECT_EQ(LxGetBitmapSize(grown).cy, 4);
  // With the last argument false a picture smaller than the box keeps its size, where LxFitIntoBox
  // above doubled it.
  CLxDib kept(LxFitBitmap(picture, 8, 8, 0, false));
  EXPECT_EQ(LxGetBitmapSize(kept).cx, 4);
  CLxDib shrunk(LxFitBitmap(picture, 2, 2, 0, false));
  EXPECT_EQ(LxGetBitmapSize(shrunk).cx, 2);
  EXPECT_EQ(LxGetBitmapSize(shrunk).cy, 1);
  EXPECT_EQ(Px(shrunk, 0, 0), (Bytes{0, 0, 255}));
  // A margin of 1 on each side of 6 x 4 leaves 4 x 2, just the picture's size, so it lands
  // unscaled on columns 1 to 4 and rows 1 and 2.
  CLxDib boxed(LxStretchIntoBox(picture, 6, 4, 1));
  EXPECT_EQ(Px(boxed, 0, 0), (Bytes{0, 0, 0})); // the margin
  EXPECT_EQ(Px(boxed, 1, 1), (Bytes{0, 0, 255}));
  EXPECT_EQ(Px(boxed, 4, 2), (Bytes{255, 0, 0}));
  // Crop to fill a square: the left, right or middle square of the picture.
  struct Crop {
    int alignment;
    Bytes left, right;
  };
  // The picture is as high as the square, so two columns are cut without scaling: 0 and 1, 2 and
  // 3, or 1 and 2. The last pair straddles the colour change.
  for (const Crop& c : {Crop{0, {0, 0, 255}, {0, 0, 255}}, Crop{4, {255, 0, 0}, {255, 0, 0}},
                        Crop{8, {0, 0, 255}, {255, 0, 0}}}) {
    CLxDib square(LxCropToFill(picture, 2, 2, c.alignment, 0, HALFTONE));
    EXPECT_EQ(Px(square, 0, 1), c.left) << c.alignment;
    EXPECT_EQ(Px(square, 1, 1), c.right) << c.alignment;
  }
  // Here the right and bottom edges are excluded: columns 1 and 2 remain, and column 2 is blue.
  CLxDib part(LxCropBitmap(picture, RECT{1, 0, 3, 2}));
  EXPECT_EQ(LxGetBitmapSize(part).cx, 2);
  EXPECT_EQ(Px(part, 1, 0), (Bytes{255, 0, 0}));
  CLxDib grey(LxCreateDib8Gray(nullptr, 3, 3, nullptr));
  SetPx(grey, 2, 2, {77});
  CLxDib greyPart(LxCropSameFormat(grey, RECT{1, 1, 3, 3}));
  EXPECT_EQ(greyPart.GetBitsPerPixel(), 8);
  EXPECT_EQ(Px(greyPart, 1, 1), Bytes{77});
  CLxDib tiled(LxFitAndTile(picture, 4, 4));
  // The 4 x 2 picture fills the top half at its own size; row 3 belongs to the copy below it.
  EXPECT_EQ(Px(tiled, 0, 3), (Bytes{0, 0, 255}));
  CLxDib alpha(LxCreateDib32(nullptr, 1, 1, 0));
  SetPx(alpha, 0, 0, {1, 2, 3, 4});
  CLxDib stretched(LxStretchSameFormat(alpha, 2, 2, HALFTONE));
  // All four bytes are stretched alike: the colour is not multiplied by the alpha on the way.
  EXPECT_EQ(Px(stretched, 1, 1), (Bytes{1, 2, 3, 4}));
}

TEST_F(RasterOpsTest, ThumbnailsPlaceholdersAndBrightening) {
  // A fixed colour keeps the expected values independent of the platform's default.
  TestPlatform().SetSysColor(platform::COLOR_BTNFACE, RGB(100, 100, 100));
  CLxDib picture(LxCreateDib32(nullptr, 2, 2, 0));
  Fill(picture, {200, 200, 200, 128});
  const raster_test::LxDibViewCopy original(picture);
  CLxDib thumb(LxThumbnailOnSysColor(picture, 4, 4, platform::COLOR_BTNFACE));
  EXPECT_TRUE(original.Same(picture)); // not premultiplied in place
  EXPECT_EQ(Px(thumb, 0, 0), (Bytes{100, 100, 100}));
  // The source colour is first multiplied by its alpha: 200 * 128 / 255 gives 100. The 2 x 2
  // picture is not enlarged, so it sits at (1, 1) with the background around it.
  EXPECT_EQ(Px(thumb, 1, 1), (Bytes{150, 150, 150})); // 100 + 100 * 127 / 255, rounded
  CLxDib big(LxCreateDib24(nullptr, 8, 4));
  Fill(big, {9, 9, 9});
  CLxDib small(LxThumbnailOnSysColor(big, 4, 4, platform::COLOR_BTNFACE));
  EXPECT_EQ(Px(small, 0, 0), (Bytes{100, 100, 100}));
  EXPECT_EQ(Px(small, 0, 1), (Bytes{9, 9, 9})); // 4 x 2, centred
  EXPECT_EQ(Px(small, 3, 2), (Bytes{9, 9, 9}));
  EXPECT_EQ(Px(small, 3, 3), (Bytes{100, 100, 100}));

  CLxDib wide(LxCreateDib24(nullptr, 10, 4));
  CLxDib frame(LxPlaceholderFrame(wide, 6, 6)); // 6 x 3 (2.4 rounded up) at row 1
  const Bytes black{0, 0, 0}, white{255, 255, 255};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(Px(frame, x, 0), white) << x;
    EXPECT_EQ(Px(frame, x, 1), black) << x;
    EXPECT_EQ(Px(frame, x, 2), x == 0 || x == 5 ? black : white) << x;
    EXPECT_EQ(Px(frame, x, 3), black) << x;
    EXPECT_EQ(Px(frame, x, 4), white) << x;
  }

  CLxDib colour(LxCreateDib24(nullptr, 1, 1));
  SetPx(colour, 0, 0, {100, 200, 10});
  CLxDib brighter(LxBrightenCopy(colour, 50)), darker(LxBrightenCopy(colour, -50));
  // 200 * 1.5 = 300 is held at 255 and does not wrap round.
  EXPECT_EQ(Px(brighter, 0, 0), (Bytes{150, 255, 15}));
  EXPECT_EQ(Px(darker, 0, 0), (Bytes{50, 100, 5}));
  EXPECT_EQ(Px(colour, 0, 0), (Bytes{100, 200, 10}));
  CLxDib grey(LxCreateDib8Gray(nullptr, 1, 1, nullptr));
  EXPECT_EQ(LxBrightenCopy(grey, 10), nullptr);
}

TEST_F(RasterOpsTest, PalettesAndPlacedStretches) {
  CLxDib grey(LxCreateDib8Gray(nullptr, 1, 1, nullptr));
  auto palette = LxPaletteFromDib(grey);
  ASSERT_TRUE(palette);
  // The version number Windows expects in a logical palette.
  EXPECT_EQ(palette->palVersion, 0x300);
  ASSERT_EQ(palette->entries.size(), 256u);
  EXPECT_EQ(palette->entries[10].peRed, 10);
  EXPECT_EQ(palette->entries[10].peFlags, PC_NOCOLLAPSE);
  CLxDib colour(LxCreateDib24(nullptr, 1, 1));
  // A 24-bpp bitmap has no colour table to make a palette from.
  EXPECT_FALSE(LxPaletteFromDib(colour));

  CLxDib source(Numbered(2, 2));
  CLxDib target(LxCreateDib24(nullptr, 4, 4));
  // The first rectangle is the area the target stands for, the second the picture's place in the
  // same coordinates. Taking (10, 10) from (12, 12) puts the picture at (2, 2), two pixels wide
  // since the edges are included.
  EXPECT_EQ(LxStretchIntoRect(target, source, RECT{10, 10, 13, 13}, RECT{12, 12, 13, 13}), 1);
  EXPECT_EQ(Px(target, 2, 2), NumberedPx(0, 0));
  EXPECT_EQ(Px(target, 3, 3), NumberedPx(1, 1));
  EXPECT_EQ(Px(target, 1, 1), Bytes(3, 0));
  EXPECT_EQ(LxStretchIntoRect(target, source, RECT{10, 10, 13, 13}, RECT{9, 9, 12, 12}), 1);
  EXPECT_EQ(Px(target, 0, 0), NumberedPx(0, 0)); // 4 x 4 from (-1, -1): doubled
  // Target column 1 is column 2 of the doubled picture, and 2 / 2 = 1 is the source column.
  EXPECT_EQ(Px(target, 1, 1), NumberedPx(1, 1));
  EXPECT_EQ(Px(target, 2, 2), NumberedPx(1, 1));
  // The two rectangles do not meet, so nothing is drawn and the result is 0.
  EXPECT_EQ(LxStretchIntoRect(target, source, RECT{10, 10, 13, 13}, RECT{20, 20, 21, 21}), 0);
}

TEST_F(RasterOpsTest, DrawingPictures) {
  CLxDib picture(LxCreateDib32(nullptr, 2, 2, 0));
  Fill(picture, {100, 100, 100, 128}); // premultiplied
  CLxDib page(LxCreateDib24(nullptr, 4, 4));
  Fill(page, {100, 100, 100});
  {
    Held dc(page);
    EXPECT_TRUE(picture.DrawAt(dc, 1, 1, 255, nullptr, HALFTONE));
  }
  EXPECT_EQ(Px(page, 1, 1), (Bytes{150, 150, 150})); // 100 + 100 * 127 / 255, rounded
  EXPECT_EQ(Px(page, 2, 2), (Bytes{150, 150, 150}));
  EXPECT_EQ(Px(page, 0, 0), (Bytes{100, 100, 100}));
  EXPECT_EQ(Px(page, 3, 3), (Bytes{100, 100, 100}));
  Fill(page, {0, 0, 0});
  {
    Held dc(page);
    // The right and bottom edges are excluded: one source pixel is spread over the whole page.
    const RECT source{0, 0, 1, 1};
    EXPECT_TRUE(picture.DrawInRect(dc, RECT{0, 0, 4, 4}, 255, &source, HALFTONE));
  }
  EXPECT_EQ(Px(page, 3, 3), (Bytes{100, 100, 100}));
  // A picture without alpha below full opacity is blended by the constant alpha.
  CLxDib opaque(LxCreateDib24(nullptr, 1, 1));
  Fill(opaque, {255, 255, 255});
  Fill(page, {0, 0, 0});
  EXPECT_TRUE(opaque.DrawInRectOnBitmap(page, RECT{0, 0, 1, 1}, 128, nullptr, HALFTONE));
  EXPECT_EQ(Px(page, 0, 0), (Bytes{128, 128, 128}));
  // Before Windows 2000 the picture is copied.
  platform::OsVersion old;
  old.platformId = platform::VER_PLATFORM_WIN32_WINDOWS;
  old.major = 4;
  old.minor = 10;
  TestPlatform().SetOsVersion(old);
  ResetWindowsVersionCache();
  EXPECT_TRUE(picture.DrawInRectOnBitmap(page, RECT{0, 0, 2, 2}, 255, nullptr, HALFTONE));
  // The page held 128 here. A blend would have given 100 + 128 * 127 / 255, about 164, so 100
  // shows a plain copy.
  EXPECT_EQ(Px(page, 0, 0), (Bytes{100, 100, 100}));
  // The version goes back before the badge is drawn, so that the rest of the test runs under the
  // usual rules.
  TestPlatform().SetOsVersion(std::nullopt);
  ResetWindowsVersionCache();

  // A badge: a 10 x 10 picture brought to 20 % to 30 % of a 100 x 100 rectangle, in its
  // lower-right corner inset by 2.
  CLxDib badge(LxCreateDib24(nullptr, 10, 10));
  Fill(badge, {1, 2, 3});
  CLxDib canvas(LxCreateDib24(nullptr, 100, 100));
  // The 10-pixel badge is under the 20 % minimum and grows to 20 pixels. Its far edge is 100 - 2 =
  // 98, so it covers 78 to 97 on both axes.
  EXPECT_TRUE(badge.DrawBadgeOnBitmap(canvas, 255, 0.2, 0.3));
  EXPECT_EQ(Px(canvas, 78, 78), (Bytes{1, 2, 3}));
  EXPECT_EQ(Px(canvas, 97, 97), (Bytes{1, 2, 3}));
  EXPECT_EQ(Px(canvas, 77, 77), (Bytes{0, 0, 0}));
  EXPECT_EQ(Px(canvas, 98, 98), (Bytes{0, 0, 0}));
}

TEST_F(RasterOpsTest, ScalingAndSizingPictures) {
  CLxDib picture(Numbered(2, 2));
  EXPECT_EQ(picture.Scale(2.0, COLORONCOLOR, 0, true), 1);
  EXPECT_EQ(LxGetBitmapSize(picture).cx, 4);
  EXPECT_EQ(Px(picture, 3, 3), NumberedPx(1, 1));
  // A picture that already fits counts as success, not as a refusal.
  EXPECT_EQ(picture.FitInsideIfLarger(10, 10, HALFTONE, 0, true), 1);
  EXPECT_EQ(LxGetBitmapSize(picture).cx, 4); // kept
  EXPECT_EQ(picture.FitInside(2, 10, COLORONCOLOR, 0, true), 1);
  // The width limit of 2 halves the 4 x 4 picture; the height follows although 10 would allow
  // more.
  EXPECT_EQ(LxGetBitmapSize(picture).cx, 2);
  EXPECT_EQ(LxGetBitmapSize(picture).cy, 2);
  // A copy of a 32-bpp picture is drawn by its alpha, so it comes out premultiplied.
  CLxDib alpha(LxCreateDib32(nullptr, 1, 1, 0));
  SetPx(alpha, 0, 0, {200, 100, 50, 128});
  EXPECT_EQ(alpha.Copy(), 1);
  // 200 * 128 / 255 is 100.4 and gives 100; the alpha itself stays 128.
  EXPECT_EQ(Px(alpha, 0, 0), (Bytes{100, 50, 25, 128}));

  struct Sizing {
    DWORD flags;
    int w, h;
    LONG outW, outH;
  };
  // The first and last cases differ in 0x20 alone: with it 4 x 4 becomes 6 x 4, without it the
  // size stays. In the fourth and fifth cases one side is asked for and the 99 is ignored, the
  // other side following the square shape.
  for (const Sizing& s :
       {Sizing{0x20 | 0x03 | 0x10, 6, 4, 6, 4}, Sizing{0x20 | 0x03 | 0x04, 6, 4, 4, 4},
        Sizing{0x20 | 0x03 | 0x08, 6, 4, 6, 4}, Sizing{0x20 | 0x01, 6, 99, 6, 6},
        Sizing{0x20 | 0x02, 99, 3, 3, 3}, Sizing{0x03 | 0x10, 6, 4, 4, 4}}) {
    // ApplySizing changes the picture in place, so each case starts from a new one.
    CLxDib p(Numbered(4, 4));
    EXPECT_EQ(p.ApplySizing(s.w, s.h, s.flags, 0, 0, 0), 1);
    EXPECT_EQ(LxGetBitmapSize(p).cx, s.outW) << std::hex << s.flags;
    EXPECT_EQ(LxGetBitmapSize(p).cy, s.outH) << std::hex << s.flags;
  }
  CLxDib bordered(LxCreateDib32(nullptr, 3, 3, 0));
  EXPECT_EQ(bordered.ApplySizing(0, 0, 0, 0, 1, RGB(9, 8, 7)), 1);
  EXPECT_EQ(Px(bordered, 0, 0), (Bytes{7, 8, 9, 255})); // an opaque border
  EXPECT_EQ(Px(bordered, 1, 1), (Bytes{0, 0, 0, 0}));
}

} // namespace
