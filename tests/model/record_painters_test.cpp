// The painters of the drawing records, probed pixel by pixel on small bitmaps: fills, background
// pictures in every layout, shadows, colour effects and shape masks.

#include "graphics/alpha_blend.h"
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "graphics/raster_fixture.h"
#include "model/opacity.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_shadow.h"
#include "model/prt_shape.h"
#include "platform/gdi/gdi_object.h"
#include "record_test_util.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using raster_test::Fill;
using raster_test::Px;
using Pixel = std::vector<BYTE>;

const Pixel kGrey{9, 9, 9};

// A movable owner of a target bitmap.
class Dib {
public:
  // Takes ownership of the handle, which the destructor deletes; the caller must not delete it as
  // well.
  explicit Dib(HBITMAP bitmap) : bitmap_(bitmap) {}
  // Leaves null in the source, so its destructor skips the delete and the bitmap is freed once.
  Dib(Dib&& other) noexcept : bitmap_(std::exchange(other.bitmap_, nullptr)) {}
  // Assignment is ruled out because it would have to free the bitmap already held.
  Dib& operator=(Dib&&) = delete;
  ~Dib() {
    if (bitmap_) platform::DeleteObject(bitmap_);
  }
  // Lends the handle without giving it up, so the Dib must outlive whatever uses the handle.
  operator HBITMAP() const { return bitmap_; }

private:
  HBITMAP bitmap_;
};

// A 24-bpp target filled with grey.
Dib Target(int w, int h) {
  Dib dib(LxCreateDib24(nullptr, w, h));
  Fill(dib, kGrey);
  return dib;
}

// --- Fill ------------------------------------------------------------------------------------

class FloodingPaintTest : public raster_test::NoLeakTest {};

TEST_F(FloodingPaintTest, TheBlockLandsOnePixelUpAndLeftOfTheRectangle) {
  Dib target = Target(30, 30);
  CPrtFlooding fill(3, 1);
  fill.color1 = RGB(10, 20, 30);
  const RECT rect{10, 10, 20, 20};
  // In state 0 the fill must leave the target alone, even with a colour and a rectangle set.
  fill.SetState(0);
  fill.Paint(target, &rect);
  EXPECT_EQ(Px(target, 15, 15), kGrey);

  fill.SetState(1);
  fill.Paint(target, &rect);
  // Pixels are listed blue, green, red, the reverse of the arguments of RGB.
  const Pixel colour{30, 20, 10};
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      // The start moves by one pixel while the end stays exclusive: {10, 10, 20, 20} covers 9 to
      // 19 in both directions, which is 11 x 11 pixels.
      const bool inside = x >= 9 && x <= 19 && y >= 9 && y <= 19;
      ASSERT_EQ(Px(target, x, y), inside ? colour : kGrey) << x << "," << y;
    }
  }
  // Even an empty rectangle writes the one pixel up and left of it.
  Dib other = Target(8, 8);
  const RECT empty{4, 4, 4, 4};
  fill.Paint(other, &empty);
  EXPECT_EQ(Px(other, 3, 3), colour);
  EXPECT_EQ(Px(other, 4, 4), kGrey);
}

