// Decoding of small pictures that other programs wrote (see tests/data/images/README.md),
// compared with a PNG of the same picture that Qt's reader decodes.

#include "imaging_test_util.h"

#include "platform/imaging/imaging.h"

#include <gtest/gtest.h>

namespace {

using platform::ImageFormat;
using namespace imaging_test;

struct Case {
  const char* file;
  const char* reference;
  ImageFormat format;
  // Largest difference of one colour channel, and of the mean over all channels, that counts
  // as the same picture: 0 for lossless files.
  int maxColour;
  double meanColour;
  // Expect an alpha layer (1), none (0); expect a transparent index (1), none (0).
  int alphaLayer;
  int transparentIndex;
};

// Lossy JPEG at quality 95 keeps every channel within 64 of the original at colour edges and
// within 6 on average.
constexpr int kJpegMax = 64;
constexpr double kJpegMean = 6;
// With chroma at half resolution the hard colour edges of so small a picture blur further.
constexpr int kJpeg420Max = 192;
constexpr double kJpeg420Mean = 18;

const Case kCases[] = {
    {"bmp_24.bmp", "picture.png", ImageFormat::Bmp, 0, 0, 0, 0},
    {"bmp_8.bmp", "picture.png", ImageFormat::Bmp, 0, 0, 0, 0},
    {"bmp_4.bmp", "bmp_4.png", ImageFormat::Bmp, 0, 0, 0, 0},
    {"bmp_1.bmp", "mono.png", ImageFormat::Bmp, 0, 0, 0, 0},
    {"bmp_rle8.bmp", "picture.png", ImageFormat::Bmp, 0, 0, 0, 0},
    {"bmp_topdown.bmp", "picture.png", ImageFormat::Bmp, 0, 0, 0, 0},
    {"bmp_os2.bmp", "picture.png", ImageFormat::Bmp, 0, 0, 0, 0},
    // 5 or 6 bits per channel
    {"bmp_565.bmp", "picture.png", ImageFormat::Bmp, 8, 4, 0, 0},
    {"bmp_555.bmp", "picture.png", ImageFormat::Bmp, 8, 4, 0, 0},
    {"bmp_32_alpha.bmp", "alpha.png", ImageFormat::Bmp, 0, 0, 1, 0},
    {"gif_picture.gif", "picture.png", ImageFormat::Gif, 0, 0, 0, 0},
    {"gif_interlaced.gif", "picture.png", ImageFormat::Gif, 0, 0, 0, 0},
    {"gif_animated.gif", "picture.png", ImageFormat::Gif, 0, 0, 0, 0},
    // The writer gave the transparent entry black, which a pixel of the picture uses too: the
    // kit adds an alpha layer, since a colour key would hide that pixel.
    {"gif_transparent.gif", "transparent.png", ImageFormat::Gif, 0, 0, 1, 1},
    {"jpeg_baseline.jpg", "picture.png", ImageFormat::Jpeg, kJpegMax, kJpegMean, 0, 0},
    {"jpeg_progressive.jpg", "picture.png", ImageFormat::Jpeg, kJpegMax, kJpegMean, 0, 0},
    {"jpeg_420.jpg", "picture.png", ImageFormat::Jpeg, kJpeg420Max, kJpeg420Mean, 0, 0},
    {"jpeg_grey.jpg", "grey.png", ImageFormat::Jpeg, kJpegMax, kJpegMean, 0, 0},
    {"jpeg_cmyk.jpg", "picture.png", ImageFormat::Jpeg, kJpegMax, kJpegMean, 0, 0},
    {"picture.png", "picture.png", ImageFormat::Png, 0, 0, 0, 0},
    {"alpha.png", "alpha.png", ImageFormat::Png, 0, 0, 1, 0},
    {"png_palette_trns.png", "transparent.png", ImageFormat::Png, 0, 0, 0, 1},
    {"png_rgba16.png", "alpha.png", ImageFormat::Png, 0, 0, 1, 0},
    {"png_interlaced.png", "picture.png", ImageFormat::Png, 0, 0, 0, 0},
    {"png_grey1.png", "mono.png", ImageFormat::Png, 0, 0, 0, 0},
    {"tiff_plain.tif", "picture.png", ImageFormat::Tiff, 0, 0, 0, 0},
    {"tiff_lzw.tif", "picture.png", ImageFormat::Tiff, 0, 0, 0, 0},
    {"tiff_deflate.tif", "picture.png", ImageFormat::Tiff, 0, 0, 0, 0},
    {"tiff_palette.tif", "picture.png", ImageFormat::Tiff, 0, 0, 0, 0},
    {"tiff_g4.tif", "mono.png", ImageFormat::Tiff, 0, 0, 0, 0},
    // libtiff hands out premultiplied colour, which loses a little at half alpha
    {"tiff_alpha.tif", "alpha.png", ImageFormat::Tiff, 2, 1, 1, 0},
    // Icons carry their mask as an alpha layer.
    {"ico_two_sizes.ico", "picture.png", ImageFormat::Ico, 0, 0, 1, 0},
    {"ico_mask.ico", "transparent.png", ImageFormat::Ico, 0, 0, 1, 0},
    {"cur_alpha.cur", "alpha.png", ImageFormat::Ico, 0, 0, 1, 0},
    {"tga_plain.tga", "picture.png", ImageFormat::Tga, 0, 0, 0, 0},
    {"tga_rle.tga", "picture.png", ImageFormat::Tga, 0, 0, 0, 0},
    {"tga_mapped.tga", "picture.png", ImageFormat::Tga, 0, 0, 0, 0},
    {"tga_grey.tga", "grey.png", ImageFormat::Tga, 0, 0, 0, 0},
    {"tga_alpha.tga", "alpha.png", ImageFormat::Tga, 0, 0, 1, 0},
    {"pcx_24.pcx", "picture.png", ImageFormat::Pcx, 0, 0, 0, 0},
    {"pcx_8.pcx", "picture.png", ImageFormat::Pcx, 0, 0, 0, 0},
    {"pcx_1.pcx", "mono.png", ImageFormat::Pcx, 0, 0, 0, 0},
    {"wbmp_mono.wbmp", "mono.png", ImageFormat::Wbmp, 0, 0, 0, 0},
    {"jp2_picture.jp2", "picture.png", ImageFormat::Jpeg2000, 0, 0, 0, 0},
    {"jp2_codestream.j2k", "picture.png", ImageFormat::Jpeg2000, 0, 0, 0, 0},
    {"jp2_alpha.jp2", "alpha.png", ImageFormat::Jpeg2000, 0, 0, 1, 0},
    {"mng_picture.mng", "picture.png", ImageFormat::Mng, 0, 0, 0, 0},
    {"jng_picture.jng", "picture.png", ImageFormat::Mng, kJpegMax, kJpegMean, 0, 0},
    {"ska_picture.ska", "picture.png", ImageFormat::Ska, 0, 0, 0, 0},
};

class DecodeFixture : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeFixture, MatchesTheReferencePicture) {
  const Case& c = GetParam();
  const std::vector<BYTE> bytes = ReadFixture(c.file);
  ASSERT_FALSE(bytes.empty()) << c.file;
  EXPECT_EQ(platform::DetectImageFormat(bytes.data(), bytes.size()), c.format);

