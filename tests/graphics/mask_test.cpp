/*
 * Checks the paints that lay a plain colour, a text colour or a picture on a 24- or 32-bpp bitmap
 * through a coverage mask, and two alpha steps, premultiplying and scaling by a mask. Most tests
 * build tiny bitmaps, set single pixels, make a call and compare bytes in blue, green, red, alpha
 * order. The return value matters too: 1 also covers calls that had nothing to paint, while 0
 * marks a refused combination of arguments. The closing test runs the three paints over random
 * sizes and positions.
 */
#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "graphics/mask.h"

#include "raster_fixture.h"

#include <gtest/gtest.h>

using raster_test::Depth;
using raster_test::Fill;
using raster_test::Px;
using raster_test::SetPx;
using Bytes = std::vector<BYTE>;

namespace {

class MaskTest : public raster_test::NoLeakTest {};

TEST_F(MaskTest, TextCoverageTable) {
  // The pointer is read again after the rebuild below, so the table must stay readable at the same
  // address.
  const BYTE* t = LxTextCoverageTable();
  for (int i = 0; i <= 72; ++i) EXPECT_EQ(t[i], 0) << i;
  // The curve lies far below its index up to 254, then jumps from 180 to 255, so that fully
  // covered pixels still get the whole text colour.
  const std::pair<int, int> known[] = {{73, 1},    {100, 10},  {128, 23}, {200, 82},
                                       {250, 168}, {254, 180}, {255, 255}};
  for (auto [i, v] : known) EXPECT_EQ(t[i], v) << i;
  LxBuildTextCoverageTable(); // building again changes nothing
  EXPECT_EQ(t[128], 23);
}

// One pixel painted through one mask byte. The length of target has to fit targetBpp: three bytes
// for 24, four for 32.
struct ColorCase {
  int targetBpp;
  Bytes target;
  BYTE mask;
  int opacity;
  Bytes expected;
};

TEST_F(MaskTest, PaintColorAtMaskZeroHalfAndFull) {
  const COLORREF paint = RGB(30, 20, 10); // bytes 10, 20, 30
  // The expected bytes follow from a coverage k = mask * opacity / 255 and the mix (paint * k +
  // target * (255 - k)) / 255, rounded down. With k = 128 the blue byte gives (10 * 128 + 200 *
  // 127) / 255 = 104. Over a pixel with alpha 0 there is nothing to mix with, so the 99s vanish
  // and k becomes the alpha.
  const ColorCase cases[] = {
      {24, {200, 200, 200}, 0, 255, {200, 200, 200}},
      {24, {200, 200, 200}, 128, 255, {104, 109, 114}}, // k = 128
      {24, {200, 200, 200}, 255, 255, {10, 20, 30}},
      {24, {200, 200, 200}, 255, 128, {104, 109, 114}},   // the opacity scales the same way
      {32, {99, 99, 99, 0}, 128, 255, {10, 20, 30, 128}}, // onto transparent: the paint colour
      {32, {200, 200, 200, 255}, 128, 255, {104, 109, 114, 255}},
      {32, {200, 200, 200, 100}, 0, 255, {200, 200, 200, 100}},
  };
  for (const ColorCase& c : cases) {
    CLxDib target(c.targetBpp == 24 ? LxCreateDib24(nullptr, 1, 1)
                                    : LxCreateDib32(nullptr, 1, 1, 0));
    CLxDib mask(LxCreateDib8Gray(nullptr, 1, 1, nullptr));
    SetPx(target.GetHandle(), 0, 0, c.target);
    SetPx(mask.GetHandle(), 0, 0, {c.mask});
    EXPECT_EQ(LxPaintColorThroughMask(target.GetHandle(), 0, 0, paint, mask.GetHandle(), c.opacity), 1);
    EXPECT_EQ(Px(target.GetHandle(), 0, 0), c.expected) << c.targetBpp << " mask " << int(c.mask);
  }
}

TEST_F(MaskTest, PaintColorMaskDepths) {
  CLxDib target(LxCreateDib24(nullptr, 2, 1));
  CLxDib mask24(LxCreateDib24(nullptr, 2, 1));
  SetPx(mask24.GetHandle(), 0, 0, {255, 0, 0}); // only the blue byte counts
  SetPx(mask24.GetHandle(), 1, 0, {0, 255, 255});
  EXPECT_EQ(LxPaintColorThroughMask(target.GetHandle(), 0, 0, RGB(9, 9, 9), mask24.GetHandle(), 255), 1);
  EXPECT_EQ(Px(target.GetHandle(), 0, 0), (Bytes{9, 9, 9}));
  EXPECT_EQ(Px(target.GetHandle(), 1, 0), (Bytes{0, 0, 0}));

  // The 1-bpp and 16-bpp masks are answered with 1 yet paint nothing, whereas a 32-bpp mask and an
  // 8-bpp target are turned down with 0.
  CLxDib mono(Depth(1, 2, 1)), hi(Depth(16, 2, 1)), mask32(LxCreateDib32(nullptr, 2, 1, 255));
  CLxDib grey(LxCreateDib8Gray(nullptr, 2, 1, nullptr));
  // Taken after the first paint, so the one comparison at the end covers all four calls.
  const raster_test::LxDibViewCopy before(target.GetHandle());
  EXPECT_EQ(LxPaintColorThroughMask(target.GetHandle(), 0, 0, RGB(1, 1, 1), mono.GetHandle(), 255), 1);
  EXPECT_EQ(LxPaintColorThroughMask(target.GetHandle(), 0, 0, RGB(1, 1, 1), hi.GetHandle(), 255), 1);
  EXPECT_EQ(LxPaintColorThroughMask(target.GetHandle(), 0, 0, RGB(1, 1, 1), mask32.GetHandle(), 255), 0);
  EXPECT_EQ(LxPaintColorThroughMask(grey.GetHandle(), 0, 0, RGB(1, 1, 1), grey.GetHandle(), 255), 0);
  EXPECT_TRUE(before.Same(target.GetHandle()));
}

TEST_F(MaskTest, MaskPlacedPartlyOutsideTheTarget) {
  CLxDib target(LxCreateDib24(nullptr, 4, 4));
  CLxDib mask(LxCreateDib8Gray(nullptr, 8, 8, nullptr));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPx(mask.GetHandle(), x, y, {static_cast<BYTE>(x == 5 && y == 5 ? 255 : 0)});
  // Mask pixel (x, y) lands on target (x - 5, y - 5), so the one set pixel (5, 5) falls on the
  // corner (0, 0). A paint that clipped the target but forgot to skip five mask rows and columns
  // would leave it black.
  EXPECT_EQ(LxPaintColorThroughMask(target.GetHandle(), -5, -5, RGB(255, 255, 255), mask.GetHandle(), 255), 1);
  EXPECT_EQ(Px(target.GetHandle(), 0, 0), (Bytes{255, 255, 255}));
  EXPECT_EQ(Px(target.GetHandle(), 1, 0), (Bytes{0, 0, 0}));
  // Wholly outside: nothing to paint, still done.
  EXPECT_EQ(LxPaintColorThroughMask(target.GetHandle(), 4, 0, RGB(255, 255, 255), mask.GetHandle(), 255), 1);
  EXPECT_EQ(LxPaintTextColorThroughMask(target.GetHandle(), -8, 0, RGB(255, 255, 255), mask.GetHandle(), 255), 1);
}

TEST_F(MaskTest, TextCoverageThinsDarkEdges) {
  struct TextCase {
    COLORREF colour;
    Bytes target;
    BYTE mask;
    Bytes expected;
  };
  // Each channel picks its coverage by comparing the text colour with the target byte: darker goes
  // through the table, lighter keeps the mask value. Black on white at 128 uses 23, giving 255 *
  // 232 / 255 = 232; red on 100 uses 128, giving (255 * 128 + 100 * 127) / 255 = 177.
  const TextCase cases[] = {
      {RGB(0, 0, 0), {255, 255, 255}, 128, {232, 232, 232}}, // darker: k = T[128] = 23
      {RGB(255, 255, 255), {0, 0, 0}, 128, {128, 128, 128}}, // lighter: k = 128
      {RGB(0, 0, 0), {255, 255, 255}, 72, {255, 255, 255}},  // T[72] = 0
      {RGB(0, 0, 0), {255, 255, 255}, 255, {0, 0, 0}},
      {RGB(255, 0, 0), {0, 0, 100}, 128, {0, 0, 177}}, // per channel: red lighter, blue darker
      {RGB(0, 0, 0), {255, 255, 255, 255}, 128, {232, 232, 232, 255}},
      {RGB(30, 20, 10), {0, 0, 0, 0}, 128, {10, 20, 30, 128}}, // onto transparent
  };
  for (const TextCase& c : cases) {
    const bool alpha = c.target.size() == 4;
    CLxDib target(alpha ? LxCreateDib32(nullptr, 1, 1, 0) : LxCreateDib24(nullptr, 1, 1));
    CLxDib mask(LxCreateDib8Gray(nullptr, 1, 1, nullptr));
    SetPx(target.GetHandle(), 0, 0, c.target);
    SetPx(mask.GetHandle(), 0, 0, {c.mask});
    EXPECT_EQ(LxPaintTextColorThroughMask(target.GetHandle(), 0, 0, c.colour, mask.GetHandle(), 255), 1);
    EXPECT_EQ(Px(target.GetHandle(), 0, 0), c.expected) << std::hex << c.colour << " mask " << int(c.mask);
  }
  CLxDib target(LxCreateDib24(nullptr, 1, 1)), mask24(LxCreateDib24(nullptr, 1, 1));
  // The text paint takes no 24-bpp mask, unlike the plain colour paint.
  EXPECT_EQ(LxPaintTextColorThroughMask(target.GetHandle(), 0, 0, 0, mask24.GetHandle(), 255), 0);
}

TEST_F(MaskTest, ImageThroughMaskReadsOnlyWhatThePictureHas) {
  CLxDib target(LxCreateDib24(nullptr, 6, 6));
  CLxDib mask(LxCreateDib8Gray(nullptr, 5, 5, nullptr));
  CLxDib picture(LxCreateDib24(nullptr, 2, 3)); // smaller than the mask
  Fill(mask.GetHandle(), {255});
  Fill(picture.GetHandle(), {50, 60, 70});
  // The painted area is the overlap of mask and picture: 2 x 3 pixels from (1, 1), though the mask
  // covers 5 x 5.
  EXPECT_EQ(LxPaintImageThroughMask(target.GetHandle(), 1, 1, picture.GetHandle(), mask.GetHandle(), 255), 1);
  int painted = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      if (Px(target.GetHandle(), x, y) == Bytes{50, 60, 70}) {
        ++painted;
        // Works together with the final count: no painted pixel outside the rectangle, and all 6
        // inside it.
        EXPECT_TRUE(x >= 1 && x <= 2 && y >= 1 && y <= 3) << x << "," << y;
      }
  EXPECT_EQ(painted, 6);

  // A 32-bpp picture's alpha scales the coverage: alpha 128 under mask 255 is coverage 128.
  CLxDib page(LxCreateDib24(nullptr, 1, 1)), one(LxCreateDib8Gray(nullptr, 1, 1, nullptr));
  CLxDib glass(LxCreateDib32(nullptr, 1, 1, 0));
  SetPx(one.GetHandle(), 0, 0, {255});
  SetPx(glass.GetHandle(), 0, 0, {255, 255, 255, 128});
  EXPECT_EQ(LxPaintImageThroughMask(page.GetHandle(), 0, 0, glass.GetHandle(), one.GetHandle(), 255), 1);
  EXPECT_EQ(Px(page.GetHandle(), 0, 0), (Bytes{128, 128, 128}));
  CLxDib grey(LxCreateDib8Gray(nullptr, 1, 1, nullptr));
  EXPECT_EQ(LxPaintImageThroughMask(page.GetHandle(), 0, 0, grey.GetHandle(), one.GetHandle(), 255), 0);
}

TEST_F(MaskTest, PremultiplyAndBack) {
  CLxDib dib(LxCreateDib32(nullptr, 4, 1, 0));
  SetPx(dib.GetHandle(), 0, 0, {200, 100, 50, 128});
  SetPx(dib.GetHandle(), 1, 0, {200, 100, 50, 255});
  SetPx(dib.GetHandle(), 2, 0, {200, 100, 50, 0});
  SetPx(dib.GetHandle(), 3, 0, {255, 255, 255, 1});
  // Each colour byte becomes c * a / 255, rounded down: 200 * 128 / 255 = 100. Alpha 0 wipes the
  // colour for good, and at alpha 1 even 255 shrinks to 1.
  EXPECT_EQ(LxPremultiplyAlpha(dib.GetHandle()), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 0, 0), (Bytes{100, 50, 25, 128}));
  EXPECT_EQ(Px(dib.GetHandle(), 1, 0), (Bytes{200, 100, 50, 255}));
  EXPECT_EQ(Px(dib.GetHandle(), 2, 0), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Px(dib.GetHandle(), 3, 0), (Bytes{1, 1, 1, 1}));
  // Undoing it (c * 255 / a) gives the colour back within the truncation of the division.
  const Bytes p = Px(dib.GetHandle(), 0, 0);
  // 100 * 255 / 128 = 199, one short of the 200 that went in.
  EXPECT_EQ(p[0] * 255 / p[3], 199);
  EXPECT_EQ(p[1] * 255 / p[3], 99);