TEST_F(FloodingPaintTest, ASolidFillCutToTheTargetOnEveryDepth) {
  // The colour's top byte is not part of the colour; a 32-bpp target gets it opaque.
  CPrtFlooding fill(3, 1);
  fill.SetState(1);
  fill.color1 = RGB(10, 20, 30) | 0x02000000u;
  // The first rectangle crosses the top-left corner, the second the bottom-right one, and the
  // third covers the target. The last begins at x = 31 and so paints from 30, just past the final
  // column 29, and must change nothing.
  const RECT rects[] = {{-5, -3, 4, 6}, {25, 24, 40, 41}, {0, 0, 30, 30}, {31, 0, 40, 30}};
  for (const int depth : {24, 32}) {
    for (const RECT& rect : rects) {
      Dib target(depth == 24 ? LxCreateDib24(nullptr, 30, 30) : LxCreateDib32(nullptr, 30, 30, 0));
      // The 32-bpp background has alpha 9, so the test also notices a changed alpha outside the
      // block.
      const Pixel before = depth == 24 ? kGrey : Pixel{9, 9, 9, 9};
      const Pixel colour = depth == 24 ? Pixel{30, 20, 10} : Pixel{30, 20, 10, 255};
      Fill(target, before);
      fill.Paint(target, &rect);
      for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
          const bool inside =
              x >= rect.left - 1 && x < rect.right && y >= rect.top - 1 && y < rect.bottom;
          ASSERT_EQ(Px(target, x, y), inside ? colour : before)
              << depth << " bpp, " << rect.left << "," << rect.top << ": " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(FloodingPaintTest, WholeTargetGradientAndOpacity) {
  Dib target = Target(16, 8);
  CPrtFlooding fill(14, 1);
  fill.Paint(target, nullptr); // white, whole target
  for (int x : {0, 15}) EXPECT_EQ(Px(target, x, 7), (Pixel{255, 255, 255}));

  // Opacity 99 blends with 252.
  Fill(target, Pixel{0, 0, 0});
  fill.opacity = 99;
  fill.Paint(target, nullptr);
  EXPECT_EQ(Px(target, 5, 5), (Pixel{252, 252, 252}));

  // A linear gradient from left to right.
  fill.opacity = 100;
  // The gradient runs from color1 on the left to color2 on the right. Index 2 is the red byte, and
  // loose bounds leave room for how the steps are rounded.
  fill.kind = 2;
  fill.color1 = RGB(0, 0, 0);
  fill.color2 = RGB(255, 0, 0);
  fill.Paint(target, nullptr);
  EXPECT_LT(Px(target, 0, 4)[2], 60);
  EXPECT_GT(Px(target, 15, 4)[2], 190);
  EXPECT_LT(Px(target, 3, 4)[2], Px(target, 12, 4)[2]);
}

// --- Background pictures --------------------------------------------------------------------

// A picture whose pixel (x, y) is {x * 4, y * 4, 200} (blue, green, red), so that a probe tells
// which source pixel landed where.
Pixel Coded(int x, int y) {
  // A coordinate must stay below 64 for the product to fit a byte; the largest pictures here end
  // at 39, which gives 156.
  return Pixel{static_cast<BYTE>(x * 4), static_cast<BYTE>(y * 4), 200};
}

class BackgroundPaintTest : public raster_test::NoLeakTest {
protected:
  // A background record of a picture object showing the file, loaded.
  void Use(CPrtBackground& background, const std::string& name) {
    // The path has to be set before the run mode is applied, because run mode 2 is the step that
    // loads the file. An id of -1 means that no picture is held. A failed assertion here leaves
    // this helper but not the test that called it.
    background.GetPath().AssignText(folder_.File(name));
    background.ApplyRunMode(2);
    ASSERT_NE(background.GetId(), -1);
  }
  // A plain function pointer, so lambdas passed here cannot capture anything.
  void Write(const std::string& name, int w, int h, Pixel (*pixel)(int, int)) {
    record_test::WriteBmp24(folder_.Path() / name, w, h, pixel);
  }
  record_test::TempFolder folder_;
};

TEST_F(BackgroundPaintTest, NothingWithoutAPictureOrOutsideState1) {
  Dib target = Target(10, 10);
  CPrtBackground background(15, 1);
  background.GetPath().AssignText(folder_.File("missing.bmp"));
  // A file that does not exist leaves the id at -1, and painting then does nothing.
  background.ApplyRunMode(2);
  EXPECT_EQ(background.GetId(), -1);
  background.Paint(target, nullptr);
  EXPECT_EQ(Px(target, 5, 5), kGrey);

  Write("p.bmp", 4, 4, &Coded);
  CPrtBackground off(3, 1); // state 0
  off.GetPath().AssignText(folder_.File("p.bmp"));
  // The file exists this time, but a record in state 0 does not load it.
  off.ApplyRunMode(2);
  EXPECT_EQ(off.GetId(), -1);
  Use(background, "p.bmp");
  // Here the picture is already loaded, so it is the state alone that stops the painting.
  background.SetState(0);
  background.Paint(target, nullptr);
  EXPECT_EQ(Px(target, 5, 5), kGrey);
  background.SetState(1);
  // Zero width draws nothing, in contrast to the solid fill, which still writes a pixel for an
  // empty rectangle.
  const RECT empty{3, 3, 3, 8};
  background.Paint(target, &empty);
  EXPECT_EQ(Px(target, 3, 5), kGrey);
  // Released for run mode 4.
  background.ApplyRunMode(4);
  EXPECT_EQ(background.GetId(), -1);
}

TEST_F(BackgroundPaintTest, StretchAndFit) {
  Write("quarters.bmp", 2, 2, [](int x, int y) {
    return x == 0 ? (y == 0 ? Pixel{255, 0, 0} : Pixel{0, 255, 0})
                  : (y == 0 ? Pixel{0, 0, 255} : Pixel{255, 255, 255});
  });
  CPrtBackground background(15, 1);
  Use(background, "quarters.bmp");
  Dib target = Target(20, 20);
  // The default mode stretches the picture over the whole area. The probes sit near the corners,
  // away from the middle, where neighbouring source pixels may mix.
  background.Paint(target, nullptr);
  EXPECT_EQ(Px(target, 2, 2), (Pixel{255, 0, 0}));
  EXPECT_EQ(Px(target, 17, 2), (Pixel{0, 0, 255}));
  EXPECT_EQ(Px(target, 2, 17), (Pixel{0, 255, 0}));
  EXPECT_EQ(Px(target, 17, 17), (Pixel{255, 255, 255}));

  // Fit: a 200 x 100 picture in a 100 x 100 rectangle lands at (0, 25), 100 x 50.
  Write("wide.bmp", 200, 100, [](int, int) { return Pixel{1, 2, 3}; });
  CPrtBackground fit(15, 1);
  fit.mode = BackgroundFit;
  Use(fit, "wide.bmp");
  Dib square = Target(100, 100);
  fit.Paint(square, nullptr);
  // Rows 24 and 75 are the grey rows directly next to the picture, so an error of one pixel in the
  // centring is caught.
  for (int y : {0, 24, 75, 99}) EXPECT_EQ(Px(square, 50, y), kGrey) << y;
  for (int y : {25, 50, 74}) EXPECT_EQ(Px(square, 50, y), (Pixel{1, 2, 3})) << y;
  EXPECT_EQ(Px(square, 0, 30), (Pixel{1, 2, 3}));
  EXPECT_EQ(Px(square, 99, 30), (Pixel{1, 2, 3}));
}

TEST_F(BackgroundPaintTest, CustomSizeInPercentIsCentred) {
  Write("p.bmp", 10, 10, [](int, int) { return Pixel{5, 6, 7}; });
  CPrtBackground background(15, 1);
  background.mode = BackgroundSized;
  // Tiling is on by default, so it has to be switched off to get a single picture. Half of 100 is
  // 50, and centring leaves 25 on each side: pixels 25 to 74 are covered.
  background.tile = 0; // 50 % by 50 % of the area, alignment 0
  Use(background, "p.bmp");
  Dib target = Target(100, 100);
  background.Paint(target, nullptr);
  EXPECT_EQ(Px(target, 24, 50), kGrey);
  EXPECT_EQ(Px(target, 25, 25), (Pixel{5, 6, 7}));
  EXPECT_EQ(Px(target, 74, 74), (Pixel{5, 6, 7}));
  EXPECT_EQ(Px(target, 75, 50), kGrey);
  EXPECT_EQ(Px(target, 50, 75), kGrey);
}

TEST_F(BackgroundPaintTest, OwnSizeAlignedByEveryCode) {
  Write("p.bmp", 40, 40, &Coded);
  CPrtBackground background(15, 1);
  background.mode = BackgroundOwnSize;
  background.tile = 0;
  Use(background, "p.bmp");
  // The top-left corner of the picture in {0, 0, 100, 100} per alignment code.
  const POINT corners[] = {{30, 30}, {0, 0},  {0, 30},  {0, 60}, {30, 0},
                           {30, 60}, {60, 0}, {60, 30}, {60, 60}};
  for (int code = 0; code <= 8; ++code) {
    SCOPED_TRACE(code);
    Dib target = Target(100, 100);
    background.alignment = code;
    background.Paint(target, nullptr);
    const POINT c = corners[code];
    EXPECT_EQ(Px(target, c.x, c.y), Coded(0, 0));
    EXPECT_EQ(Px(target, c.x + 39, c.y + 39), Coded(39, 39));
    // A picture at the left edge has no column beside it, and probing x = -1 would read outside
    // the bitmap.
    if (c.x > 0) {
      EXPECT_EQ(Px(target, c.x - 1, c.y), kGrey);
    }
    // For the same reason the row below is probed only when the picture ends above row 100.
    if (c.y + 40 < 100) {
      EXPECT_EQ(Px(target, c.x, c.y + 40), kGrey);
    }
  }
}

TEST_F(BackgroundPaintTest, OffsetsMoveTheAlignedPictureAndTheTargetCutsIt) {
  Write("p.bmp", 40, 40, &Coded);
  CPrtBackground background(15, 1);
  background.mode = BackgroundOwnSize;
  background.tile = 0;
  // Code 8 puts the corner at (60, 60), and the offsets of 10 move it to (70, 70). Of the 40
  // pixels 30 still fit, so the last one seen is source pixel 29.
  background.alignment = 8;
  background.offsetX = 10;
  background.offsetY = 10;
  Use(background, "p.bmp");
  Dib target = Target(100, 100);
  background.Paint(target, nullptr);
  // D = (70, 70)-(110, 110), drawn 30 x 30 from source (0, 0).
  EXPECT_EQ(Px(target, 69, 80), kGrey);
  EXPECT_EQ(Px(target, 70, 70), Coded(0, 0));
  EXPECT_EQ(Px(target, 99, 99), Coded(29, 29));

  // Left and above the rectangle, the source is cut instead: offset (-10, -5) at the top left.
  background.alignment = 1;
  background.offsetX = -10;
  background.offsetY = -5;
  Dib cut = Target(100, 100);
  background.Paint(cut, nullptr);
  // The first 10 columns and 5 rows of the source fall outside, so target (0, 0) shows source (10,
  // 5). The last source pixel (39, 39) lands at (39 - 10, 39 - 5) = (29, 34).
  EXPECT_EQ(Px(cut, 0, 0), Coded(10, 5));
  EXPECT_EQ(Px(cut, 29, 34), Coded(39, 39));
  EXPECT_EQ(Px(cut, 30, 0), kGrey);

  // Ten percent of a 300-pixel-wide rectangle moves the picture by 30 pixels.
  background.offsetX = 10;
  // The percentage refers to the rectangle's width, not the picture's: 300 * 10 / 100 = 30, where
  // the picture's 40 pixels would give 4.
  background.offsetXInPercent = 1;
  background.offsetY = 0;
  Dib wide = Target(300, 50);
  background.Paint(wide, nullptr);
  EXPECT_EQ(Px(wide, 29, 0), kGrey);
  EXPECT_EQ(Px(wide, 30, 0), Coded(0, 0));
}

// Percent offsets are computed in 64 bits: 14316558 % of 300 pixels lies far to the right (in
// 32 bits the product would wrap round to 104 and put the picture one pixel in).
TEST_F(BackgroundPaintTest, HugeOffsetsDoNotWrapRound) {
  Write("p.bmp", 40, 40, &Coded);
  CPrtBackground background(15, 1);
  background.mode = BackgroundOwnSize;
  background.tile = 0;
  background.alignment = 1;
  background.offsetXInPercent = 1;
  Use(background, "p.bmp");
  // The first offset comes to 42949674 pixels, which fits an int. For INT_MAX the result itself,
  // about 6.4 thousand million, does not, so the position must also survive after the division.
  // The negative value tests the same on the left.
  for (int offset : {14316558, INT_MAX, -INT_MAX}) {
    SCOPED_TRACE(offset);
    background.offsetX = offset;
    Dib target = Target(300, 50);
    // The whole bitmap is compared with this copy, so a stray pixel anywhere is noticed.
    const raster_test::LxDibViewCopy before(target);
    background.Paint(target, nullptr);
    EXPECT_TRUE(before.Same(target));
  }
}

TEST_F(BackgroundPaintTest, TilingAtTheOwnSizeAndAtACustomSize) {
  Write("p.bmp", 40, 40, &Coded);
  CPrtBackground background(15, 1);
  background.mode = BackgroundOwnSize;
  Use(background, "p.bmp");
  // Six tiles in 100 x 60; the last column 20 wide, the last row 20 high.
  Dib target = Target(100, 60);
  background.Paint(target, nullptr);
  // A tile starts at multiples of 40, and each probe inside it must show the same source pixel as
  // in the first tile.
  for (POINT tile : {POINT{0, 0}, POINT{40, 0}, POINT{80, 0}, POINT{0, 40}, POINT{80, 40}}) {
    EXPECT_EQ(Px(target, tile.x, tile.y), Coded(0, 0)) << tile.x << "," << tile.y;
    EXPECT_EQ(Px(target, tile.x + 5, tile.y + 7), Coded(5, 7));
  }
  // The last tile starts at (80, 40), so (99, 59) is its pixel (19, 19): cut tiles are cropped,
  // not squeezed into the space left.
  EXPECT_EQ(Px(target, 99, 59), Coded(19, 19));

  // At 20 x 20 pixels each tile is the picture halved; a tiled rectangle inside the target.
  background.mode = BackgroundSized;
  background.width = 20;
  background.widthInPercent = 0;
  background.height = 20;
  background.heightInPercent = 0;
  Dib sized = Target(60, 60);
  // The rectangle is 40 x 30, which gives two full columns, one full row and a second row cut to
  // 10 pixels. The pattern starts at the rectangle's corner, not at the target's.
  const RECT rect{10, 10, 50, 40};
  background.Paint(sized, &rect);
  EXPECT_EQ(Px(sized, 9, 20), kGrey);
  EXPECT_EQ(Px(sized, 50, 20), kGrey);
  EXPECT_EQ(Px(sized, 20, 40), kGrey);
  for (POINT tile : {POINT{10, 10}, POINT{30, 10}, POINT{10, 30}, POINT{30, 30}}) {
    // At half size, pixel 5 of a tile covers source pixels 10 and 11, whose average code is 10.5 *
    // 4 = 42. The tolerance allows for the filter taking in neighbours.
    const Pixel p = Px(sized, tile.x + 5, tile.y + 5); // source around (10, 10)
    EXPECT_NEAR(p[0], 42, 6) << tile.x << "," << tile.y;
    EXPECT_NEAR(p[1], 42, 6);
  }
}

// Tiles drawn one by one as the reference of a tiling: the same blocks the painter draws.
void TileOneByOne(HBITMAP target, const RECT& r, HBITMAP picture, int w, int h, int alpha) {
  const SIZE p = LxGetBitmapSize(picture);
  // The tiles start at the rectangle's corner even when it lies outside the target, so clipping
  // must not shift the pattern. Both sizes have to be positive, or the loops would not end.
  for (LONG y = r.top; y < r.bottom; y += h) {
    const int th = std::min<int>(h, r.bottom - y);
    for (LONG x = r.left; x < r.right; x += w) {
      const int tw = std::min<int>(w, r.right - x);
      // A cut tile takes a proportional part of the source, so its scale stays close to that of a
      // full one. For a picture 24 wide drawn 31 wide, a last tile of 7 pixels reads 7 * 24 / 31 =
      // 5 source columns.
      LxAlphaBlendBitmap(target, x, y, tw, th, picture, 0, 0, tw * p.cx / w, th * p.cy / h,
                         HALFTONE, alpha);
    }
  }
}

TEST_F(BackgroundPaintTest, ATilingEqualsItsTilesDrawnOneByOne) {
  Write("p.bmp", 24, 18, &Coded);
  CPrtBackground background(15, 1);
  Use(background, "p.bmp");
  struct Case {
    int mode, w, h;
  };
  // The second layout widens the 24 x 18 picture to 31 and flattens it to 13, so the scaling
  // differs by direction and the divisions leave remainders.
  const Case layouts[] = {{BackgroundOwnSize, 24, 18}, {BackgroundSized, 31, 13}};
  // Apart from the first, which fills the target exactly, the rectangles stick out on the left, at
  // the right and bottom, and at the top, so tiles are cut by the target as well as by the
  // rectangle.
  const RECT rects[] = {{0, 0, 150, 110}, {-7, 5, 93, 88}, {3, 1, 170, 130}, {2, -4, 40, 90}};
  for (const int depth : {24, 32}) {
    for (const Case& layout : layouts) {
      for (const RECT& rect : rects) {
        for (const int opacity : {100, 50}) {
          background.mode = layout.mode;
          background.width = layout.w;
          background.widthInPercent = 0;
          background.height = layout.h;
          background.heightInPercent = 0;
          background.opacity = opacity;
          Dib painted(depth == 24 ? LxCreateDib24(nullptr, 150, 110)
                                  : LxCreateDib32(nullptr, 150, 110, 0));
          Dib expected(depth == 24 ? LxCreateDib24(nullptr, 150, 110)
                                   : LxCreateDib32(nullptr, 150, 110, 0));
          for (HBITMAP target : {static_cast<HBITMAP>(painted), static_cast<HBITMAP>(expected)}) {
            for (int y = 0; y < 110; ++y) {
              for (int x = 0; x < 150; ++x) {
                // The blue value changes from pixel to pixel and wraps at 256, so a blend that
                // reads the wrong place in the target gives a different result at opacity 50.
                const auto b = static_cast<BYTE>(x * 7 + y * 3);
                raster_test::SetPx(target, x, y,
                                   depth == 24 ? Pixel{b, 40, 9} : Pixel{b, 40, 9, 128});
              }
            }
          }
          background.Paint(painted, &rect);
          TileOneByOne(expected, rect, background.GetBitmap(), layout.w, layout.h,
                       OpacityToAlpha(opacity));
          // The comparison has no tolerance: a faster way of tiling must still round exactly like
          // separate blends.
          EXPECT_TRUE(raster_test::LxDibViewCopy(expected).Same(painted))
              << depth << " bpp, mode " << layout.mode << ", rect " << rect.left << "," << rect.top
              << ", opacity " << opacity;
        }
      }
    }
  }
}

// A stored width or height of 0 or less draws nothing and never steps a tiling loop backwards.
TEST_F(BackgroundPaintTest, SizesOfZeroOrLessDrawNothing) {
  Write("p.bmp", 4, 4, &Coded);
  CPrtBackground background(15, 1);
  background.mode = BackgroundSized;
  Use(background, "p.bmp");
  struct Case {
    int width, widthInPercent, height, heightInPercent, tile;
  };
  // The cases cover zero and negative sizes in pixels, a negative percentage, and a percentage
  // that rounds down to nothing. The last one has tiling off, so a single picture obeys the same
  // rule.
  const Case cases[] = {{0, 0, 10, 0, 1},   {-5, 0, 10, 0, 1}, {10, 0, -1, 0, 1},
                        {-50, 1, 50, 1, 1}, {1, 1, 50, 1, 1},  {-5, 0, 10, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    background.width = c.width;
    background.widthInPercent = c.widthInPercent;
    background.height = c.height;
    background.heightInPercent = c.heightInPercent;
    background.tile = c.tile;
    Dib target = Target(50, 50); // 1 % of 50 pixels truncates to 0
    const raster_test::LxDibViewCopy before(target);
    background.Paint(target, nullptr);
    EXPECT_TRUE(before.Same(target));
  }
}

// Half of 200 over black gives about 100; the tolerance covers the conversion of 50 percent to an
// alpha byte.
TEST_F(BackgroundPaintTest, OpacityBlendsThePicture) {
  Write("p.bmp", 4, 4, [](int, int) { return Pixel{200, 200, 200}; });
  CPrtBackground background(15, 1);
  background.opacity = 50;
  Use(background, "p.bmp");
  Dib target = Target(8, 8);
  Fill(target, Pixel{0, 0, 0});
  background.Paint(target, nullptr);
  const Pixel p = Px(target, 4, 4);
  EXPECT_NEAR(p[0], 100, 2);
}

TEST_F(BackgroundPaintTest, PicturesWithAlphaOrATransparentColourBecome32Bits) {
  // The images are found relative to this source file, two folders up and then down into
  // data/images, so the source tree has to be present when the tests run.
  const std::filesystem::path images =
      std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "images";
  struct Case {
    const char* file;
    int depth;
  };
  for (Case c : {Case{"picture.png", 24}, Case{"alpha.png", 32}, Case{"gif_transparent.gif", 32}}) {
    SCOPED_TRACE(c.file);
    CPrtBackground background(15, 1);
    background.GetPath().AssignText((images / c.file).u16string());
    background.ApplyRunMode(2);
    ASSERT_NE(background.GetBitmap(), nullptr);
    EXPECT_EQ(LxGetBitsPerPixel(background.GetBitmap()), c.depth);
    if (c.depth == 32) {
      const LxDibView view = raster_test::View(background.GetBitmap());
      int clear = 0;
      // Byte 3 of a 32-bpp pixel is its alpha. Counting the zeros shows that transparency was
      // really carried over, since the depth alone would not prove it.
      for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) clear += view.Row(y)[x * 4 + 3] == 0;
      EXPECT_GT(clear, 0);
    }
  }
}

TEST_F(BackgroundPaintTest, CopiesTakeThePathButNotThePicture) {
  Write("p.bmp", 4, 4, &Coded);
  CPrtBackground background(15, 1);
  Use(background, "p.bmp");
  CPrtBackground copy(15, 1);
  // A copied record has its path but no picture, so it cannot paint until it loads the file or
  // shares the source's picture as below.
  copy.CopyFrom(background);
  EXPECT_EQ(copy.GetPath().GetStoredText(), background.GetPath().GetStoredText());
  EXPECT_EQ(copy.GetId(), -1);
  copy.SharePicture(background);
  EXPECT_EQ(copy.GetId(), background.GetId());
  // The same file as a shape mask is another cache entry.
  CPrtShape shape(15, 1);
  shape.SetState(1);
  shape.GetPath().AssignText(folder_.File("p.bmp"));
  shape.ApplyRunMode(2);
  EXPECT_NE(shape.GetId(), -1);
  EXPECT_NE(shape.GetId(), background.GetId());
}

// --- Shadows ---------------------------------------------------------------------------------

class ShadowTest : public raster_test::NoLeakTest {};

TEST_F(ShadowTest, RadiusAndOffset) {
  CPrtShadow shadow(3, 1);
  struct Radius {
    int blur, radius;
  };
  // The radius is a fifth of the blur, rounded, plus 1: 15 gives 3 + 1 = 4 and 30 gives 6 + 1 = 7.
  // A negative blur counts as 0, so the radius does not drop below 1.
  for (Radius r : {Radius{0, 1}, Radius{15, 4}, Radius{30, 7}, Radius{-20, 1}}) {
    shadow.blur = r.blur;
    EXPECT_EQ(shadow.GetBlurRadius(), r.radius) << r.blur;
  }
  // A damaged blur is taken as the largest one allowed.
  shadow.blur = INT_MAX;
  EXPECT_EQ(shadow.GetUsableBlur(), CPrtShadow::kMaxBlur);
  EXPECT_EQ(shadow.GetBlurRadius(), (2 * LxRound(2 * CPrtShadow::kMaxBlur / 10.0) + 1 + 1) / 2);

  struct Offset {
    int angle, distance;
    POINT expected;
  };
  // Angles run anticlockwise from the right, while y grows downwards: 90 degrees gives a negative
  // y. At 315 degrees a distance of 2 gives 1.41 both ways, which rounds to (1, 1).
  for (Offset o : {Offset{315, 2, {1, 1}}, Offset{0, 5, {5, 0}}, Offset{90, 5, {0, -5}},
                   Offset{180, 3, {-3, 0}}, Offset{270, 4, {0, 4}}}) {
    shadow.angle = o.angle;
    shadow.distance = o.distance;
    EXPECT_EQ(shadow.GetOffset(), o.expected) << o.angle;
  }

  shadow.blur = 30;
  shadow.angle = 315;
  shadow.distance = 2;
  shadow.SetState(1);
  const RECT rect{0, 0, 100, 50};
  // The rectangle is first moved by the offset (1, 1) and then grown by the radius 7 on each side.
  EXPECT_EQ(shadow.GetShadowRect(rect), (RECT{1 - 7, 1 - 7, 101 + 7, 51 + 7}));
  shadow.SetState(0);
  // Switched off, the shadow needs no extra room and the rectangle comes back unchanged.
  EXPECT_EQ(shadow.GetShadowRect(rect), rect);
}

TEST_F(ShadowTest, RenderPutsThePictureOnItsShadow) {
  CPrtShadow shadow(3, 1);
  shadow.SetState(1);
  HBITMAP picture = LxCreateDib32(nullptr, 100, 50, 0);
  Fill(picture, Pixel{10, 20, 30, 255});
  // Ownership passes to Render when it succeeds with a second argument of 1, so the test deletes
  // only the result.
  HBITMAP out = shadow.Render(picture, 1); // consumes the picture
  ASSERT_NE(out, nullptr);
  ASSERT_NE(out, picture);
  // The shadow spans -6 to 108 across and -6 to 58 down, and the picture lies inside that. This
  // gives 114 x 64, with the picture's corner at (6, 6).
  EXPECT_EQ(LxGetBitmapSize(out), (SIZE{114, 64}));
  EXPECT_EQ(Px(out, 6, 6), (Pixel{10, 20, 30, 255}));
  EXPECT_EQ(Px(out, 105, 55), (Pixel{10, 20, 30, 255}));
  // The shadow shows to the right and below the picture, fading outwards.
  const int near = Px(out, 106, 30)[3];
  const int far = Px(out, 112, 30)[3];
  EXPECT_GT(near, 60);
  EXPECT_LT(far, near);
  EXPECT_EQ(Px(out, 106, 30)[0], 0x37);
  // The top-left corner is farthest from the shadow, which is moved down and right, so it is
  // almost clear.
  EXPECT_LT(Px(out, 0, 0)[3], 10);
  platform::DeleteObject(out);
}

TEST_F(ShadowTest, ShadowOnlyAtTheOffsetWithoutBlur) {
  CPrtShadow shadow(3, 1);
  shadow.SetState(1);
  shadow.blur = 0;
  shadow.angle = 0;
  shadow.distance = 5;
  shadow.opacity = 100;
  shadow.color = RGB(0, 0, 255);
  CLxDib picture(LxCreateDib32(nullptr, 10, 10, 0));
  // The picture is opaque, so the strength of the shadow's alpha comes from the shadow settings
  // alone.
  Fill(picture.GetHandle(), Pixel{255, 255, 255, 255});
  // Q = (0, 0, 10, 10), S = (4, -1, 16, 11), U = (0, -1, 16, 11): the mask's corner at (5, 1).
  CLxDib out(shadow.Render(picture.GetHandle(), 0));
  ASSERT_FALSE(out.IsNull());
  EXPECT_EQ(LxGetBitmapSize(out.GetHandle()), (SIZE{16, 12}));
  // Columns 4 and 15 are the margin added by the radius. Without blur nothing spreads into it, so
  // the shadow fills exactly 5 to 14.
  EXPECT_EQ(Px(out.GetHandle(), 4, 5)[3], 0);
  EXPECT_GT(Px(out.GetHandle(), 5, 1)[3], 200);
  EXPECT_GT(Px(out.GetHandle(), 14, 10)[3], 200);
  EXPECT_EQ(Px(out.GetHandle(), 15, 10)[3], 0);
  EXPECT_EQ(Px(out.GetHandle(), 10, 5)[0], 255);                         // blue shadow
  EXPECT_EQ(Px(picture.GetHandle(), 0, 0), (Pixel{255, 255, 255, 255})); // not consumed without combine

  // The shadow of the bitmap alone, grown by the radius (1) on every side.
  CLxDib alone(shadow.MakeShadowDib(picture.GetHandle()));
  ASSERT_FALSE(alone.IsNull());
  EXPECT_EQ(LxGetBitmapSize(alone.GetHandle()), (SIZE{12, 12}));
  EXPECT_GT(Px(alone.GetHandle(), 1, 1)[3], 200);
  EXPECT_EQ(Px(alone.GetHandle(), 0, 0)[3], 0);
}

TEST_F(ShadowTest, OffOrNullAndBitmapsThatCannotBeMade) {
  CPrtShadow shadow(3, 1); // state 0
  CLxDib picture(LxCreateDib32(nullptr, 10, 10, 255));
  // With nothing to draw, the combined form hands back the very bitmap it was given, while the
  // shadow-only form returns null. A caller must compare the handles before deleting the old one.
  EXPECT_EQ(shadow.Render(picture.GetHandle(), 1), picture.GetHandle());
  EXPECT_EQ(shadow.Render(picture.GetHandle(), 0), nullptr);
  EXPECT_EQ(shadow.MakeShadowDib(picture.GetHandle()), nullptr);
  shadow.SetState(1);
  EXPECT_EQ(shadow.Render(nullptr, 1), nullptr);
  EXPECT_EQ(shadow.MakeShadowDib(nullptr), nullptr);

  // A distance so large that the shadow's bitmap cannot be made: the caller keeps its bitmap.
  shadow.distance = INT_MAX;
  // At angle 0 the full distance goes into x, so the joined rectangle becomes too wide for a
  // bitmap.
  shadow.angle = 0;
  const raster_test::LxDibViewCopy before(picture.GetHandle());
  EXPECT_EQ(shadow.Render(picture.GetHandle(), 1), picture.GetHandle());
  EXPECT_TRUE(before.Same(picture.GetHandle()));
  EXPECT_EQ(shadow.Render(picture.GetHandle(), 0), nullptr);
}

TEST_F(ShadowTest, TheTextShadowIsAShadowOfItsOwnType) {
  CPrtTextShadow text(12, 1);
  // The constructor is given 12, but the record reports the fixed type id 7.
  EXPECT_EQ(text.GetTypeId(), 7);
  EXPECT_EQ(text.GetState(), 0);
  EXPECT_EQ(text.blur, 15);
  text.SetState(1);
  EXPECT_EQ(text.GetBlurRadius(), 4);
}

// --- Colour effects --------------------------------------------------------------------------

class EffectsTest : public raster_test::NoLeakTest {};

TEST_F(EffectsTest, HueAndLightnessShifts) {
  CLxDib bitmap(LxCreateDib32(nullptr, 2, 1, 0));
  raster_test::SetPx(bitmap.GetHandle(), 0, 0, Pixel{0, 0, 255, 255});     // red
  raster_test::SetPx(bitmap.GetHandle(), 1, 0, Pixel{128, 128, 128, 200}); // grey
  CPrtEffects effects(15, 1);
  effects.hueShift = 100; // half a turn
  effects.Apply(bitmap.GetHandle());
  EXPECT_EQ(Px(bitmap.GetHandle(), 0, 0), (Pixel{0, 0, 255, 255})); // state 0: nothing
  effects.SetState(1);
  effects.Apply(bitmap.GetHandle());
  // Half a turn takes red to cyan, the opposite hue. The bounds leave room for rounding on the way
  // through hue and back, while the alpha must stay exact.
  const Pixel cyan = Px(bitmap.GetHandle(), 0, 0);
  EXPECT_GT(cyan[0], 250);
  EXPECT_GT(cyan[1], 250);
  EXPECT_LT(cyan[2], 5);
  EXPECT_EQ(cyan[3], 255);
  EXPECT_EQ(Px(bitmap.GetHandle(), 1, 0), (Pixel{128, 128, 128, 200})); // grey has no hue to turn

  // Apply changes the bitmap in place, so shifts add up between calls; the hue shift is set back
  // to 0 to test lightness alone.
  effects.hueShift = 0;
  effects.lightnessShift = 25;
  effects.Apply(bitmap.GetHandle());
  const Pixel lighter = Px(bitmap.GetHandle(), 1, 0);
  // A shift of 25 adds a quarter of the full range, about 64, and not a quarter of what is left up
  // to white.
  EXPECT_NEAR(lighter[0], 128 + 64, 2);
  EXPECT_EQ(lighter[3], 200);
  // The grey is now near 192, and -100 takes it down to black, where it stops without wrapping
  // round.
  effects.lightnessShift = -100;
  effects.Apply(bitmap.GetHandle());
  EXPECT_EQ(Px(bitmap.GetHandle(), 1, 0), (Pixel{0, 0, 0, 200}));
}

TEST_F(EffectsTest, TheColourKeyRunsAfterTheShift) {
  CLxDib bitmap(LxCreateDib32(nullptr, 3, 1, 0));
  raster_test::SetPx(bitmap.GetHandle(), 0, 0, Pixel{255, 255, 255, 255});
  raster_test::SetPx(bitmap.GetHandle(), 1, 0, Pixel{252, 255, 255, 255});
  raster_test::SetPx(bitmap.GetHandle(), 2, 0, Pixel{0, 0, 0, 255});
  CPrtEffects effects(15, 1);
  effects.SetState(1);
  effects.colorKeyOn = 1;
  effects.tolerance = 256; // the low byte 0 matches nothing
  effects.Apply(bitmap.GetHandle());
  EXPECT_EQ(Px(bitmap.GetHandle(), 0, 0)[3], 255);
  // The key is white unless set otherwise. The second pixel differs by 3 in blue and falls within
  // 4, while black stays opaque.
  effects.tolerance = 4; // within 4 of white
  effects.Apply(bitmap.GetHandle());
  EXPECT_EQ(Px(bitmap.GetHandle(), 0, 0)[3], 0);
  EXPECT_EQ(Px(bitmap.GetHandle(), 1, 0)[3], 0);
  EXPECT_EQ(Px(bitmap.GetHandle(), 2, 0)[3], 255);

  // The key is compared with the shifted colours: black made white by the lightness shift.
  raster_test::SetPx(bitmap.GetHandle(), 2, 0, Pixel{0, 0, 0, 255});
  // With tolerance 0 an exact match still loses its alpha, whereas 256 above cleared nothing, so
  // the two values are not interchangeable.
  effects.tolerance = 0;
  effects.lightnessShift = 100;
  effects.Apply(bitmap.GetHandle());
  EXPECT_EQ(Px(bitmap.GetHandle(), 2, 0), (Pixel{255, 255, 255, 0}));
}

// --- Shape masks -----------------------------------------------------------------------------

class ShapeTest : public raster_test::NoLeakTest {
protected:
  record_test::TempFolder folder_;
};

TEST_F(ShapeTest, TheMaskIsThePicturesLumaAndCutsTheAlpha) {
  record_test::WriteBmp24(folder_.Path() / "mask.bmp", 4, 1, [](int x, int) {
    // The pixels are in blue, green, red order, so the third one is pure red. Its luma is 0.299 *
    // 255, about 76.
    const Pixel pixels[] = {{255, 255, 255}, {0, 0, 0}, {0, 0, 255}, {128, 128, 128}};
    return pixels[x];
  });
  // The count is taken beforehand and compared relatively, so entries left by something else do
  // not disturb the test.
  const int before = CImageManager::CachedCount();
  {
    // The inner block ends the shape's life before the final count, which therefore covers its
    // destructor too.
    CPrtShape shape(38, 1);
    shape.GetPath().AssignText(folder_.File("mask.bmp"));
    shape.ApplyRunMode(2); // state 0: nothing
    EXPECT_EQ(shape.GetId(), -1);
    shape.SetState(1);
    shape.ApplyRunMode(2);
    ASSERT_NE(shape.GetBitmap(), nullptr);
    EXPECT_EQ(LxGetBitsPerPixel(shape.GetBitmap()), 8);
    EXPECT_EQ(Px(shape.GetBitmap(), 0, 0), Pixel{255});
    EXPECT_EQ(Px(shape.GetBitmap(), 1, 0), Pixel{0});
    EXPECT_EQ(Px(shape.GetBitmap(), 2, 0), Pixel{76 * 255 / 255});
    EXPECT_EQ(CImageManager::CachedCount(), before + 1);

    // Cut: every alpha times the mask / 255.
    CLxDib bitmap(LxCreateDib32(nullptr, 4, 1, 255));
    EXPECT_EQ(shape.CutToShape(bitmap.GetHandle()), 1);
    EXPECT_EQ(Px(bitmap.GetHandle(), 0, 0)[3], 255);
    EXPECT_EQ(Px(bitmap.GetHandle(), 1, 0)[3], 0);
    EXPECT_EQ(Px(bitmap.GetHandle(), 2, 0)[3], 76);
    EXPECT_EQ(Px(bitmap.GetHandle(), 3, 0)[3], 128);

    // A larger bitmap gets the mask stretched: each mask pixel covers two columns.
    CLxDib wide(LxCreateDib32(nullptr, 8, 2, 255));
    EXPECT_EQ(shape.CutToShape(wide.GetHandle()), 1);
    EXPECT_EQ(Px(wide.GetHandle(), 2, 1)[3], 0);
    EXPECT_EQ(Px(wide.GetHandle(), 3, 0)[3], 0);
    EXPECT_EQ(Px(wide.GetHandle(), 7, 1)[3], 128);

    // Switched off, the record keeps its mask but cuts nothing and ignores run modes.
    shape.SetState(0);
    EXPECT_EQ(shape.CutToShape(wide.GetHandle()), 0);
    shape.ApplyRunMode(4);
    EXPECT_NE(shape.GetId(), -1);
    // The record has to be on again for run mode 4 to release the mask. With its last user gone,
    // the entry leaves the cache.
    shape.SetState(1);
    shape.ApplyRunMode(4);
    EXPECT_EQ(shape.GetId(), -1);
    EXPECT_EQ(CImageManager::CachedCount(), before);

    // An empty path loads nothing, and a record that is on but has no mask reports 0 and cuts
    // nothing.
    shape.GetPath().AssignText(u"");
    shape.ApplyRunMode(2);
    EXPECT_EQ(shape.GetId(), -1);
    EXPECT_EQ(shape.CutToShape(wide.GetHandle()), 0);
  }
  EXPECT_EQ(CImageManager::CachedCount(), before);
}

TEST_F(ShapeTest, TwoShapesOfOneFileShareAnEntry) {
  record_test::WriteBmp24(folder_.Path() / "m.bmp", 2, 2, [](int, int) {
    return Pixel{255, 255, 255};
  });
  CPrtShape a(38, 1), b(38, 1);
  for (CPrtShape* s : {&a, &b}) {
    s->SetState(1);
    s->GetPath().AssignText(folder_.File("m.bmp"));
    s->ApplyRunMode(2);
  }
  // Equal ids alone would also hold if both loads had failed with -1, so a valid id is checked
  // first.
  EXPECT_NE(a.GetId(), -1);
  EXPECT_EQ(a.GetId(), b.GetId());
  // Clone returns a pointer to the base class; the casts below rely on the copy being a shape like
  // its source.
  std::unique_ptr<CPropertyBase> clone = a.Clone();
  EXPECT_EQ(static_cast<CPrtShape&>(*clone).GetId(), -1); // copies take the path only
  EXPECT_EQ(static_cast<CPrtShape&>(*clone).GetPath().GetStoredText(), folder_.File("m.bmp"));
}

} // namespace
