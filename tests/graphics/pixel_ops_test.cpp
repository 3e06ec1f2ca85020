/*
 * Checks colour arithmetic, pixel comparison, size and bounds formulas, and operations that
 * rewrite an image in place, against results worked out by hand. The image tests follow one path:
 * create a tiny DIB, hand its handle to a CLxDib, set known bytes, run one operation, then read
 * single pixels back. Pixels are read and written as blue, green, red and, at 32 bpp, alpha, so
 * RGB(1, 2, 3) appears as {3, 2, 1}. Steps within a test often build on the pixels left by earlier
 * steps, so their order matters. A return of 1 means the call was accepted, even if no pixel
 * changed, and 0 means it was refused or had nothing to do.
 */
#include "graphics/dib.h"
#include "graphics/hls.h"
#include "graphics/lx_dib.h"
#include "graphics/pixel_ops.h"

#include "raster_fixture.h"

#include <gtest/gtest.h>

using raster_test::Fill;
using raster_test::Px;
using raster_test::SetPx;
using Bytes = std::vector<BYTE>;

namespace {

class PixelOpsTest : public raster_test::NoLeakTest {};

TEST_F(PixelOpsTest, ColourValues) {
  // Only the low 24 bits are inverted; the top byte 0xAA passes through.
  EXPECT_EQ(LxInvertColor(0xAA123456u), 0xAAEDCBA9u);
  EXPECT_EQ(LxColorLuma(RGB(255, 255, 255)), 255);
  EXPECT_EQ(LxColorLuma(RGB(255, 0, 0)), 76);
  EXPECT_EQ(LxGreyColor(RGB(0, 255, 0)), RGB(149, 149, 149));
  // The top byte is cleared here, unlike in the inversion above: 0x7F does not survive the swap.
  EXPECT_EQ(LxSwapRedBlue(0x7F010203u), 0x00030201u);
  EXPECT_EQ(LxMixColors(RGB(0, 100, 200), RGB(200, 0, 100), 0), RGB(0, 100, 200));
  // The last argument is a percentage of the way to the second colour: red 0 + 200 * 50 / 100 =
  // 100, green 100 - 50 = 50, blue 200 - 50 = 150.
  EXPECT_EQ(LxMixColors(RGB(0, 100, 200), RGB(200, 0, 100), 50), RGB(100, 50, 150));
  EXPECT_EQ(LxMixColors(RGB(0, 100, 200), RGB(200, 0, 100), 100), RGB(200, 0, 100));
  EXPECT_EQ(LxMixColors(RGB(0, 10, 0), RGB(0, 0, 0), 15), RGB(0, 9, 0)); // -1.5 truncates to -1
  EXPECT_EQ(LxContrastColor(RGB(255, 255, 255)), 0u);
  EXPECT_EQ(LxContrastColor(RGB(128, 128, 128)), 0u); // lightness 32896
  // With the line above this pins the switch from black to white: grey 127 has lightness 127 * 257
  // = 32639, just under the middle of the 0..65535 scale.
  EXPECT_EQ(LxContrastColor(RGB(127, 127, 127)), 0xFFFFFFu);
  EXPECT_EQ(LxSetSaturation(RGB(255, 0, 0), 0), RGB(127, 127, 127));
  // Saturation is given in thousandths. 191 + 64 = 255 puts this colour at half lightness, the
  // same as pure red, so full saturation turns it into exactly that.
  EXPECT_EQ(LxSetSaturation(RGB(191, 64, 64), 1000), RGB(255, 0, 0));
  EXPECT_EQ(LxAddLightness(1000, RGB(255, 0, 0)), RGB(255, 255, 255));
  EXPECT_EQ(LxAddLightness(-1000, RGB(255, 0, 0)), RGB(0, 0, 0));
  // The saturation is capped at 0x7FFF: pure red loses half of it.
  EXPECT_EQ(LxAddLightness(0, RGB(255, 0, 0)), LxHlsToRgb(0, 32768, 0x7FFF));

  int dH = 0, dL = 0, dS = 0;
  // Differences are first colour minus second on a 0..65535 scale. Green lies a third of the
  // circle after red, 65535 / 3 = 21845, and both are fully saturated, so the result is 0.
  EXPECT_EQ(LxHlsDifference(RGB(0, 255, 0), RGB(255, 0, 0), &dH, &dL, &dS), 0);
  EXPECT_EQ(dH, 21845);
  EXPECT_EQ(dL, 0);
  // The returned value is the saturation difference: grey has 0 and red 65535, which gives -65535.
  EXPECT_EQ(LxHlsDifference(RGB(128, 128, 128), RGB(255, 0, 0), &dH, &dL, &dS), -65535);
  EXPECT_EQ(LxShiftHls(RGB(255, 0, 0), 21845, 0, 0), RGB(0, 255, 0));
  EXPECT_EQ(LxShiftHls(RGB(255, 0, 0), -21845, 0, 0), RGB(0, 0, 255)); // wraps
  // Lightness does not wrap as hue does: 32768 + 70000 stops at 65535, which is white.
  EXPECT_EQ(LxShiftHls(RGB(255, 0, 0), 0, 70000, 0), RGB(255, 255, 255));
  // A negative argument keeps that part of the colour. The order here is lightness, hue,
  // saturation in thousandths, whereas LxShiftHls takes hue, lightness, saturation in raw units;
  // the next three checks set one part each.
  EXPECT_EQ(LxSetHls(RGB(255, 0, 0), -1, -1, -1), RGB(255, 0, 0));
  EXPECT_EQ(LxSetHls(RGB(255, 0, 0), 1000, -1, -1), RGB(255, 255, 255));
  EXPECT_EQ(LxSetHls(RGB(255, 0, 0), -1, 333, -1), LxHlsToRgb(333 * 0xFFFF / 1000, 32768, 65535));
  EXPECT_EQ(LxSetHls(RGB(255, 0, 0), -1, -1, 0), RGB(127, 127, 127));
  EXPECT_EQ(LxQuarterLightness(RGB(255, 0, 0)), LxHlsToRgb(0, 32768 / 4, 65535));
  EXPECT_EQ(LxQuarterLightness(RGB(255, 255, 255)), RGB(63, 63, 63)); // 16383 * 255 / 65535

  LxHls hls(RGB(0, 0, 255));
  EXPECT_EQ(hls.Hue(), 43690);
  hls.SetHue(0);
  EXPECT_EQ(hls.ToColor(), RGB(255, 0, 0));
  // Full lightness gives white whatever the hue and saturation, and zero lightness gives black.
  // ToColor reflects the parts as last set, so it can be called between changes.
  hls.SetLightness(65535);
  EXPECT_EQ(hls.ToColor(), RGB(255, 255, 255));
  hls.SetSaturation(0);
  hls.SetLightness(0);
  EXPECT_EQ(hls.ToColor(), RGB(0, 0, 0));
}

TEST_F(PixelOpsTest, PixelComparisons) {
  // a and b differ by 2, 2, 0 and, in the fourth byte, 59; c repeats a.
  const BYTE a[4] = {10, 20, 30, 40}, b[4] = {12, 18, 30, 99}, c[4] = {10, 20, 30, 40};
  EXPECT_TRUE(LxPixelEquals4(a, c));
  EXPECT_FALSE(LxPixelEquals4(a, b));
  EXPECT_TRUE(LxPixelEquals3(a, c));
  // The limit is exclusive: a difference of 2 passes a limit of 3 but fails a limit of 2. The
  // three-byte form ignores the 59 in the fourth byte.
  EXPECT_TRUE(LxPixelNear3(a, b, 3));
  EXPECT_FALSE(LxPixelNear3(a, b, 2));
  EXPECT_EQ(LxPixelNear3Int(a, b, 3), 1);
  EXPECT_EQ(LxPixelNear3Int(a, b, 2), 0);
  EXPECT_FALSE(LxPixelNear4(a, b, 3)); // alpha differs by 59
  EXPECT_TRUE(LxPixelNear4(a, b, 60));
}

TEST_F(PixelOpsTest, GeometryAndSizes) {
  EXPECT_EQ(LxBitmapInfoSize(0), 40);
  // A 40-byte header followed by 256 palette entries of 4 bytes: 40 + 1024 = 1064.
  EXPECT_EQ(LxBitmapInfoSize(256), 1064);
  // Both values follow (taps - 1) / 4: 8 / 4 = 2 and 3 / 4 = 0.75.
  EXPECT_DOUBLE_EQ(LxGaussSigmaFromTaps(9), 2.0);
  EXPECT_DOUBLE_EQ(LxGaussSigmaFromTaps(4), 0.75);

  RECT r;
  // The corner (2, 0) goes to (0, 2) and (0, 3) goes to (-3, 0), so width and height trade places
  // and the box extends to the left of the origin.
  LxRotatedBounds(2, 3, 1, 1.0, 0.0, &r); // whole edges stay
  EXPECT_EQ(r, (RECT{-3, 0, 0, 2}));
  LxRotatedBounds(2, 2, 1, 0.8660254037844387, 0.5, &r); // 30 degrees
  EXPECT_EQ(r, (RECT{-2, 0, 1, 3}));                     // -1.73 -> -2, 2.73 -> 3
  // The third argument scales the result: a 1 x 1 square with no turn becomes 2 x 2. Right and
  // bottom are outer edges here, not the last pixel as in the drawing rectangles of the later
  // tests.
  LxRotatedBounds(1, 1, 2, 0.0, 1.0, &r);
  EXPECT_EQ(r, (RECT{0, 0, 2, 2}));
  float f[4];
  // The float form skips the rounding outwards and orders its output left, right, top, bottom,
  // which is not the order of RECT.
  LxRotatedBoundsF(2, 2, 1, 0.8660254f, 0.5f, f);
  EXPECT_NEAR(f[0], -1.7320508f, 1e-5); // left
  EXPECT_NEAR(f[1], 1.0f, 1e-6);        // right
  EXPECT_NEAR(f[2], 0.0f, 1e-6);        // top
  EXPECT_NEAR(f[3], 2.7320508f, 1e-5);  // bottom
}

TEST_F(PixelOpsTest, Average4x4) {
  // Each row holds eight 4-byte pixels, twice what one call reads, so the advanced row pointers
  // still point into the row.
  BYTE block[4][32] = {};
  for (int r = 0; r < 4; ++r)
    for (int p = 0; p < 4; ++p) {
      block[r][4 * p + 0] = static_cast<BYTE>(16 * r + p); // blue varies
      block[r][4 * p + 1] = 100;
      block[r][4 * p + 2] = 255;
      // Only the first column is opaque. The alpha average is 1020 / 16 = 63 after truncation, and
      // the colours are averaged without being weighted by it: red stays 255 although 12 of the 16
      // pixels have alpha 0.
      block[r][4 * p + 3] = static_cast<BYTE>(p == 0 ? 255 : 0);
    }
  const BYTE* rows[4] = {block[0], block[1], block[2], block[3]};
  const DWORD avg = LxAverage4x4(rows);
  EXPECT_EQ(avg & 0xFF, 25u); // (16 * 6 * 4 + 6 * 4) >> 4 = 408 >> 4
  EXPECT_EQ((avg >> 8) & 0xFF, 100u);
  EXPECT_EQ((avg >> 16) & 0xFF, 255u);
  EXPECT_EQ(avg >> 24, 255u * 4 / 16);
  // The call moves the caller's row pointers on by 16 bytes, four pixels, so repeated calls walk
  // along the rows without further arithmetic.
  EXPECT_EQ(rows[0], block[0] + 16);
  EXPECT_EQ(rows[3], block[3] + 16);
}

TEST_F(PixelOpsTest, XorAndInvertRects) {
  CLxDib c(LxCreateDib24(nullptr, 3, 1)), a(LxCreateDib32(nullptr, 2, 1, 0));
  Fill(c.GetHandle(), {0x0F, 0xF0, 0x55});
  // Right and bottom are inclusive, so four zeros select the single pixel (0, 0); the next pixel
  // must stay as it was.
  const RECT first{0, 0, 0, 0};
  EXPECT_EQ(LxXorRect(c.GetHandle(), &first, RGB(0xFF, 0xFF, 0xFF)), 1);
  EXPECT_EQ(Px(c.GetHandle(), 0, 0), (Bytes{0xF0, 0x0F, 0xAA}));
  EXPECT_EQ(Px(c.GetHandle(), 1, 0), (Bytes{0x0F, 0xF0, 0x55}));
  // A null rectangle means the whole image. The pixels began with alpha 0 and end with 255, so the
  // operation makes what it touches opaque.
  EXPECT_EQ(LxXorRect(a.GetHandle(), nullptr, RGB(1, 2, 3)), 1);
  EXPECT_EQ(Px(a.GetHandle(), 1, 0), (Bytes{3, 2, 1, 255}));
  EXPECT_EQ(LxInvertRect(c.GetHandle(), nullptr), 1);
  EXPECT_EQ(Px(c.GetHandle(), 2, 0), (Bytes{0xF0, 0x0F, 0xAA}));
  EXPECT_EQ(LxInvertRect(a.GetHandle(), nullptr), 1); // 32 bpp is left as it is
  EXPECT_EQ(Px(a.GetHandle(), 1, 0), (Bytes{3, 2, 1, 255}));
  CLxDib g(LxCreateDib8Gray(nullptr, 1, 1, nullptr));
  // An 8-bit image is refused, as is a null handle.
  EXPECT_EQ(LxInvertRect(g.GetHandle(), nullptr), 0);
  EXPECT_EQ(LxXorRect(nullptr, nullptr, 0), 0);
}

TEST_F(PixelOpsTest, GradientsAndTheirOnePixelCases) {
  CLxDib h(LxCreateDib32(nullptr, 6, 2, 0));
  // Columns 0 to 4 are five pixels but four steps, so red rises by 200 / 4 = 50 and the last
  // column reaches the second colour exactly.
  const RECT row{0, 0, 4, 0};
  EXPECT_EQ(LxGradientRectH(h.GetHandle(), &row, RGB(0, 0, 0), RGB(200, 100, 10)), 1);
  // Steps per column: red 50, green 25, blue 2.5 (written truncated).
  const BYTE blues[] = {0, 2, 5, 7, 10};
  for (int x = 0; x < 5; ++x)
    EXPECT_EQ(Px(h.GetHandle(), x, 0),
              (Bytes{blues[x], static_cast<BYTE>(25 * x), static_cast<BYTE>(50 * x), 255}))
        << x;
  // Column 5 lies just past the inclusive right edge and keeps its initial zeros.
  EXPECT_EQ(Px(h.GetHandle(), 5, 0), (Bytes{0, 0, 0, 0}));

  // One column wide or one row high: colour 1, no division by zero.
  const RECT column{2, 0, 2, 1};
  EXPECT_EQ(LxGradientRectH(h.GetHandle(), &column, RGB(7, 8, 9), RGB(200, 200, 200)), 1);
  EXPECT_EQ(Px(h.GetHandle(), 2, 1), (Bytes{9, 8, 7, 255}));
  const RECT line{0, 1, 5, 1};
  EXPECT_EQ(LxGradientRectV(h.GetHandle(), &line, RGB(1, 2, 3), RGB(200, 200, 200)), 1);
  EXPECT_EQ(Px(h.GetHandle(), 5, 1), (Bytes{3, 2, 1, 255}));
  EXPECT_EQ(LxBlendGradientRectH(h.GetHandle(), &column, RGB(7, 8, 9), RGB(0, 0, 0), 255), 1);
  CLxDib single(LxCreateDib24(nullptr, 1, 1));
  EXPECT_EQ(LxGradientRectH(single.GetHandle(), nullptr, RGB(5, 5, 5), RGB(9, 9, 9)), 1);
  EXPECT_EQ(LxGradientRectV(single.GetHandle(), nullptr, RGB(6, 6, 6), RGB(9, 9, 9)), 1);
  // The vertical call ran last over the same pixel, so its first colour is what remains.
  EXPECT_EQ(Px(single.GetHandle(), 0, 0), (Bytes{6, 6, 6}));

  CLxDib v(LxCreateDib24(nullptr, 1, 3));
  EXPECT_EQ(LxGradientRectV(v.GetHandle(), nullptr, RGB(0, 0, 0), RGB(100, 0, 0)), 1);
  // Three rows make two steps of 50, so the middle row holds half of the red.
  EXPECT_EQ(Px(v.GetHandle(), 0, 1), (Bytes{0, 0, 50}));
  EXPECT_EQ(Px(v.GetHandle(), 0, 2), (Bytes{0, 0, 100}));

  // Blended gradient at opacity 0, 128 and 255 over a grey of 100.
  const std::pair<int, BYTE> blends[] = {{0, 100}, {128, 150}, {255, 200}};
  for (auto [opacity, expected] : blends) {
    CLxDib b(LxCreateDib24(nullptr, 2, 1));
    Fill(b.GetHandle(), {100, 100, 100});
    // Equal end colours make the gradient flat, leaving opacity as the only influence: 100 + 100 *
    // 128 / 255 gives 150, and 255 must reach 200 exactly rather than 199.
    EXPECT_EQ(LxBlendGradientRectH(b.GetHandle(), nullptr, RGB(200, 200, 200), RGB(200, 200, 200), opacity), 1);
    EXPECT_EQ(Px(b.GetHandle(), 1, 0), (Bytes{expected, expected, expected})) << opacity;
  }
}

TEST_F(PixelOpsTest, AlphaFadesAndScales) {
  CLxDib dib(LxCreateDib32(nullptr, 3, 2, 200));
  const RECT top{0, 0, 2, 0};
  // The fade multiplies the alpha already there instead of replacing it: 200 stays 200 at factor
  // 255, halves to 100 in the middle column and ends at 0.
  EXPECT_EQ(LxFadeAlphaRectH(dib.GetHandle(), &top, 255, 0), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 0, 0)[3], 200);
  EXPECT_EQ(Px(dib.GetHandle(), 1, 0)[3], 100);
  EXPECT_EQ(Px(dib.GetHandle(), 2, 0)[3], 0);
  EXPECT_EQ(Px(dib.GetHandle(), 0, 1)[3], 200);
  const RECT one{1, 1, 1, 1}; // one column: the start value alone
  EXPECT_EQ(LxFadeAlphaRectH(dib.GetHandle(), &one, 128, 0), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 1, 1)[3], 100);
  EXPECT_EQ(LxFadeAlphaRectH(dib.GetHandle(), nullptr, 0, 0), 0); // the rectangle is required

  const RECT bottom{0, 1, 2, 1};
  EXPECT_EQ(LxScaleAlphaRect(dib.GetHandle(), &bottom, 128), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 0, 1)[3], 100);
  // Here too null is refused instead of standing for the whole image, unlike in the gradient and
  // XOR calls.
  EXPECT_EQ(LxScaleAlphaRect(dib.GetHandle(), nullptr, 128), 0);
  CLxDib colour(LxCreateDib24(nullptr, 1, 1));
  EXPECT_EQ(LxScaleAlphaRect(colour.GetHandle(), &one, 1), 0);
  EXPECT_EQ(LxFadeAlphaRectH(colour.GetHandle(), &one, 1, 1), 0);
}

