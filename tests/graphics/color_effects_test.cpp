#include "graphics/color_effects.h"
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "platform/gdi/region.h"

#include "raster_fixture.h"

#include <gtest/gtest.h>

using raster_test::Fill;
using raster_test::Px;
using raster_test::SetPx;
using Bytes = std::vector<BYTE>;

namespace {

class ColorEffectsTest : public raster_test::NoLeakTest {};

// Owns a region handle for the length of a test.
struct RegionOwner {
  HRGN h;
  explicit RegionOwner(HRGN region) : h(region) {}
  ~RegionOwner() {
    if (h) platform::DeleteObject(h);
  }
};

TEST_F(ColorEffectsTest, AdjustHlsShifts) {
  CLxDib dib(LxCreateDib32(nullptr, 3, 1, 0));
  SetPx(dib.GetHandle(), 0, 0, {0, 0, 255, 10});     // red
  SetPx(dib.GetHandle(), 1, 0, {128, 128, 128, 20}); // grey
  SetPx(dib.GetHandle(), 2, 0, {40, 90, 200, 30});
  const raster_test::LxDibViewCopy original(dib.GetHandle());
  EXPECT_EQ(LxAdjustHls(dib.GetHandle(), 0, 0, 0), 1); // the conversion is exact both ways
  EXPECT_TRUE(original.Same(dib.GetHandle()));
  EXPECT_EQ(LxAdjustHls(dib.GetHandle(), 0x10000, 0, 0), 1); // a full turn
  EXPECT_TRUE(original.Same(dib.GetHandle()));

  EXPECT_EQ(LxAdjustHls(dib.GetHandle(), 21845, 0, 0), 1); // a third of a turn: red becomes green
  EXPECT_EQ(Px(dib.GetHandle(), 0, 0), (Bytes{0, 255, 0, 10}));
  EXPECT_EQ(Px(dib.GetHandle(), 1, 0), (Bytes{128, 128, 128, 20})); // grey has no hue to turn

  EXPECT_EQ(LxAdjustHls(dib.GetHandle(), 0, -0x10000, 0), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 2, 0), (Bytes{0, 0, 0, 30}));
  EXPECT_EQ(LxAdjustHls(dib.GetHandle(), 0, 0x10000, 0), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 0, 0), (Bytes{255, 255, 255, 10})); // alpha kept

  CLxDib colour(LxCreateDib24(nullptr, 1, 1));
  SetPx(colour.GetHandle(), 0, 0, {0, 0, 255});
  EXPECT_EQ(LxAdjustHls(colour.GetHandle(), 0, 0, -0x10000), 1); // no saturation left: grey of L 32768
  EXPECT_EQ(Px(colour.GetHandle(), 0, 0), (Bytes{127, 127, 127}));
  CLxDib grey(LxCreateDib8Gray(nullptr, 1, 1, nullptr));
  EXPECT_EQ(LxAdjustHls(grey.GetHandle(), 1, 1, 1), 0);
}

TEST_F(ColorEffectsTest, ColourKeysClearAlpha) {
  const COLORREF key = RGB(100, 100, 100);
  struct KeyCase {
    Bytes pixel;
    int tolerance;
    BYTE alpha;
  };
  const KeyCase cases[] = {
      {{102, 102, 102, 255}, 3, 0},   // 2 off in every channel: cleared
      {{103, 100, 100, 255}, 3, 255}, // 3 off in one channel: kept
      {{98, 98, 98, 255}, 3, 0},      // below the key as well
      {{100, 100, 100, 255}, 0, 255}, // tolerance 0 clears nothing
      {{100, 100, 100, 255}, 1, 0},   // tolerance 1 is the exact test
      {{101, 100, 100, 255}, 1, 255},
  };
  for (const KeyCase& c : cases) {
    CLxDib dib(LxCreateDib32(nullptr, 1, 1, 0));
    SetPx(dib.GetHandle(), 0, 0, c.pixel);
    EXPECT_EQ(LxClearAlphaNearColor(dib.GetHandle(), key, static_cast<BYTE>(c.tolerance)), 1);
    Bytes expected = c.pixel;
    expected[3] = c.alpha;
    EXPECT_EQ(Px(dib.GetHandle(), 0, 0), expected) << int(c.pixel[0]) << " tolerance " << c.tolerance;
  }

  CLxDib dib(LxCreateDib32(nullptr, 2, 1, 0));
  SetPx(dib.GetHandle(), 0, 0, {30, 20, 10, 200}); // RGB(10, 20, 30)
  SetPx(dib.GetHandle(), 1, 0, {30, 20, 11, 200});
  EXPECT_EQ(LxClearAlphaForColor(dib.GetHandle(), RGB(10, 20, 30)), 1);
  EXPECT_EQ(Px(dib.GetHandle(), 0, 0), (Bytes{30, 20, 10, 0}));
  EXPECT_EQ(Px(dib.GetHandle(), 1, 0), (Bytes{30, 20, 11, 200}));

  CLxDib colour(LxCreateDib24(nullptr, 1, 1));
  EXPECT_EQ(LxClearAlphaForColor(colour.GetHandle(), 0), 0);
  EXPECT_EQ(LxClearAlphaNearColor(colour.GetHandle(), 0, 5), 0);
}