  CLxDib colour(LxCreateDib24(nullptr, 1, 1));
  SetPx(colour.GetHandle(), 0, 0, {200, 100, 50});
  EXPECT_EQ(LxPremultiplyAlpha(colour.GetHandle()), 0);
  EXPECT_EQ(Px(colour.GetHandle(), 0, 0), (Bytes{200, 100, 50}));
}

TEST_F(MaskTest, MultiplyAlphaByMask) {
  CLxDib dib(LxCreateDib32(nullptr, 3, 1, 200));
  CLxDib mask(LxCreateDib8Gray(nullptr, 3, 1, nullptr));
  SetPx(mask.GetHandle(), 0, 0, {0});
  SetPx(mask.GetHandle(), 1, 0, {128});
  SetPx(mask.GetHandle(), 2, 0, {255});
  // Only alpha is scaled, 200 * 128 / 255 = 100; the colour bytes stay, so the result is not
  // premultiplied.
  EXPECT_EQ(LxMultiplyAlphaByMask(dib.GetHandle(), mask.GetHandle()), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 0, 0), (Bytes{200, 200, 200, 0}));
  EXPECT_EQ(Px(dib.GetHandle(), 1, 0), (Bytes{200, 200, 200, 100}));
  EXPECT_EQ(Px(dib.GetHandle(), 2, 0), (Bytes{200, 200, 200, 200}));

  // A mask one column short, a null on either side and an 8-bpp picture are each refused, and the
  // picture keeps its bytes.
  CLxDib narrow(LxCreateDib8Gray(nullptr, 2, 1, nullptr));
  const raster_test::LxDibViewCopy before(dib.GetHandle());
  EXPECT_EQ(LxMultiplyAlphaByMask(dib.GetHandle(), narrow.GetHandle()), 0);
  EXPECT_EQ(LxMultiplyAlphaByMask(dib.GetHandle(), nullptr), 0);
  EXPECT_EQ(LxMultiplyAlphaByMask(nullptr, mask.GetHandle()), 0);
  EXPECT_EQ(LxMultiplyAlphaByMask(mask.GetHandle(), mask.GetHandle()), 0);
  EXPECT_TRUE(before.Same(dib.GetHandle()));
}

} // namespace