TEST_F(PixelOpsTest, ColourRewrites) {
  CLxDib dib(LxCreateDib32(nullptr, 2, 1, 0));
  SetPx(dib.GetHandle(), 0, 0, {100, 5, 50, 7});
  SetPx(dib.GetHandle(), 1, 0, {10, 10, 10, 7});
  EXPECT_EQ(LxSubtractColorRect(dib.GetHandle(), nullptr, RGB(20, 10, 20)), 1);
  // Each channel stops at 0 on its own: blue 100 - 20 = 80, green 5 - 10 gives 0, red 50 - 20 =
  // 30. Alpha keeps its 7.
  EXPECT_EQ(Px(dib.GetHandle(), 0, 0), (Bytes{80, 0, 30, 7}));
  EXPECT_EQ(Px(dib.GetHandle(), 1, 0), (Bytes{0, 0, 0, 7})); // k equal to c gives 0

  // Luma sums: white 65025, black 0, pure green 149 * 255 = 37995.
  SetPx(dib.GetHandle(), 0, 0, {255, 255, 255, 7});
  SetPx(dib.GetHandle(), 1, 0, {0, 255, 0, 7});
  // The limit is compared with the undivided luma sum, so it runs up to 65025, not 255. White lies
  // above 40000 and takes the second colour, green with 37995 takes the first, and both become
  // opaque.
  EXPECT_EQ(LxThreshold(dib.GetHandle(), RGB(1, 1, 1), RGB(2, 2, 2), 40000), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 0, 0), (Bytes{2, 2, 2, 255}));
  EXPECT_EQ(Px(dib.GetHandle(), 1, 0), (Bytes{1, 1, 1, 255}));

  SetPx(dib.GetHandle(), 0, 0, {255, 255, 255, 7});
  SetPx(dib.GetHandle(), 1, 0, {0, 255, 0, 7});
  // Sums inside the band take the second colour and those outside it the first. Alpha is kept at 7
  // here, while LxThreshold sets it to 255.
  EXPECT_EQ(LxThresholdBand(dib.GetHandle(), RGB(1, 1, 1), RGB(2, 2, 2), 30000, 40000), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 0, 0), (Bytes{1, 1, 1, 7})); // above the band
  EXPECT_EQ(Px(dib.GetHandle(), 1, 0), (Bytes{2, 2, 2, 7})); // inside it

  CLxDib c(LxCreateDib24(nullptr, 3, 1));
  SetPx(c.GetHandle(), 0, 0, {30, 20, 10}); // RGB(10, 20, 30): the old colour
  SetPx(c.GetHandle(), 1, 0, {100, 100, 100});
  SetPx(c.GetHandle(), 2, 0, {250, 5, 100});
  // With 0 as the second argument only an exact match changes, and it becomes the new colour in
  // full.
  EXPECT_EQ(LxReplaceColor(c.GetHandle(), 0, RGB(10, 20, 30), RGB(40, 20, 0)), 1);
  EXPECT_EQ(Px(c.GetHandle(), 0, 0), (Bytes{0, 20, 40}));
  EXPECT_EQ(Px(c.GetHandle(), 1, 0), (Bytes{100, 100, 100}));
  SetPx(c.GetHandle(), 0, 0, {30, 20, 10});
  // At 255 other pixels move as well, by the difference between new and old colour, so they keep
  // their distance from the replaced one.
  EXPECT_EQ(LxReplaceColor(c.GetHandle(), 255, RGB(10, 20, 30), RGB(40, 20, 0)), 1);
  EXPECT_EQ(Px(c.GetHandle(), 1, 0), (Bytes{70, 100, 130})); // moved by (-30, 0, +30)
  EXPECT_EQ(Px(c.GetHandle(), 2, 0), (Bytes{220, 5, 130}));
  // The second argument is no matching tolerance: {220, 5, 130} is far from black and still moves,
  // by 128. Green becomes 5 + 128 = 133, while blue 348 and red 258 stop at 255.
  EXPECT_EQ(LxReplaceColor(c.GetHandle(), 128, RGB(0, 0, 0), RGB(255, 255, 255)), 1);
  EXPECT_EQ(Px(c.GetHandle(), 2, 0), (Bytes{255, 133, 255})); // clamped

  EXPECT_EQ(LxSetFirstPixel(dib.GetHandle(), RGB(9, 8, 7)), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 0, 0), (Bytes{7, 8, 9, 255}));
  CLxDib g(LxCreateDib8Gray(nullptr, 1, 1, nullptr));
  EXPECT_EQ(LxSetFirstPixel(g.GetHandle(), 0), 0);
  EXPECT_EQ(LxThreshold(g.GetHandle(), 0, 0, 0), 0);
}