// A 24-bpp bitmap drawn from text rows: '.' is the key colour, 'x' any other colour.
HBITMAP Picture24(const std::vector<std::string>& rows, COLORREF key) {
  HBITMAP dib =
      LxCreateDib24(nullptr, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const COLORREF c = rows[y][x] == '.' ? key : RGB(1, 2, 3);
      SetPx(dib, static_cast<int>(x), static_cast<int>(y),
            {GetBValue(c), GetGValue(c), GetRValue(c)});
    }
  return dib;
}

TEST_F(ColorEffectsTest, RegionFromBitmapIsItsOpaqueRuns) {
  const COLORREF key = RGB(255, 0, 255);
  CLxDib one(Picture24({".xx.x"}, key));
  RegionOwner row(LxCreateRegionFromBitmap(one.GetHandle(), key, 0));
  ASSERT_NE(row.h, nullptr);
  EXPECT_EQ(platform::GetRegionRects(row.h), (std::vector<RECT>{{1, 0, 3, 1}, {4, 0, 5, 1}}));

  CLxDib shape(Picture24({"xx....",  //
                          "xx..xx",  //
                          "xxxxxx",  //
                          "......"}, //
                         key));
  RegionOwner region(LxCreateRegionFromBitmap(shape.GetHandle(), key, 0));
  ASSERT_NE(region.h, nullptr);
  const std::vector<RECT> expected{{0, 0, 2, 1}, {0, 1, 2, 2}, {4, 1, 6, 2}, {0, 2, 6, 3}};
  RegionOwner want(platform::CreateRectRgn(0, 0, 0, 0));
  for (const RECT& r : expected) {
    RegionOwner part(platform::CreateRectRgn(r.left, r.top, r.right, r.bottom));
    platform::CombineRgn(want.h, want.h, part.h, platform::RGN_OR);
  }
  EXPECT_TRUE(platform::EqualRgn(region.h, want.h));
  // Rows of different runs stay separate bands.
  EXPECT_EQ(platform::GetRegionRects(region.h), expected);
  // Rows with the same runs merge into one band.
  CLxDib block(Picture24({".xx.", ".xx.", "...."}, key));
  RegionOwner merged(LxCreateRegionFromBitmap(block.GetHandle(), key, 0));
  EXPECT_EQ(platform::GetRegionRects(merged.h), (std::vector<RECT>{{1, 0, 3, 2}}));
  RECT box;
  EXPECT_EQ(platform::GetRgnBox(region.h, &box), platform::COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 6, 3}));
}

TEST_F(ColorEffectsTest, RegionToleranceRangeAndOtherFormats) {
  // Key 250 with tolerance 10 in the red channel covers red 250..255, and nothing below.
  CLxDib dib(LxCreateDib32(nullptr, 4, 1, 0));
  SetPx(dib.GetHandle(), 0, 0, {0, 0, 249, 255});
  SetPx(dib.GetHandle(), 1, 0, {0, 0, 250, 0}); // alpha plays no part
  SetPx(dib.GetHandle(), 2, 0, {0, 0, 255, 255});
  SetPx(dib.GetHandle(), 3, 0, {1, 0, 255, 255}); // blue off the key with tolerance 0
  RegionOwner region(LxCreateRegionFromBitmap(dib.GetHandle(), RGB(250, 0, 0), RGB(10, 0, 0)));
  EXPECT_EQ(platform::GetRegionRects(region.h), (std::vector<RECT>{{0, 0, 1, 1}, {3, 0, 4, 1}}));

  // An 8-bpp grey bitmap is read through its colour table.
  CLxDib grey(LxCreateDib8Gray(nullptr, 3, 1, nullptr));
  SetPx(grey.GetHandle(), 1, 0, {200});
  RegionOwner fromGrey(LxCreateRegionFromBitmap(grey.GetHandle(), RGB(0, 0, 0), 0));
  EXPECT_EQ(platform::GetRegionRects(fromGrey.h), (std::vector<RECT>{{1, 0, 2, 1}}));

  // Wholly transparent: an empty region, not null.
  CLxDib black(LxCreateDib24(nullptr, 5, 5));
  RegionOwner empty(LxCreateRegionFromBitmap(black.GetHandle(), RGB(0, 0, 0), 0));
  ASSERT_NE(empty.h, nullptr);
  EXPECT_TRUE(platform::GetRegionRects(empty.h).empty());
  EXPECT_EQ(LxCreateRegionFromBitmap(nullptr, 0, 0), nullptr);
}

TEST_F(ColorEffectsTest, RegionOfManyRunsIsBuiltInBatches) {
  // 2500 opaque runs in one row: a batch of 2000 rectangles and one of 500, united.
  const int runs = 2500;
  CLxDib dib(LxCreateDib24(nullptr, 2 * runs, 1));
  for (int i = 0; i < runs; ++i) SetPx(dib.GetHandle(), 2 * i + 1, 0, {9, 9, 9});
  RegionOwner region(LxCreateRegionFromBitmap(dib.GetHandle(), RGB(0, 0, 0), 0));
  const std::vector<RECT> rects = platform::GetRegionRects(region.h);
  ASSERT_EQ(rects.size(), static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) ASSERT_EQ(rects[i], (RECT{2 * i + 1, 0, 2 * i + 2, 1})) << i;
}

} // namespace
