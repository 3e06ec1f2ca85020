/*
 * Pins the exact bytes that the Gaussian blur, the shadow drawing built on it and the box blur
 * produce. Expected values follow from whole-number arithmetic: the kernel taps are weights out of
 * 65536, a blur runs along rows first and then along columns, and each pass drops its fraction.
 * The tests build on one another in that order, from taps to a blurred mask to a shadow painted on
 * a target, so a changed tap or rounding rule shows up in later tests too. LxDrawShadow blurs on a
 * canvas of its own, while LxBlurMaskAndPaint changes the mask it is given.
 */
#include "graphics/gauss.h"

#include "graphics/dib.h"
#include "graphics/lx_dib.h"

#include "raster_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

using raster_test::Fill;
using raster_test::Px;
using raster_test::SetPx;
using Bytes = std::vector<BYTE>;

namespace {

class GaussTest : public raster_test::NoLeakTest {};

// Copies the taps into a vector so that a whole kernel compares in one expectation. BuildKernel
// returns the tap count and hands the array to the unique_ptr, which frees it on return.
std::vector<int> Kernel(double sigma) {
  LxFilter_GaussSmoothing filter(sigma);
  std::unique_ptr<int[]> taps;
  const unsigned n = filter.BuildKernel(&taps);
  return std::vector<int>(taps.get(), taps.get() + n);
}

// The caller owns the returned bitmap; the tests wrap it in a CLxDib at once.
HBITMAP SolidMask(int w, int h, BYTE value) {
  HBITMAP mask = LxCreateDib8Gray(nullptr, w, h, nullptr);
  Fill(mask, {value});
  return mask;
}

TEST_F(GaussTest, KernelTaps) {
  EXPECT_EQ(Kernel(0), (std::vector<int>{65535}));
  EXPECT_EQ(Kernel(0.2), (std::vector<int>{65535}));
  EXPECT_EQ(Kernel(0.25), (std::vector<int>{21, 65491, 21}));
  EXPECT_EQ(Kernel(0.5), (std::vector<int>{6979, 51575, 6979}));
  EXPECT_EQ(Kernel(1), (std::vector<int>{3570, 16003, 26385, 16003, 3570}));
  EXPECT_EQ(Kernel(1.5), (std::vector<int>{2400, 7292, 14204, 17739, 14204, 7292, 2400}));
  const std::vector<int> two = Kernel(2);
  ASSERT_EQ(two.size(), 9u);
  EXPECT_EQ(two[4], 13379);
  EXPECT_EQ(LxGaussKernelSize(0), 1);
  EXPECT_EQ(LxGaussKernelSize(0.25), 3);
  EXPECT_EQ(LxGaussKernelSize(10), 41);
  EXPECT_EQ(LxGaussKernelSize(-3), 1); // a negative sigma counts as 0
  EXPECT_EQ(LxGaussKernelSize(std::nan("")), 1);
  EXPECT_EQ(LxGaussKernelSize(1e300), 0); // no kernel that large is built
  // KernelValue is the curve before scaling, not a stored tap: 1 / 2.5066 is about 0.3989, while
  // the middle tap for sigma 1, 26385 / 65536, is about 0.4026.
  EXPECT_DOUBLE_EQ(LxFilter_GaussSmoothing(1).KernelValue(0), 1 / 2.5066);
}

// Even the single tap 65535 falls short of 65536, so 255 drops to 254 in the row pass and to 253
// in the column pass.
TEST_F(GaussTest, SolidAreaPeaksAt253ForEverySigma) {
  for (double sigma : {0.1, 0.2, 0.25, 1.0, 3.3, 10.0, 70.0}) {
    const int n = LxGaussKernelSize(sigma);
    // With 2 * n + 1 pixels a side the middle pixel is n away from each edge, beyond the kernel's
    // reach of (n - 1) / 2, so no tap is skipped there.
    const int size = 2 * n + 1;
    CLxDib mask(SolidMask(size, size, 255));
    ASSERT_TRUE(LxFilter_GaussSmoothing(sigma).Apply(mask.GetHandle()));
    EXPECT_EQ(Px(mask.GetHandle(), size / 2, size / 2), Bytes{253}) << sigma;
  }
}

// Taps outside the bitmap are left out and the rest are not scaled up. At (1, 1) one tap of 3570
// is missing per pass, leaving 61961: 255 becomes 241, then 227.
TEST_F(GaussTest, EdgesLoseTheWeightOfSkippedTaps) {
  CLxDib mask(SolidMask(7, 7, 255));
  ASSERT_TRUE(LxFilter_GaussSmoothing(1).Apply(mask.GetHandle()));
  EXPECT_EQ(Px(mask.GetHandle(), 3, 3), Bytes{253});
  EXPECT_EQ(Px(mask.GetHandle(), 1, 1), Bytes{227});
  // This value depends on the pass order. Rows first gives 254, then 254 * 45958 / 65536 = 178;
  // columns first would end at 177.
  EXPECT_EQ(Px(mask.GetHandle(), 3, 0), Bytes{178});
  EXPECT_EQ(Px(mask.GetHandle(), 0, 0), Bytes{124});
}

TEST_F(GaussTest, ShadowOfASquareMask) {
  // A 10 x 10 solid mask with blur 15 (sigma 1.5): margin 4, canvas 18 x 18, painted black at
  // full opacity onto white, so each target value is 255 - canvas value.
  CLxDib mask(SolidMask(10, 10, 255));
  CLxDib target(LxCreateDib24(nullptr, 30, 30));
  Fill(target.GetHandle(), {255, 255, 255});
  EXPECT_EQ(LxDrawShadow(target.GetHandle(), 8, 8, mask.GetHandle(), 1.5, 255, RGB(0, 0, 0)), 1);
  // Canvas column 0 is 4 pixels from the mask and the kernel reaches 3, so it stays 0. Column 1
  // meets one tap: 255 * 2400 / 65536 = 9, and the column pass makes it 8.
  const int row[18] = {0,   8,   36,  91,  161, 216, 244, 253, 253,
                       253, 253, 244, 216, 161, 91,  36,  8,   0};
  for (int i = 0; i < 18; ++i) {
    const BYTE expected = static_cast<BYTE>(255 - row[i]);
    EXPECT_EQ(Px(target.GetHandle(), 4 + i, 13), (Bytes{expected, expected, expected})) << i;
  }
  EXPECT_EQ(Px(target.GetHandle(), 8, 8), (Bytes{153, 153, 153}));   // the mask's corner: 102
  EXPECT_EQ(Px(target.GetHandle(), 3, 13), (Bytes{255, 255, 255}));  // left of the canvas
  EXPECT_EQ(Px(target.GetHandle(), 22, 22), (Bytes{255, 255, 255})); // past the canvas
  // Colour and opacity: k = canvas * opacity / 255, c = (colour * k + c * (255 - k)) / 255.
  Fill(target.GetHandle(), {0, 0, 0});
  // The mask is still solid after the first draw, so the canvas value here is again 253: k = 253 *
  // 128 / 255 = 126, stored in the red byte, which comes last.
  EXPECT_EQ(LxDrawShadow(target.GetHandle(), 8, 8, mask.GetHandle(), 1.5, 128, RGB(255, 0, 0)), 1);
  EXPECT_EQ(Px(target.GetHandle(), 13, 13), (Bytes{0, 0, 126}));
}

TEST_F(GaussTest, ShadowWithoutBlurAndFromPictures) {
  CLxDib target(LxCreateDib24(nullptr, 6, 6));
  CLxDib mask(SolidMask(2, 2, 255));
  // Sigma 0: no blur, margin 1; the mask comes through unchanged.
  EXPECT_EQ(LxDrawShadow(target.GetHandle(), 2, 2, mask.GetHandle(), 0, 255, RGB(10, 20, 30)), 1);
  EXPECT_EQ(Px(target.GetHandle(), 2, 2), (Bytes{30, 20, 10}));
  EXPECT_EQ(Px(target.GetHandle(), 3, 3), (Bytes{30, 20, 10}));
  // This pixel lies in the margin, where the canvas is 0, so the target keeps its black.
  EXPECT_EQ(Px(target.GetHandle(), 1, 1), (Bytes{0, 0, 0}));
  // A 32-bpp picture casts the shadow of its alpha, a 24-bpp one of its luma.
  CLxDib picture(LxCreateDib32(nullptr, 1, 1, 0));
  // The colour is black and only the fourth byte is set, so a result of 100 can come from alpha
  // but not from luma.
  SetPx(picture.GetHandle(), 0, 0, {0, 0, 0, 100});
  CLxDib white(LxCreateDib24(nullptr, 1, 1));
  Fill(white.GetHandle(), {255, 255, 255});
  Fill(target.GetHandle(), {0, 0, 0});
  EXPECT_EQ(LxDrawShadow(target.GetHandle(), 0, 0, picture.GetHandle(), 0, 255, RGB(255, 255, 255)), 1);
  EXPECT_EQ(LxDrawShadow(target.GetHandle(), 4, 4, white.GetHandle(), -2, 255, RGB(255, 255, 255)), 1);
  EXPECT_EQ(Px(target.GetHandle(), 0, 0), (Bytes{100, 100, 100}));
  EXPECT_EQ(Px(target.GetHandle(), 4, 4), (Bytes{255, 255, 255}));
}

TEST_F(GaussTest, RefusalsAreFailures) {
  CLxDib target(LxCreateDib24(nullptr, 8, 8));
  CLxDib mask24(LxCreateDib24(nullptr, 4, 4));
  Fill(mask24.GetHandle(), {255, 255, 255});
  const raster_test::LxDibViewCopy before(mask24.GetHandle());
  // Only 8-bpp bitmaps are blurred.
  EXPECT_FALSE(LxFilter_GaussSmoothing(1).Apply(mask24.GetHandle()));
  EXPECT_TRUE(before.Same(mask24.GetHandle()));
  EXPECT_FALSE(LxFilter_GaussSmoothing(1).Apply(nullptr));
  EXPECT_FALSE(LxFilter_GaussSmoothing(1).Apply(platform::GetStockBitmap()));
  // LxDrawShadow accepts a 24-bpp mask by taking its luma; this call blurs the mask itself and
  // therefore needs 8 bpp.
  EXPECT_EQ(LxBlurMaskAndPaint(target.GetHandle(), 0, 0, mask24.GetHandle(), 1, 255, 0), 0);
  // A mask that cannot be read paints nothing and says so.
  const raster_test::LxDibViewCopy untouched(target.GetHandle());
  EXPECT_EQ(LxDrawShadow(target.GetHandle(), 1, 1, nullptr, 1, 255, RGB(255, 0, 0)), 0);
  EXPECT_EQ(LxDrawShadow(target.GetHandle(), 1, 1, platform::GetStockBitmap(), 1, 255, RGB(255, 0, 0)), 0);
  // So does a target that is not 24 or 32 bpp.
  CLxDib mask(SolidMask(2, 2, 255));
  CLxDib target8(LxCreateDib8Gray(nullptr, 8, 8, nullptr));
  EXPECT_EQ(LxDrawShadow(target8.GetHandle(), 1, 1, mask.GetHandle(), 1, 255, RGB(255, 0, 0)), 0);
  EXPECT_TRUE(untouched.Same(target.GetHandle()));
}

TEST_F(GaussTest, BlurInPlaceAndByKernelWidth) {
  CLxDib target(LxCreateDib24(nullptr, 5, 5));
  CLxDib mask(SolidMask(5, 5, 255));
  // Width 5 is sigma 1.
  EXPECT_EQ(LxBlurMaskAndPaintByWidth(target.GetHandle(), 0, 0, mask.GetHandle(), 5, 255, RGB(255, 255, 255)), 1);
  EXPECT_EQ(Px(mask.GetHandle(), 2, 2), Bytes{253});
  EXPECT_EQ(Px(mask.GetHandle(), 2, 0), Bytes{178});
  EXPECT_EQ(Px(target.GetHandle(), 2, 0), (Bytes{178, 178, 178}));
  CLxDib canvasTarget(LxCreateDib24(nullptr, 20, 20));
  CLxDib square(SolidMask(10, 10, 255));
  // Width 7 maps to sigma 1.5 as width 5 maps to sigma 1, that is (width - 1) / 4.
  EXPECT_EQ(LxDrawShadowByWidth(canvasTarget.GetHandle(), 5, 5, square.GetHandle(), 7, 255, RGB(255, 255, 255)), 1);
  EXPECT_EQ(Px(canvasTarget.GetHandle(), 5, 10), (Bytes{161, 161, 161})); // sigma 1.5: the mask's edge
}

TEST_F(GaussTest, BoxBlurRunningSums) {
  CLxDib mask(LxCreateDib8Gray(nullptr, 5, 3, nullptr));
  for (int y = 0; y < 3; ++y) SetPx(mask.GetHandle(), 2, y, {255});
  ASSERT_TRUE(LxBoxBlur(mask.GetHandle(), 1));
  // Horizontally 0, 85, 85, 85, 0; vertically the middle row keeps it, the edges lose a third.
  const BYTE middle[5] = {0, 85, 85, 85, 0};
  // The divisor stays 3 at the border: two rows of 85 make 170, and 170 / 3 truncates to 56.
  const BYTE edge[5] = {0, 56, 56, 56, 0};
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(Px(mask.GetHandle(), x, 1), Bytes{middle[x]}) << x;
    EXPECT_EQ(Px(mask.GetHandle(), x, 0), Bytes{edge[x]}) << x;
  }
  CLxDib deep(LxCreateDib24(nullptr, 2, 2));
  EXPECT_FALSE(LxBoxBlur(deep.GetHandle(), 1));
}

} // namespace