namespace {

// The mask paints over many sizes and places; see RasterBoundsTest in blend_test.cpp.
TEST(MaskBoundsTest, RandomPlacementsStayInsideEveryBitmap) {
  unsigned seed = 777;
  auto next = [&seed](int lo, int hi) {
    // Unsigned overflow wraps by definition. The upper half is used because the low bits of such a
    // generator repeat after few steps. Both bounds are included, so next(-9, 9) has 19 possible
    // results.
    seed = seed * 1103515245u + 12345u;
    return lo + static_cast<int>((seed >> 16) % static_cast<unsigned>(hi - lo + 1));
  };
  for (int round = 0; round < 3000; ++round) {
    const bool alphaTarget = next(0, 1) == 1, alphaPicture = next(0, 1) == 1;
    CLxDib target(alphaTarget ? LxCreateDib32(nullptr, next(1, 7), next(1, 7), 90)
                              : LxCreateDib24(nullptr, next(1, 7), next(1, 7)));
    CLxDib mask(LxCreateDib8Gray(nullptr, next(1, 7), next(1, 7), nullptr));
    CLxDib mask24(LxCreateDib24(nullptr, next(1, 7), next(1, 7)));
    CLxDib picture(alphaPicture ? LxCreateDib32(nullptr, next(1, 7), next(1, 7), 200)
                                : LxCreateDib24(nullptr, next(1, 7), next(1, 7)));
    Fill(mask.GetHandle(), {static_cast<BYTE>(next(0, 255))});
    // Sizes stop at 7, so offsets from -9 to 9 give overlaps at each edge as well as places wholly
    // outside.
    const int x = next(-9, 9), y = next(-9, 9), opacity = next(0, 255);
    // The results are ignored: a stray read or write shows up only as a crash or through a memory
    // checker.
    LxPaintColorThroughMask(target.GetHandle(), x, y, RGB(1, 2, 3),
                            next(0, 1) ? mask.GetHandle() : mask24.GetHandle(), opacity);
    LxPaintTextColorThroughMask(target.GetHandle(), x, y, RGB(250, 2, 3), mask.GetHandle(), opacity);
    LxPaintImageThroughMask(target.GetHandle(), x, y, picture.GetHandle(), mask.GetHandle(), opacity);
  }
}

} // namespace