TEST_F(PixelOpsTest, FullyTransparent) {
  CLxDib g(LxCreateDib8Gray(nullptr, 3, 3, nullptr)), a(LxCreateDib32(nullptr, 3, 3, 0));
  CLxDib c(LxCreateDib24(nullptr, 3, 3));
  // An 8-bit image is judged by its pixel values, as if they were alpha. A 24-bpp image has no
  // alpha and counts as not transparent, and so does a null handle.
  EXPECT_TRUE(LxIsFullyTransparent(g.GetHandle()));
  EXPECT_TRUE(LxIsFullyTransparent(a.GetHandle()));
  EXPECT_FALSE(LxIsFullyTransparent(c.GetHandle()));
  EXPECT_FALSE(LxIsFullyTransparent(nullptr));
  // The last pixel of the last row is used, so a scan that stops early would miss it.
  SetPx(g.GetHandle(), 2, 2, {1});
  SetPx(a.GetHandle(), 2, 2, {255, 255, 255, 0}); // colour without alpha is still transparent
  EXPECT_FALSE(LxIsFullyTransparent(g.GetHandle()));
  EXPECT_TRUE(LxIsFullyTransparent(a.GetHandle()));
  SetPx(a.GetHandle(), 1, 1, {0, 0, 0, 1});
  EXPECT_FALSE(LxIsFullyTransparent(a.GetHandle()));
}

