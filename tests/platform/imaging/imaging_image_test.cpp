// The image object: row order and flipping, bitmaps, alpha and transparency queries, decoding
// from a stream and with a chosen format.

#include "imaging_test_util.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"
#include "platform/imaging/imaging.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using platform::ImageFormat;
using namespace imaging_test;

platform::Image Decoded(const char* name) {
  const std::vector<BYTE> bytes = ReadFixture(name);
  platform::Image image;
  EXPECT_TRUE(image.Decode(bytes.data(), bytes.size())) << name;
  return image;
}

// B, G, R of the top-left pixel of the picture.png quarters.
constexpr BYTE kRed[3] = {0x00, 0x00, 0xE0};
constexpr BYTE kBlue[3] = {0xD0, 0x00, 0x00};

TEST(ImageRows, DecodedRowsRunBottomUpUntilFlipped) {
  const std::vector<BYTE> bytes = ReadFixture("alpha.png");
  platform::Image image;
  ASSERT_TRUE(image.Decode(bytes.data(), bytes.size()));
  const LONG stride = platform::Picture::Stride(16);
  EXPECT_FALSE(image.RowsTopDown());
  // Row 0 is the bottom row: blue on the left, clear (alpha 0) there.
  EXPECT_EQ(std::memcmp(image.Bits(), kBlue, 3), 0);
  EXPECT_EQ(image.AlphaPointer()[0], 0);
  ASSERT_TRUE(image.Flip());
  EXPECT_TRUE(image.RowsTopDown());
  EXPECT_EQ(std::memcmp(image.Bits(), kRed, 3), 0);
  EXPECT_EQ(image.AlphaPointer()[0], 255);
  EXPECT_EQ(image.AlphaPointer()[15], 127); // top right: half transparent
  EXPECT_EQ(std::memcmp(image.Bits() + stride * 11, kBlue, 3), 0);
}

TEST(ImageRows, BitmapsAreUprightWhateverTheRowOrder) {
  platform::Image image = Decoded("picture.png");
  for (int flips = 0; flips < 2; ++flips) {
    HBITMAP bitmap = image.MakeBitmap();
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION ds;
    ASSERT_EQ(platform::GetDibSection(bitmap, &ds), static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_EQ(ds.dsBm.bmWidth, 16);
    EXPECT_EQ(ds.dsBm.bmHeight, 12);
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
    const BYTE* bits = static_cast<const BYTE*>(ds.dsBm.bmBits);
    EXPECT_EQ(std::memcmp(bits, kRed, 3), 0);
    EXPECT_EQ(std::memcmp(bits + ds.dsBm.bmWidthBytes * 11, kBlue, 3), 0);
    platform::DeleteObject(bitmap);
    image.Flip();
  }
}

TEST(ImageRows, TakePictureIsUprightAndEmptiesTheImage) {
  platform::Image image = Decoded("picture.png");
  image.Bits(); // memory in bottom-up order
  const platform::Picture picture = image.TakePicture();
  EXPECT_EQ(std::memcmp(picture.pixels.data(), kRed, 3), 0);
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(image.Bits(), nullptr);
  EXPECT_EQ(image.MakeBitmap(), nullptr);
  EXPECT_FALSE(image.Flip());
}

TEST(ImageTransparency, PaletteIndexAndColour) {
  platform::Image image = Decoded("png_palette_trns.png");
  EXPECT_FALSE(image.HasAlpha());
  EXPECT_EQ(image.AlphaPointer(), nullptr);
  ASSERT_GE(image.TransparentIndex(), 0);
  // Every pixel of the clear quarter shows the transparent colour.
  const RGBQUAD key = image.TransparentColor();
  image.Flip();
  const BYTE* p = image.Bits() + platform::Picture::Stride(16) * 11;
  EXPECT_EQ(p[0], key.rgbBlue);
  EXPECT_EQ(p[1], key.rgbGreen);
  EXPECT_EQ(p[2], key.rgbRed);

  platform::Image opaque = Decoded("picture.png");
  EXPECT_LT(opaque.TransparentIndex(), 0);
  EXPECT_EQ(opaque.TransparentColor(), RGBQUAD{});
  EXPECT_EQ(opaque.BitsPerPixel(), 24);
  EXPECT_TRUE(opaque.ConvertTo24Bits());
}

TEST(ImageDecode, FromAStreamAtItsCurrentPosition) {
  const std::vector<BYTE> bytes = ReadFixture("gif_picture.gif");
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::fwrite("junk", 1, 4, file);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fseek(file, 4, SEEK_SET);
  platform::Image image;
  EXPECT_TRUE(image.Decode(file));
  EXPECT_EQ(image.Format(), ImageFormat::Gif);
  std::fseek(file, 0, SEEK_SET); // the junk first: nothing is recognised
  EXPECT_FALSE(image.Decode(file));
  EXPECT_FALSE(image.IsValid());
  std::fclose(file);
  EXPECT_FALSE(image.Decode(static_cast<std::FILE*>(nullptr)));
}

TEST(ImageDecode, AChosenFormatIsTheOnlyOneTried) {
  const std::vector<BYTE> png = ReadFixture("picture.png");
  const std::vector<BYTE> bmp = ReadFixture("bmp_24.bmp");
  platform::Image image;
  EXPECT_TRUE(image.Decode(png.data(), png.size(), ImageFormat::Png));
  EXPECT_FALSE(image.Decode(bmp.data(), bmp.size(), ImageFormat::Png));
  EXPECT_FALSE(image.IsValid());
  // An image made for one format keeps to it when asked to detect.
  platform::Image pngOnly(ImageFormat::Png);
  EXPECT_FALSE(pngOnly.Decode(bmp.data(), bmp.size()));
  EXPECT_TRUE(pngOnly.Decode(png.data(), png.size()));
  // A failed decode drops the picture held before.
  const BYTE junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(platform::DetectImageFormat(junk, sizeof junk), ImageFormat::Unknown);
  EXPECT_FALSE(pngOnly.Decode(junk, sizeof junk));
  EXPECT_FALSE(pngOnly.IsValid());
  EXPECT_FALSE(image.Decode(nullptr, 0));
}

} // namespace
