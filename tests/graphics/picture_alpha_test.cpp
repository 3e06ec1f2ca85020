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
    Fill(picture, c.pictureBpp == 32 ? Bytes{10, 20, 30, 128} : Bytes{10, 20, 30});
    Fill(mask, c.mask);
    const raster_test::LxDibViewCopy keep(picture);
    CLxDib out(LxCombineImageAndMask(picture, mask));
    ASSERT_FALSE(out.IsNull());
    EXPECT_EQ(out.GetBitsPerPixel(), 32);
    EXPECT_EQ(Px(out, 1, 0), (Bytes{10, 20, 30, c.alpha})) << c.pictureBpp << "/" << c.maskBpp;
    EXPECT_TRUE(keep.Same(picture));
  }
}

TEST_F(PictureAlphaTest, CombineRefusesMasksItCannotRead) {
  CLxDib picture(Depth(24, 3, 2));
  for (int bpp : {1, 4, 16, 32}) {
    CLxDib mask(Depth(bpp, 3, 2));
    EXPECT_EQ(LxCombineImageAndMask(picture, mask), nullptr) << bpp;
  }
  CLxDib narrow(Depth(8, 2, 2)), grey(Depth(8, 3, 2));
  EXPECT_EQ(LxCombineImageAndMask(picture, narrow), nullptr);
  EXPECT_EQ(LxCombineImageAndMask(grey, grey), nullptr);
  EXPECT_EQ(LxCombineImageAndMask(nullptr, grey), nullptr);
  EXPECT_EQ(LxCombineImageAndMask(picture, platform::GetStockBitmap()), nullptr);
}

TEST_F(PictureAlphaTest, AlphaPlane) {
  CLxDib colour(Depth(24, 3, 2)), picture(Depth(32, 3, 2));
  Fill(colour, {1, 2, 3});
  Fill(picture, {1, 2, 3, 128});
  const BYTE layer[6] = {0, 128, 255, 10, 20, 30};
  CLxDib a(LxAddAlphaPlane(colour, layer, sizeof(layer)));
  ASSERT_FALSE(a.IsNull());
  EXPECT_EQ(Px(a, 1, 0), (Bytes{1, 2, 3, 128}));
  EXPECT_EQ(Px(a, 2, 1), (Bytes{1, 2, 3, 30}));
  CLxDib b(LxAddAlphaPlane(picture, layer, sizeof(layer)));
  EXPECT_EQ(Px(b, 2, 0), (Bytes{1, 2, 3, 128}));
  EXPECT_EQ(Px(b, 1, 0), (Bytes{1, 2, 3, 64})); // 128 * 128 / 255
  // A layer shorter than width * height is not read.
  EXPECT_EQ(LxAddAlphaPlane(colour, layer, 5), nullptr);
  EXPECT_EQ(LxAddAlphaPlane(colour, nullptr, 6), nullptr);
  CLxDib grey(Depth(8, 3, 2));
  EXPECT_EQ(LxAddAlphaPlane(grey, layer, 6), nullptr);
}

TEST_F(PictureAlphaTest, ColourKeys) {
  CLxDib picture(Depth(24, 2, 1));
  SetPx(picture, 0, 0, {30, 20, 10}); // RGB(10, 20, 30)
  SetPx(picture, 1, 0, {30, 20, 11});
  CLxDib keyed(LxColorKeyToAlpha(picture, RGB(10, 20, 30)));
  EXPECT_EQ(Px(keyed, 0, 0), (Bytes{30, 20, 10, 0}));
  EXPECT_EQ(Px(keyed, 1, 0), (Bytes{30, 20, 11, 255}));
  CLxDib none(LxColorKeyToAlpha(picture, RGB(1, 1, 1)));
  EXPECT_EQ(Px(none, 0, 0)[3], 255);
  EXPECT_EQ(Px(none, 1, 0)[3], 255);
  CLxDib alpha(Depth(32, 2, 1));
  EXPECT_EQ(LxColorKeyToAlpha(alpha, 0), nullptr);
}

TEST_F(PictureAlphaTest, MaskFromColour) {
  // The shadow mask: 255 where a 32-bpp pixel has any alpha, whatever its colour.
  CLxDib alpha(Depth(32, 3, 1));
  SetPx(alpha, 0, 0, {0, 0, 0, 0});
  SetPx(alpha, 1, 0, {255, 255, 255, 0});
  SetPx(alpha, 2, 0, {0, 0, 0, 1});
  CLxDib mask(LxMaskFromColor(alpha, 255, 0, 0));
  ASSERT_FALSE(mask.IsNull());
  EXPECT_EQ(mask.GetBitsPerPixel(), 8);
  EXPECT_EQ(Px(mask, 0, 0), Bytes{0});
  EXPECT_EQ(Px(mask, 1, 0), Bytes{0});
  EXPECT_EQ(Px(mask, 2, 0), Bytes{255});
  CLxDib byAlpha(LxMaskFromColor(alpha, 7, 9, 0x01000000u));
  EXPECT_EQ(Px(byAlpha, 2, 0), Bytes{9});

  CLxDib colour(Depth(24, 2, 1));
  SetPx(colour, 1, 0, {0, 0, 1});
  CLxDib black(LxMaskFromColor(colour, 255, 0, 0));
  EXPECT_EQ(Px(black, 0, 0), Bytes{0});
  EXPECT_EQ(Px(black, 1, 0), Bytes{255});
  CLxDib grey(Depth(8, 2, 1));
  EXPECT_EQ(LxMaskFromColor(grey, 255, 0, 0), nullptr);
}

// A picture as the imaging kit hands it over: 2 x 2, top row red and green, bottom row blue and
// white.
platform::Picture MakePicture() {
  platform::Picture p;
  p.width = 2;
  p.height = 2;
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
  EXPECT_EQ(Px(opaque, 0, 0), (Bytes{0, 0, 255})); // top row first
  EXPECT_EQ(Px(opaque, 1, 1), (Bytes{255, 255, 255}));

  platform::Picture layered = MakePicture();
  layered.alpha = {255, 128, 0, 64};
  CLxDib withAlpha(LxBitmapFromPicture(layered));
  EXPECT_EQ(withAlpha.GetBitsPerPixel(), 32);
  EXPECT_EQ(Px(withAlpha, 1, 0), (Bytes{0, 255, 0, 128}));
  EXPECT_EQ(Px(withAlpha, 1, 1), (Bytes{255, 255, 255, 64}));

  platform::Picture keyed = MakePicture();
  keyed.transparentIndex = 3;
  keyed.transparentColor = RGB(0, 255, 0);
  CLxDib withKey(LxBitmapFromPicture(keyed));
  EXPECT_EQ(withKey.GetBitsPerPixel(), 32);
  EXPECT_EQ(Px(withKey, 1, 0), (Bytes{0, 255, 0, 0}));
  EXPECT_EQ(Px(withKey, 0, 0), (Bytes{0, 0, 255, 255}));

  platform::Picture broken = MakePicture();
  broken.pixels.resize(10); // fewer bytes than its rows need
  EXPECT_EQ(LxBitmapFromPicture(broken), nullptr);
  EXPECT_EQ(LxBitmapFromPicture(platform::Picture{}), nullptr);
}

} // namespace