TEST_F(PixelOpsTest, BlendByMaskRampModes) {
  // Target 0, picture 200; mask values 10, 20, 30, 40 with low 20 and width 16:
  // t = -10, 0, 10, 20.
  auto run = [](int flags, int maskBpp) {
    CLxDib target(LxCreateDib24(nullptr, 5, 2)), picture(LxCreateDib24(nullptr, 5, 2));
    CLxDib mask(maskBpp == 8 ? LxCreateDib8Gray(nullptr, 4, 1, nullptr)
                             : LxCreateDib24(nullptr, 4, 1)); // narrower and lower than both
    Fill(picture.GetHandle(), {200, 200, 200});
    for (int x = 0; x < 4; ++x) {
      const BYTE m = static_cast<BYTE>(10 * (x + 1));
      SetPx(mask.GetHandle(), x, 0, maskBpp == 8 ? Bytes{m} : Bytes{0, 0, m}); // a 24-bpp mask gives red
    }
    EXPECT_EQ(LxBlendByMaskRamp(target.GetHandle(), picture.GetHandle(), mask.GetHandle(), 20, 16, flags), 1);
    std::vector<int> out;
    for (int x = 0; x < 5; ++x) out.push_back(Px(target.GetHandle(), x, 0)[0]);
    EXPECT_EQ(Px(target.GetHandle(), 0, 1)[0], 0); // outside the mask: untouched
    return out;
  };
  // v = t * 256 / 16: t = 10 gives v = 160: (200 * 96 + 0 + 128) >> 8 = 75.
  EXPECT_EQ(run(1, 8), (std::vector<int>{0, 0, 75, 0, 0}));
  EXPECT_EQ(run(1, 24), (std::vector<int>{0, 0, 75, 0, 0}));
  // Flag 2 alone copies the picture wherever the mask reaches, with no regard to the mask value.
  EXPECT_EQ(run(2, 8), (std::vector<int>{200, 200, 200, 200, 0}));
  // Both flags give the whole ramp: picture up to the low value, a mix inside, target from the top
  // of the ramp on.
  EXPECT_EQ(run(3, 8), (std::vector<int>{200, 200, 75, 0, 0})); // (200 * 96) >> 8 = 75
  EXPECT_EQ(run(0, 8), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(run(4 | 1, 8), (std::vector<int>{0, 0, 75, 0, 0})); // other bits do not count

  CLxDib a(LxCreateDib32(nullptr, 1, 1, 0)), c(LxCreateDib24(nullptr, 1, 1));
  // Neither the target nor the mask may be 32 bpp; the next call checks the mask.
  EXPECT_EQ(LxBlendByMaskRamp(a.GetHandle(), c.GetHandle(), c.GetHandle(), 0, 1, 1), 0);
  EXPECT_EQ(LxBlendByMaskRamp(c.GetHandle(), c.GetHandle(), a.GetHandle(), 0, 1, 1), 0);
  EXPECT_EQ(LxBlendByMaskRamp(c.GetHandle(), c.GetHandle(), c.GetHandle(), 0, 0, 3), 1); // width 0: no mixing, no division
}

TEST_F(PixelOpsTest, ForEachPixelVisitsTheClippedArea) {
  CLxDib target(LxCreateDib24(nullptr, 4, 4)), source(LxCreateDib24(nullptr, 3, 2));
  std::vector<std::array<int, 4>> calls;
  BYTE* firstTarget = nullptr;
  POINT at{2, 3};
  EXPECT_EQ(LxForEachPixel(target.GetHandle(), &at, source.GetHandle(), nullptr,
                           [&](BYTE*, BYTE* t, int x, int y, int w, int h) {
                             if (!firstTarget) firstTarget = t;
                             // x and y are source coordinates, visited left to right, while w and
                             // h give the full source size of 3 x 2, not the clipped part.
                             calls.push_back({x, y, w, h});
                           }),
            1);
  // Only source columns 0..1 of row 0 fit onto the 4 x 4 target at (2, 3).
  EXPECT_EQ(calls, (std::vector<std::array<int, 4>>{{0, 0, 3, 2}, {1, 0, 3, 2}}));
  // The second pointer is the target pixel under the source pixel: row 3, two pixels of 3 bytes
  // in.
  EXPECT_EQ(firstTarget, raster_test::View(target.GetHandle()).Row(3) + 2 * 3);
  // x = 4 is the first column past the 4-pixel target, so nothing is left after clipping and the
  // call returns 0.
  POINT off{4, 0};
  EXPECT_EQ(LxForEachPixel(target.GetHandle(), &off, source.GetHandle(), nullptr, [](BYTE*, BYTE*, int, int, int, int) {}),
            0);
  CLxDib a(LxCreateDib32(nullptr, 1, 1, 0));
  EXPECT_EQ(LxForEachPixel(a.GetHandle(), nullptr, source.GetHandle(), nullptr, nullptr), 0);
}

} // namespace