  platform::Image image;
  ASSERT_TRUE(image.Decode(bytes.data(), bytes.size())) << c.file;
  EXPECT_EQ(image.Format(), c.format);
  EXPECT_EQ(image.HasAlpha(), c.alphaLayer == 1);
  EXPECT_EQ(image.TransparentIndex() >= 0, c.transparentIndex == 1);
  const platform::Picture picture = image.TakePicture();
  const QImage ref = Reference(c.reference);
  ASSERT_FALSE(ref.isNull()) << c.reference;
  ASSERT_EQ(picture.width, ref.width());
  ASSERT_EQ(picture.height, ref.height());

  const Difference d = Compare(picture, ref);
  EXPECT_LE(d.maxColour, c.maxColour) << c.file;
  EXPECT_LE(d.meanColour, c.meanColour) << c.file;
  EXPECT_EQ(d.maxAlpha, 0) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeFixture, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& test) {
                           std::string name = test.param.file;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The metafile draws the picture's rectangles (without its gradient and points) through
// libwmf's renderer, whose edges may fall a pixel apart from ours: only the inner pixels of
// each area are compared, exactly.
TEST(DecodeMetafile, FillsTheRectanglesOfTheRecords) {
  const std::vector<BYTE> bytes = ReadFixture("wmf_picture.wmf");
  EXPECT_EQ(platform::DetectImageFormat(bytes.data(), bytes.size()), ImageFormat::Wmf);
  platform::Picture picture;
  ASSERT_TRUE(platform::DecodePicture(bytes.data(), bytes.size(), ImageFormat::Unknown, &picture));
  const QImage ref = Reference("wmf_picture.png");
  ASSERT_EQ(picture.width, ref.width());
  ASSERT_EQ(picture.height, ref.height());
  const Difference d = Compare(picture, ref, true);
  EXPECT_GT(d.compared, 60);
  EXPECT_EQ(d.maxColour, 0);
}

// The raw file holds linear light of the picture (scaled by 4) in the camera's primaries, here
// sRGB's; LibRaw develops it with its own tone curve and brightness, so only the dominant hue of
// each area is compared.
TEST(DecodeCameraRaw, DevelopsTheAreasInTheirHues) {
  const std::vector<BYTE> bytes = ReadFixture("raw_picture.dng");
  EXPECT_EQ(platform::DetectImageFormat(bytes.data(), bytes.size()), ImageFormat::Raw);
  platform::Image image;
  ASSERT_TRUE(image.Decode(bytes.data(), bytes.size()));
  EXPECT_EQ(image.Format(), ImageFormat::Raw);
  const platform::Picture p = image.TakePicture();
  ASSERT_EQ(p.width, 64);
  ASSERT_EQ(p.height, 48);
  auto px = [&](int x, int y) {
    const BYTE* q =
        p.pixels.data() + static_cast<std::size_t>(platform::Picture::Stride(64)) * y + 3 * x;
    return std::array<int, 3>{q[2], q[1], q[0]}; // r, g, b
  };
  const auto red = px(10, 12), green = px(50, 10), blue = px(10, 40);
  EXPECT_GT(red[0], red[1] + 60);
  EXPECT_GT(red[0], red[2] + 60);
  EXPECT_GT(green[1], green[0] + 60);
  EXPECT_GT(green[1], green[2] + 60);
  EXPECT_GT(blue[2], blue[0] + 60);
  EXPECT_GT(blue[2], blue[1] + 60);
}

// Enhanced metafiles are recognised but not drawn: the decode fails like any other picture the
// kit cannot show.
TEST(DecodeEnhancedMetafile, IsRecognisedAndRefused) {
  const std::vector<BYTE> bytes = ReadFixture("emf_square.emf");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(platform::DetectImageFormat(bytes.data(), bytes.size()), ImageFormat::Emf);
  platform::Image image;
  EXPECT_FALSE(image.Decode(bytes.data(), bytes.size()));
  EXPECT_FALSE(image.IsValid());
}

} // namespace
