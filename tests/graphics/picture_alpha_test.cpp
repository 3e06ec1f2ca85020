/*
 * Checks the helpers that give a picture an alpha channel or derive a mask from it. Alpha can come
 * from a mask bitmap, a plain byte layer, a colour key or a decoded picture that carries one of
 * the last two. Successful calls return a new bitmap, which the tests read back pixel by pixel in
 * blue, green, red, alpha order; input of the wrong depth or size gives null. Where a picture
 * already has alpha, several cases check whether the old value is multiplied in or replaced.
 */
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "graphics/picture_alpha.h"
#include "platform/imaging/picture.h"

#include "raster_fixture.h"

#include <gtest/gtest.h>

using raster_test::Depth;
using raster_test::Fill;
using raster_test::Px;
using raster_test::SetPx;
using Bytes = std::vector<BYTE>;

namespace {

class PictureAlphaTest : public raster_test::NoLeakTest {};

TEST_F(PictureAlphaTest, CombineImageAndMaskByDepth) {
  // The picture's own alpha of 128 counts only with an 8-bpp mask, where 128 * 200 / 255 = 100; a
  // 24-bpp mask replaces it.
  struct CombineCase {
    int pictureBpp;
    int maskBpp;
    Bytes mask;
    BYTE alpha;
  };
  // Picture pixel 10, 20, 30 (alpha 128 where it has one).
  const CombineCase cases[] = {
      {24, 24, {200, 0, 0}, 200}, // the mask's blue byte
      {24, 8, {200}, 200},
      {32, 24, {200, 9, 9}, 200}, // the picture's alpha is dropped
      {32, 8, {200}, 100},        // 128 * 200 / 255
      {24, 8, {0}, 0},
      {24, 8, {255}, 255},
  };
  for (const CombineCase& c : cases) {
    CLxDib picture(Depth(c.pictureBpp, 2, 1)), mask(Depth(c.maskBpp, 2, 1));
    Fill(picture.GetHandle(), c.pictureBpp == 32 ? Bytes{10, 20, 30, 128} : Bytes{10, 20, 30});
    Fill(mask.GetHandle(), c.mask);
    // The combined bitmap is a separate one, so the source has to come out unchanged.
    const raster_test::LxDibViewCopy keep(picture.GetHandle());
    CLxDib out(LxCombineImageAndMask(picture.GetHandle(), mask.GetHandle()));
    ASSERT_FALSE(out.IsNull());
    EXPECT_EQ(out.GetBitsPerPixel(), 32);
    EXPECT_EQ(Px(out.GetHandle(), 1, 0), (Bytes{10, 20, 30, c.alpha})) << c.pictureBpp << "/" << c.maskBpp;
    EXPECT_TRUE(keep.Same(picture.GetHandle()));
  }
}

TEST_F(PictureAlphaTest, CombineRefusesMasksItCannotRead) {
  CLxDib picture(Depth(24, 3, 2));
  // Masks are read at 8 and 24 bpp; these other depths give null.
  for (int bpp : {1, 4, 16, 32}) {
    CLxDib mask(Depth(bpp, 3, 2));
    EXPECT_EQ(LxCombineImageAndMask(picture.GetHandle(), mask.GetHandle()), nullptr) << bpp;
  }
  // A mask of another width is refused, not stretched or clipped.
  CLxDib narrow(Depth(8, 2, 2)), grey(Depth(8, 3, 2));
  EXPECT_EQ(LxCombineImageAndMask(picture.GetHandle(), narrow.GetHandle()), nullptr);
  EXPECT_EQ(LxCombineImageAndMask(grey.GetHandle(), grey.GetHandle()), nullptr);
  EXPECT_EQ(LxCombineImageAndMask(nullptr, grey.GetHandle()), nullptr);
  EXPECT_EQ(LxCombineImageAndMask(picture.GetHandle(), platform::GetStockBitmap()), nullptr);
}

TEST_F(PictureAlphaTest, AlphaPlane) {
  CLxDib colour(Depth(24, 3, 2)), picture(Depth(32, 3, 2));
  Fill(colour.GetHandle(), {1, 2, 3});
  Fill(picture.GetHandle(), {1, 2, 3, 128});
  // One byte per pixel, row after row without padding: pixel (2, 1) of the 3 x 2 bitmap reads
  // index 1 * 3 + 2 = 5, the 30.
  const BYTE layer[6] = {0, 128, 255, 10, 20, 30};
  CLxDib a(LxAddAlphaPlane(colour.GetHandle(), layer, sizeof(layer)));
  ASSERT_FALSE(a.IsNull());
  EXPECT_EQ(Px(a.GetHandle(), 1, 0), (Bytes{1, 2, 3, 128}));
  EXPECT_EQ(Px(a.GetHandle(), 2, 1), (Bytes{1, 2, 3, 30}));
  CLxDib b(LxAddAlphaPlane(picture.GetHandle(), layer, sizeof(layer)));
  EXPECT_EQ(Px(b.GetHandle(), 2, 0), (Bytes{1, 2, 3, 128}));
  EXPECT_EQ(Px(b.GetHandle(), 1, 0), (Bytes{1, 2, 3, 64})); // 128 * 128 / 255
  // A layer shorter than width * height is not read.
  EXPECT_EQ(LxAddAlphaPlane(colour.GetHandle(), layer, 5), nullptr);
  EXPECT_EQ(LxAddAlphaPlane(colour.GetHandle(), nullptr, 6), nullptr);
  CLxDib grey(Depth(8, 3, 2));
  EXPECT_EQ(LxAddAlphaPlane(grey.GetHandle(), layer, 6), nullptr);
}

TEST_F(PictureAlphaTest, ColourKeys) {
  CLxDib picture(Depth(24, 2, 1));
  SetPx(picture.GetHandle(), 0, 0, {30, 20, 10}); // RGB(10, 20, 30)
  // One step off in red: the key has to match exactly, with no tolerance.
  SetPx(picture.GetHandle(), 1, 0, {30, 20, 11});
  CLxDib keyed(LxColorKeyToAlpha(picture.GetHandle(), RGB(10, 20, 30)));
  EXPECT_EQ(Px(keyed.GetHandle(), 0, 0), (Bytes{30, 20, 10, 0}));
  EXPECT_EQ(Px(keyed.GetHandle(), 1, 0), (Bytes{30, 20, 11, 255}));
  // A key that no pixel has still yields a bitmap with alpha, opaque throughout.
  CLxDib none(LxColorKeyToAlpha(picture.GetHandle(), RGB(1, 1, 1)));
  EXPECT_EQ(Px(none.GetHandle(), 0, 0)[3], 255);
  EXPECT_EQ(Px(none.GetHandle(), 1, 0)[3], 255);
  CLxDib alpha(Depth(32, 2, 1));
  EXPECT_EQ(LxColorKeyToAlpha(alpha.GetHandle(), 0), nullptr);
}

TEST_F(PictureAlphaTest, MaskFromColour) {
  // The shadow mask: 255 where a 32-bpp pixel has any alpha, whatever its colour.
  CLxDib alpha(Depth(32, 3, 1));
  SetPx(alpha.GetHandle(), 0, 0, {0, 0, 0, 0});
  SetPx(alpha.GetHandle(), 1, 0, {255, 255, 255, 0});
  SetPx(alpha.GetHandle(), 2, 0, {0, 0, 0, 1});
  // The second argument is written where the pixel differs from the key in the last argument, the
  // third where it matches. For 32 bpp the key's top byte is compared with the alpha, so white
  // with alpha 0 matches key 0 and gets 0.
  CLxDib mask(LxMaskFromColor(alpha.GetHandle(), 255, 0, 0));
  ASSERT_FALSE(mask.IsNull());
  EXPECT_EQ(mask.GetBitsPerPixel(), 8);
  EXPECT_EQ(Px(mask.GetHandle(), 0, 0), Bytes{0});
  EXPECT_EQ(Px(mask.GetHandle(), 1, 0), Bytes{0});
  EXPECT_EQ(Px(mask.GetHandle(), 2, 0), Bytes{255});
  // The key's top byte is 1, equal to the alpha of pixel 2, so that pixel gets the match value 9.
  CLxDib byAlpha(LxMaskFromColor(alpha.GetHandle(), 7, 9, 0x01000000u));
  EXPECT_EQ(Px(byAlpha.GetHandle(), 2, 0), Bytes{9});

  CLxDib colour(Depth(24, 2, 1));
  SetPx(colour.GetHandle(), 1, 0, {0, 0, 1});
  // Without alpha the colour itself is compared: black matches key 0, and a red byte of 1 is
  // enough to differ.
  CLxDib black(LxMaskFromColor(colour.GetHandle(), 255, 0, 0));
  EXPECT_EQ(Px(black.GetHandle(), 0, 0), Bytes{0});
  EXPECT_EQ(Px(black.GetHandle(), 1, 0), Bytes{255});
  CLxDib grey(Depth(8, 2, 1));
  EXPECT_EQ(LxMaskFromColor(grey.GetHandle(), 255, 0, 0), nullptr);
}

// A picture as the imaging kit hands it over: 2 x 2, top row red and green, bottom row blue and
// white.
platform::Picture MakePicture() {
  platform::Picture p;
  p.width = 2;
  p.height = 2;
  // Rows start Stride(2) bytes apart; zeros fill whatever lies between the six colour bytes and
  // the next row.
  p.pixels.assign(static_cast<std::size_t>(platform::Picture::Stride(2)) * 2, 0);
  const BYTE rows[2][6] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
  for (int y = 0; y < 2; ++y)
    std::copy(rows[y], rows[y] + 6, p.pixels.begin() + y * platform::Picture::Stride(2));
  return p;
}

TEST_F(PictureAlphaTest, BitmapsFromDecodedPictures) {
  platform::Picture plain = MakePicture();
  CLxDib opaque(LxBitmapFromPicture(plain));
  ASSERT_FALSE(opaque.IsNull());
  EXPECT_EQ(opaque.GetBitsPerPixel(), 24);
  EXPECT_EQ(Px(opaque.GetHandle(), 0, 0), (Bytes{0, 0, 255})); // top row first
  EXPECT_EQ(Px(opaque.GetHandle(), 1, 1), (Bytes{255, 255, 255}));

  platform::Picture layered = MakePicture();
  // One byte per pixel, top row first and unpadded, so index 3 belongs to pixel (1, 1).
  layered.alpha = {255, 128, 0, 64};
  CLxDib withAlpha(LxBitmapFromPicture(layered));
  EXPECT_EQ(withAlpha.GetBitsPerPixel(), 32);
  EXPECT_EQ(Px(withAlpha.GetHandle(), 1, 0), (Bytes{0, 255, 0, 128}));
  EXPECT_EQ(Px(withAlpha.GetHandle(), 1, 1), (Bytes{255, 255, 255, 64}));

  platform::Picture keyed = MakePicture();
  // The colour decides which pixel turns clear: green at (1, 0) matches transparentColor and gets
  // alpha 0, while red at (0, 0) gets 255.
  keyed.transparentIndex = 3;
  keyed.transparentColor = RGB(0, 255, 0);
  CLxDib withKey(LxBitmapFromPicture(keyed));
  EXPECT_EQ(withKey.GetBitsPerPixel(), 32);
  EXPECT_EQ(Px(withKey.GetHandle(), 1, 0), (Bytes{0, 255, 0, 0}));
  EXPECT_EQ(Px(withKey.GetHandle(), 0, 0), (Bytes{0, 0, 255, 255}));

  platform::Picture broken = MakePicture();
  // Two rows of six colour bytes take at least 12, so the size has to be checked before the rows
  // are copied.
  broken.pixels.resize(10); // fewer bytes than its rows need
  EXPECT_EQ(LxBitmapFromPicture(broken), nullptr);
  EXPECT_EQ(LxBitmapFromPicture(platform::Picture{}), nullptr);
}

} // namespace
