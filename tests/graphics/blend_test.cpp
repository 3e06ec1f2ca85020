/*
 * Tests the software pixel routines on small bitmaps, mainly of 8, 24 and 32 bpp: copying,
 * blending by opacity or through a mask, taking out alpha, filling and stretching. Make builds the
 * bitmaps; a test then writes known bytes, calls a routine and checks its result together with
 * pixels that must change and pixels that must not. Rectangles include their right and bottom
 * edges, and clipping one at its left or top moves the caller's destination point. The closing
 * random test checks no values and only drives the routines over awkward placements.
 */
#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "platform/gdi/dc.h"

#include "raster_fixture.h"

#include <gtest/gtest.h>

using raster_test::Fill;
using raster_test::Px;
using raster_test::SetPx;
using Bytes = std::vector<BYTE>;

namespace {

class BlendTest : public raster_test::NoLeakTest {};

// Depths other than 8, 24 and 32, here 1 and 16, are built by hand from a header, with the height
// negated so that rows run from the top down. The tests use them for the depths the routines
// refuse or skip.
HBITMAP Make(int bpp, int w, int h) {
  switch (bpp) {
  case 8:
    return LxCreateDib8Gray(nullptr, w, h, nullptr);
  case 24:
    return LxCreateDib24(nullptr, w, h);
  case 32:
    return LxCreateDib32(nullptr, w, h, 0);
  default: {
    BITMAPINFOHEADER header;
    header.biWidth = w;
    header.biHeight = -h;
    header.biBitCount = static_cast<WORD>(bpp);
    return platform::CreateDIBSection(nullptr, &header, nullptr, nullptr);
  }
  }
}

// The byte vectors must have one value per byte of a pixel at their depth: one for 8 bpp, three
// for 24, four for 32.
struct CopyCase {
  int dstBpp;
  Bytes dst;
  int srcBpp;
  Bytes src;
  Bytes expected;
};

// The source depth decides what is copied. Onto 8 bpp, a 24-bpp source gives its grey value but a
// 32-bpp source gives its alpha. Onto 24 bpp, a 32-bpp source is blended by its alpha, 200 * 128 /
// 255 = 100 over black, while onto 32 bpp it is copied byte for byte. Sources without alpha become
// opaque on 32 bpp.
TEST_F(BlendTest, CopyConvertsBetweenDepths) {
  const CopyCase cases[] = {
      {8, {9}, 8, {77}, {77}},
      {8, {9}, 24, {255, 255, 255}, {255}},           // white: (76 + 149 + 30) * 255 / 255
      {8, {9}, 24, {0, 0, 255}, {76}},                // pure red
      {8, {9}, 32, {1, 2, 3, 200}, {200}},            // the alpha byte
      {24, {9, 9, 9}, 8, {77}, {77, 77, 77}},         // grey
      {24, {9, 9, 9}, 24, {1, 2, 3}, {1, 2, 3}},      // bytes copied
      {24, {5, 6, 7}, 32, {0, 0, 200, 0}, {5, 6, 7}}, // alpha 0 leaves it
      {24, {5, 6, 7}, 32, {0, 0, 200, 255}, {0, 0, 200}},
      {24, {0, 0, 0}, 32, {0, 0, 200, 128}, {0, 0, 100}}, // over black by its own alpha
      {32, {9, 9, 9, 9}, 8, {77}, {77, 77, 77, 255}},
      {32, {9, 9, 9, 9}, 24, {1, 2, 3}, {1, 2, 3, 255}},
      {32, {9, 9, 9, 9}, 32, {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  for (const CopyCase& c : cases) {
    CLxDib dst(Make(c.dstBpp, 1, 1)), src(Make(c.srcBpp, 1, 1));
    SetPx(dst.GetHandle(), 0, 0, c.dst);
    SetPx(src.GetHandle(), 0, 0, c.src);
    // A null point stands for the destination's corner and a null rectangle for the whole source.
    EXPECT_EQ(LxCopyBitmapRect(dst.GetHandle(), nullptr, src.GetHandle(), nullptr), 1);
    EXPECT_EQ(Px(dst.GetHandle(), 0, 0), c.expected) << c.dstBpp << " <- " << c.srcBpp;
  }
}

// A result of 1 does not prove that pixels were copied: a 16-bpp source passes the depth check but
// has no conversion, whereas 1 bpp on either side is refused with 0.
TEST_F(BlendTest, CopyRefusesShallowDepthsAndSkipsUnknownPairs) {
  CLxDib dst(Make(24, 2, 2)), mono(Make(1, 2, 2)), hi(Make(16, 2, 2));
  EXPECT_EQ(LxCopyBitmapRect(dst.GetHandle(), nullptr, mono.GetHandle(), nullptr), 0);
  EXPECT_EQ(LxCopyBitmapRect(mono.GetHandle(), nullptr, dst.GetHandle(), nullptr), 0);
  EXPECT_EQ(LxCopyBitmapRect(dst.GetHandle(), nullptr, hi.GetHandle(), nullptr), 1); // nothing copied
  EXPECT_EQ(LxCopyBitmapRect(dst.GetHandle(), nullptr, platform::GetStockBitmap(), nullptr), 0);
  EXPECT_EQ(LxCopyBitmapRect(dst.GetHandle(), nullptr, nullptr, nullptr), 0);
}

// A row of source pixels 1, 2, 3, ... copied into a row of zeros; answers the destination row.
std::vector<int> CopyRow(int srcW, int dstW, POINT* point, const RECT* rect, int* result) {
  // Source values start at 1, so a 0 in the returned row means that nothing was written there. The
  // values are single bytes, which limits srcW to 255.
  CLxDib src(Make(8, srcW, 1)), dst(Make(8, dstW, 1));
  for (int x = 0; x < srcW; ++x) SetPx(src.GetHandle(), x, 0, {static_cast<BYTE>(x + 1)});
  *result = LxCopyBitmapRect(dst.GetHandle(), point, src.GetHandle(), rect);
  std::vector<int> row;
  for (int x = 0; x < dstW; ++x) row.push_back(Px(dst.GetHandle(), x, 0)[0]);
  return row;
}

// Each part uses its own point, because a call may change the one it is given.
TEST_F(BlendTest, CopyClipsTheRectangleAndWritesTheMovedPointBack) {
  int result = 0;
  POINT p{10, 0};
  // Columns -3 to 4, of which three lie left of the source. The point moves right by those three,
  // 10 to 13, and columns 0 to 4 land at 13 to 17 with the values 1 to 5, so the picture stays
  // where it would have been without the cut.
  const RECT left{-3, 0, 4, 0};
  auto row = CopyRow(8, 20, &p, &left, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(p, (POINT{13, 0}));
  const std::vector<int> expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0};
  EXPECT_EQ(row, expected);

  // The destination's own edge cuts two source columns, so the row starts with source value 3.
  POINT q{-2, 0};
  row = CopyRow(6, 6, &q, nullptr, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(row, (std::vector<int>{3, 4, 5, 6, 0, 0}));
  EXPECT_EQ(q, (POINT{-2, 0})); // only the cut of the rectangle is written back

  POINT r{6, 0};
  row = CopyRow(6, 6, &r, nullptr, &result); // at the destination's width
  // Nothing of the block lies inside the destination, and that gives 0, unlike the empty rectangle
  // at the end of this test.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(row, (std::vector<int>(6, 0)));

  // A rectangle reaching past the source reads only what the source has.
  POINT s{0, 0};
  const RECT wide{2, -5, 40, 9};
  row = CopyRow(4, 6, &s, &wide, &result); // the rows it covers start 5 below: none are left
  EXPECT_EQ(result, 0);
  // The point is moved by the five missing rows even though the call then fails, so a caller
  // cannot count on its point being unchanged after a 0.
  EXPECT_EQ(s, (POINT{0, 5}));
  CLxDib src(Make(8, 4, 2)), dst(Make(8, 6, 12));
  Fill(src.GetHandle(), {7});
  POINT t{0, 0};
  // The same rectangle with a taller destination succeeds. Source columns 2 and 3 and rows 0 and 1
  // remain, and they land on columns 0 and 1 of rows 5 and 6; the checks below look just inside
  // and just outside that block.
  EXPECT_EQ(LxCopyBitmapRect(dst.GetHandle(), &t, src.GetHandle(), &wide), 1);
  EXPECT_EQ(t, (POINT{0, 5}));
  EXPECT_EQ(Px(dst.GetHandle(), 0, 5), Bytes{7});
  EXPECT_EQ(Px(dst.GetHandle(), 1, 6), Bytes{7});
  EXPECT_EQ(Px(dst.GetHandle(), 2, 6), Bytes{0});
  EXPECT_EQ(Px(dst.GetHandle(), 0, 7), Bytes{0});

  // An empty rectangle copies nothing and still succeeds.
  const RECT empty{3, 0, 2, 0};
  row = CopyRow(6, 6, nullptr, &empty, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(row, (std::vector<int>(6, 0)));
}

struct BlendCase {
  int dstBpp;
  int srcBpp;
  int opacity;
  Bytes expected;
};

// With s = alpha * opacity / 255, a 24-bpp page gets (200 * s + 100 * (255 - s)) / 255: for s =
// 128 * 128 / 255 = 64 that is 125. A 32-bpp page first gets the alpha s + d - s * d / 255, here
// 64 + 100 - 25 = 139, and its colour moves towards the source by s / 139: 100 + 100 * 64 / 139 =
// 146.
TEST_F(BlendTest, BlendAtZeroHalfAndFullOpacity) {
  // Destination colour 100 (alpha 100 where it has one), source colour 200 (alpha 128).
  const BlendCase cases[] = {
      {24, 24, 0, {100, 100, 100}},
      {24, 24, 128, {150, 150, 150}},
      {24, 24, 255, {200, 200, 200}},
      {24, 32, 0, {100, 100, 100}},
      {24, 32, 128, {125, 125, 125}},
      {24, 32, 255, {150, 150, 150}},
      {32, 24, 0, {100, 100, 100, 100}},
      {32, 24, 128, {171, 171, 171, 178}},
      {32, 24, 255, {200, 200, 200, 255}},
      {32, 32, 0, {100, 100, 100, 100}},
      {32, 32, 128, {146, 146, 146, 139}},
      {32, 32, 255, {171, 171, 171, 178}},
      {32, 32, 256 + 255, {171, 171, 171, 178}}, // only the low byte of the opacity counts
  };
  for (const BlendCase& c : cases) {
    CLxDib dst(Make(c.dstBpp, 2, 2)), src(Make(c.srcBpp, 2, 2));
    Fill(dst.GetHandle(), c.dstBpp == 32 ? Bytes{100, 100, 100, 100} : Bytes{100, 100, 100});
    Fill(src.GetHandle(), c.srcBpp == 32 ? Bytes{200, 200, 200, 128} : Bytes{200, 200, 200});
    EXPECT_EQ(LxBlendBitmapRect(dst.GetHandle(), nullptr, src.GetHandle(), nullptr, c.opacity), 1);
    EXPECT_EQ(Px(dst.GetHandle(), 1, 1), c.expected) << c.dstBpp << " <- " << c.srcBpp << " at " << c.opacity;
  }
}

// On a fully transparent pixel the new alpha equals the source's, so the source colour counts in
// full and the hidden 9s do not tint it.
TEST_F(BlendTest, BlendOntoTransparentPixels) {
  CLxDib dst(Make(32, 1, 1)), src(Make(32, 1, 1));
  SetPx(dst.GetHandle(), 0, 0, {9, 9, 9, 0});
  SetPx(src.GetHandle(), 0, 0, {10, 20, 30, 128});
  LxBlendBitmapRect(dst.GetHandle(), nullptr, src.GetHandle(), nullptr, 255); // s = 128 onto alpha 0
  EXPECT_EQ(Px(dst.GetHandle(), 0, 0), (Bytes{10, 20, 30, 128}));

  SetPx(dst.GetHandle(), 0, 0, {9, 9, 9, 0});
  // With both alphas 0 the resulting alpha is 0 as well, and there is no share to divide out, so
  // the pixel must be left alone.
  SetPx(src.GetHandle(), 0, 0, {10, 20, 30, 0});
  LxBlendBitmapRect(dst.GetHandle(), nullptr, src.GetHandle(), nullptr, 255);
  EXPECT_EQ(Px(dst.GetHandle(), 0, 0), (Bytes{9, 9, 9, 0})); // colour bytes stay

  CLxDib grey(Make(8, 1, 1));
  // Unlike the copy, the blend takes no 8-bpp bitmap on either side.
  EXPECT_EQ(LxBlendBitmapRect(dst.GetHandle(), nullptr, grey.GetHandle(), nullptr, 255), 0);
  EXPECT_EQ(LxBlendBitmapRect(grey.GetHandle(), nullptr, dst.GetHandle(), nullptr, 255), 0);
}

TEST_F(BlendTest, BlendThroughMaskAtZeroHalfAndFull) {
  // 24-bpp page of 100, 32-bpp picture of 200 with alpha 255, mask bytes 0, 128, 255.
  CLxDib page(Make(24, 3, 1)), picture(Make(32, 3, 1)), mask(Make(8, 3, 1));
  Fill(page.GetHandle(), {100, 100, 100});
  Fill(picture.GetHandle(), {200, 200, 200, 255});
  SetPx(mask.GetHandle(), 0, 0, {0});
  SetPx(mask.GetHandle(), 1, 0, {128});
  SetPx(mask.GetHandle(), 2, 0, {255});
  POINT origin{0, 0};
  EXPECT_EQ(LxBlendThroughMaskBitmap(page.GetHandle(), &origin, picture.GetHandle(), nullptr, mask.GetHandle(), 255), 1);
  EXPECT_EQ(Px(page.GetHandle(), 0, 0), (Bytes{100, 100, 100}));
  // Mask 128 with an opaque picture gives (200 * 128 + 100 * 127) / 255 = 150, the same as a blend
  // at opacity 128.
  EXPECT_EQ(Px(page.GetHandle(), 1, 0), (Bytes{150, 150, 150}));
  EXPECT_EQ(Px(page.GetHandle(), 2, 0), (Bytes{200, 200, 200}));

  // A 24-bpp source onto a 32-bpp page: the mask weight takes the place of the opacity.
  CLxDib page32(Make(32, 3, 1)), colour(Make(24, 3, 1));
  Fill(page32.GetHandle(), {0, 0, 0, 0});
  Fill(colour.GetHandle(), {10, 20, 30});
  EXPECT_EQ(LxBlendThroughMaskBitmap(page32.GetHandle(), &origin, colour.GetHandle(), nullptr, mask.GetHandle(), 255), 1);
  EXPECT_EQ(Px(page32.GetHandle(), 0, 0), (Bytes{0, 0, 0, 0}));
  // The page is transparent here, so the colour arrives unweakened and the mask value ends up as
  // the alpha.
  EXPECT_EQ(Px(page32.GetHandle(), 1, 0), (Bytes{10, 20, 30, 128}));
  EXPECT_EQ(Px(page32.GetHandle(), 2, 0), (Bytes{10, 20, 30, 255}));

  // This routine needs a point, while the plain copy and blend accept null for it.
  EXPECT_EQ(LxBlendThroughMaskBitmap(page.GetHandle(), nullptr, picture.GetHandle(), nullptr, mask.GetHandle(), 255), 0);
  // The mask must be 8 bpp; a 24-bpp bitmap in its place is refused.
  EXPECT_EQ(LxBlendThroughMaskBitmap(page.GetHandle(), &origin, picture.GetHandle(), nullptr, page.GetHandle(), 255), 0);
}

// The mask is laid on the source's corner and what it does not cover is not blended. Full mask and
// full alpha make each painted pixel exactly 200, so 3 * 2 = 6 of them can be counted.
TEST_F(BlendTest, MaskSmallerThanTheSourceLimitsWhatIsBlended) {
  CLxDib page(Make(24, 8, 8)), picture(Make(32, 6, 6)), mask(Make(8, 3, 2));
  Fill(page.GetHandle(), {1, 1, 1});
  Fill(picture.GetHandle(), {200, 200, 200, 255});
  Fill(mask.GetHandle(), {255});
  POINT at{1, 1};
  EXPECT_EQ(LxBlendThroughMaskBitmap(page.GetHandle(), &at, picture.GetHandle(), nullptr, mask.GetHandle(), 255), 1);
  int painted = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (Px(page.GetHandle(), x, y)[0] == 200) {
        ++painted;
        EXPECT_TRUE(x >= 1 && x <= 3 && y >= 1 && y <= 2) << x << "," << y;
      }
  EXPECT_EQ(painted, 6);
}

TEST_F(BlendTest, MaskAndAlphaCopies) {
  CLxDib picture(Make(32, 3, 2));
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) SetPx(picture.GetHandle(), x, y, {1, 2, 3, static_cast<BYTE>(10 * x + y)});
  CLxDib mask(LxCopyToMask8(picture.GetHandle()));
  ASSERT_FALSE(mask.IsNull());
  EXPECT_EQ(mask.GetBitsPerPixel(), 8);
  EXPECT_EQ(Px(mask.GetHandle(), 2, 1), Bytes{21});

  // Cut to columns 1 and 2 of row 1. The result keeps the full 3 x 2 size of the picture, with the
  // cut part moved to its corner and zeros in the rest.
  const RECT part{1, 1, 9, 1};
  CLxDib alpha(LxExtractAlpha(picture.GetHandle(), &part));
  ASSERT_FALSE(alpha.IsNull());
  EXPECT_EQ(LxGetBitmapSize(alpha.GetHandle()), (SIZE{3, 2}));
  EXPECT_EQ(Px(alpha.GetHandle(), 0, 0), Bytes{11});
  EXPECT_EQ(Px(alpha.GetHandle(), 1, 0), Bytes{21});
  EXPECT_EQ(Px(alpha.GetHandle(), 2, 0), Bytes{0});
  EXPECT_EQ(Px(alpha.GetHandle(), 0, 1), Bytes{0});

  CLxDib colour(Make(24, 2, 2));
  EXPECT_EQ(LxExtractAlpha(colour.GetHandle(), nullptr), nullptr);
  // A negative left edge is refused and not clipped, and so is a right edge before the left. Only
  // a bottom above the top is accepted, and it yields a zeroed bitmap, so callers must not expect
  // null for it.
  const RECT negative{-1, 0, 1, 1}, backwards{2, 0, 0, 1}, upside{0, 1, 2, 0};
  EXPECT_EQ(LxExtractAlpha(picture.GetHandle(), &negative), nullptr);
  EXPECT_EQ(LxExtractAlpha(picture.GetHandle(), &backwards), nullptr);
  CLxDib zero(LxExtractAlpha(picture.GetHandle(), &upside)); // b < t: all zero
  ASSERT_FALSE(zero.IsNull());
  EXPECT_TRUE(Px(zero.GetHandle(), 0, 0) == Bytes{0});
  EXPECT_EQ(LxCopyToMask8(nullptr), nullptr);
}

TEST_F(BlendTest, FillRectPerDepthAndClipping) {
  // The top byte of the colour, 0x40, becomes the alpha of a 32-bpp bitmap and has no effect on a
  // 24-bpp one.
  const COLORREF colour = RGB(10, 20, 30) | 0x40000000u;
  CLxDib g(Make(8, 4, 4)), c(Make(24, 4, 4)), a(Make(32, 4, 4)), mono(Make(1, 4, 4));
  // Clipped to columns 0 and 1 and rows 1 to 3 of the 4 x 4 bitmap, right edge included.
  const RECT r{-5, 1, 1, 99};
  EXPECT_EQ(LxFillRect(c.GetHandle(), &r, colour), 1);
  EXPECT_EQ(Px(c.GetHandle(), 0, 1), (Bytes{30, 20, 10}));
  EXPECT_EQ(Px(c.GetHandle(), 1, 3), (Bytes{30, 20, 10}));
  EXPECT_EQ(Px(c.GetHandle(), 2, 1), (Bytes{0, 0, 0}));
  EXPECT_EQ(Px(c.GetHandle(), 0, 0), (Bytes{0, 0, 0}));
  EXPECT_EQ(LxFillRect(a.GetHandle(), nullptr, colour), 1);
  EXPECT_EQ(Px(a.GetHandle(), 3, 3), (Bytes{30, 20, 10, 0x40}));
  EXPECT_EQ(LxFillRect(a.GetHandle(), nullptr, RGB(1, 2, 3)), 1);
  EXPECT_EQ(Px(a.GetHandle(), 3, 3), (Bytes{3, 2, 1, 0})); // a plain COLORREF fills with alpha 0
  EXPECT_EQ(LxFillRect(g.GetHandle(), nullptr, RGB(255, 255, 255)), 1);
  EXPECT_EQ(Px(g.GetHandle(), 2, 2), Bytes{255});
  EXPECT_EQ(LxFillRect(g.GetHandle(), nullptr, RGB(255, 0, 0)), 1);
  // The fill turns a colour into grey by its lightness, not by the weighted sum the copy uses,
  // which gives 76 for the same red.
  EXPECT_EQ(Px(g.GetHandle(), 2, 2), Bytes{127}); // lightness 32768 / 257
  EXPECT_EQ(LxFillRect(mono.GetHandle(), nullptr, 0), 0);

  // Starts at the bitmap's width, so nothing is left to fill. That still counts as success, and no
  // byte may change.
  const RECT right{4, 0, 8, 3};
  for (HBITMAP b : {g.GetHandle(), c.GetHandle(), a.GetHandle()}) {
    const raster_test::LxDibViewCopy before(b);
    EXPECT_EQ(LxFillRect(b, &right, RGB(9, 9, 9)), 1);
    EXPECT_TRUE(before.Same(b));
  }
}

TEST_F(BlendTest, StretchBltOntoAMemoryContext) {
  CLxDib src(Make(24, 2, 1)), dst(Make(24, 4, 2));
  SetPx(src.GetHandle(), 0, 0, {10, 10, 10});
  SetPx(src.GetHandle(), 1, 0, {50, 50, 50});
  HDC dc = platform::CreateCompatibleDC(nullptr);
  // The bitmap is put into the context for the call, and the old object is put back before the
  // context is deleted and before the pixels are read.
  HGDIOBJ old = platform::SelectObject(dc, dst.GetHandle());
  EXPECT_TRUE(LxStretchBlt(dc, 0, 0, 4, 2, src.GetHandle(), 0, 0, 2, 1, COLORONCOLOR));
  // The mode given to the stretch stays set on the context afterwards.
  EXPECT_EQ(platform::GetStretchBltMode(dc), COLORONCOLOR);
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  EXPECT_EQ(Px(dst.GetHandle(), 0, 0), (Bytes{10, 10, 10}));
  EXPECT_EQ(Px(dst.GetHandle(), 1, 1), (Bytes{10, 10, 10}));
  EXPECT_EQ(Px(dst.GetHandle(), 2, 0), (Bytes{50, 50, 50}));
  EXPECT_EQ(Px(dst.GetHandle(), 3, 1), (Bytes{50, 50, 50}));

  // An 8-bpp source leaves the context's mode alone.
  CLxDib grey(Make(8, 1, 1));
  dc = platform::CreateCompatibleDC(nullptr);
  old = platform::SelectObject(dc, dst.GetHandle());
  LxStretchBlt(dc, 0, 0, 1, 1, grey.GetHandle(), 0, 0, 1, 1, HALFTONE);
  EXPECT_NE(platform::GetStretchBltMode(dc), HALFTONE);
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
}

} // namespace

namespace {

// Every routine that reads one bitmap into another, over many sizes, places and rectangles: run
// under the address sanitizer, any read or write outside a bitmap's memory stops the test.
TEST(RasterBoundsTest, RandomPlacementsStayInsideEveryBitmap) {
  unsigned seed = 12345;
  auto next = [&seed](int lo, int hi) {
    // The arithmetic is unsigned and wraps round by rule. The low bits of such a generator repeat
    // after short cycles, so the higher ones are used. Both lo and hi can come out, and the fixed
    // seed repeats the same run, so a failure can be reproduced.
    seed = seed * 1103515245u + 12345u;
    return lo + static_cast<int>((seed >> 16) % static_cast<unsigned>(hi - lo + 1));
  };
  const int depths[] = {8, 24, 32};
  for (int round = 0; round < 3000; ++round) {
    const int db = depths[next(0, 2)], sb = depths[next(0, 2)];
    CLxDib dst(Make(db, next(1, 7), next(1, 7)));
    CLxDib src(Make(sb, next(1, 7), next(1, 7)));
    CLxDib mask(Make(8, next(1, 7), next(1, 7)));
    // The source alpha of 150 and the mask value of 170 are neither 0 nor 255, so the blends have
    // to do their full arithmetic.
    Fill(src.GetHandle(), sb == 8 ? Bytes{200} : sb == 24 ? Bytes{200, 100, 50} : Bytes{200, 100, 50, 150});
    Fill(mask.GetHandle(), {170});
    POINT p{next(-9, 9), next(-9, 9)};
    // With sizes of at most 7, a range of -9 to 9 gives blocks that miss the bitmap on any side as
    // well as rectangles with their edges reversed.
    const RECT r{next(-9, 9), next(-9, 9), next(-9, 9), next(-9, 9)};
    const RECT* rect = next(0, 3) == 0 ? nullptr : &r;
    // Each call gets a fresh copy of p, since a cut rectangle moves the point that was passed in,
    // and the next routine would then start somewhere else.
    POINT q = p;
    LxCopyBitmapRect(dst.GetHandle(), &q, src.GetHandle(), rect);
    q = p;
    LxBlendBitmapRect(dst.GetHandle(), &q, src.GetHandle(), rect, next(0, 255));
    q = p;
    LxBlendThroughMaskBitmap(dst.GetHandle(), &q, src.GetHandle(), rect, mask.GetHandle(), next(0, 255));
    // Gives null for a source that is not 32 bpp and for some rectangles, and the CLxDib then
    // simply holds nothing.
    CLxDib alpha(LxExtractAlpha(src.GetHandle(), rect));
    LxFillRect(dst.GetHandle(), rect, 0x80123456u);
  }
}

} // namespace
