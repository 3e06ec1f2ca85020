// The bounds of the decoders that once let a small file cost far more than it holds: the PCX
// depths and planes, the metafile renderer's picture size and drawing work, and the inputs kept
// from the fuzz targets, each refused by its answer (never by a time).

#include "platform/imaging/imaging.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::ImageFormat;

std::vector<BYTE> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The kept inputs of one fuzz target whose names begin with prefix.
std::vector<std::filesystem::path> Findings(const std::string& target, const std::string& prefix) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder =
      std::filesystem::path(VANTOREL_TEST_DATA) / "fuzz-findings" / target;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool Decodes(const std::vector<BYTE>& bytes, ImageFormat format) {
  platform::Picture picture;
  return platform::DecodePicture(bytes.data(), bytes.size(), format, &picture);
}

void Put16(std::vector<BYTE>& out, int v) {
  out.push_back(static_cast<BYTE>(v & 0xFF));
  out.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}
void Put32(std::vector<BYTE>& out, std::uint32_t v) {
  Put16(out, static_cast<int>(v & 0xFFFF));
  Put16(out, static_cast<int>(v >> 16));
}

// A PCX picture of 4 x 2 pixels with the given depth and planes, rows of 4 bytes per plane, all
// bytes 1, and a 256-colour palette at the end.
std::vector<BYTE> Pcx(int bitsPerPixel, int planes) {
  std::vector<BYTE> out(128, 0);
  out[0] = 0x0A, out[1] = 5, out[2] = 1, out[3] = static_cast<BYTE>(bitsPerPixel);
  out[8] = 3, out[10] = 1; // xmax, ymax
  out[65] = static_cast<BYTE>(planes);
  out[66] = 4; // bytes per plane row
  out.insert(out.end(), static_cast<std::size_t>(4 * planes * 2), BYTE{1});
  out.push_back(0x0C);
  out.insert(out.end(), 768, BYTE{0x40});
  return out;
}

TEST(PcxBounds, OnlyTheDefinedDepthsAndPlanesDecode) {
  struct Case {
    int bits, planes;
    bool decodes;
  };
  for (const Case& c : std::initializer_list<Case>{{1, 1, true},
                                                   {2, 1, true},
                                                   {4, 1, true},
                                                   {8, 1, true},
                                                   {1, 4, true},
                                                   {8, 3, true},
                                                   {8, 4, true},
                                                   {0, 101, false},
                                                   {0, 104, false},
                                                   {0, 1, false},
                                                   {2, 4, false},
                                                   {4, 4, false},
                                                   {8, 2, false},
                                                   {1, 3, false},
                                                   {16, 1, false},
                                                   {1, 255, false}}) {
    EXPECT_EQ(Decodes(Pcx(c.bits, c.planes), ImageFormat::Pcx), c.decodes)
        << c.bits << " bits, " << c.planes << " planes";
  }
}

// A placeable metafile of width x height pixels (at 96 per inch) whose records follow.
class Metafile {
public:
  Metafile(int width, int height) : width_(width), height_(height) {}

  Metafile& Record(int function, std::initializer_list<int> params) {
    Put32(records_, static_cast<std::uint32_t>(3 + params.size()));
    Put16(records_, function);
    for (int p : params) Put16(records_, p);
    maxWords_ = std::max<std::uint32_t>(maxWords_, static_cast<std::uint32_t>(3 + params.size()));
    return *this;
  }
  Metafile& Rectangle(int left, int top, int right, int bottom, int times = 1) {
    for (int i = 0; i < times; ++i) Record(0x041B, {bottom, right, top, left});
    return *this;
  }
  // A solid pen of that width, selected (object 0).
  Metafile& Pen(int width) { return Record(0x02FA, {0, width, 0, 0, 0}).Record(0x012D, {0}); }
  // A solid brush, selected (object 1).
  Metafile& Brush() { return Record(0x02FC, {0, 0x3456, 0x12, 0}).Record(0x012D, {1}); }

  std::vector<BYTE> Bytes() const {
    std::vector<BYTE> out;
    Put32(out, 0x9AC6CDD7);
    for (int v : {0, 0, 0, width_, height_, 96}) Put16(out, v);
    Put32(out, 0);
    int checksum = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) checksum ^= out[i] | (out[i + 1] << 8);
    Put16(out, checksum);
    std::vector<BYTE> body = records_;
    Put32(body, 3); // end of file
    Put16(body, 0);
    for (int v : {1, 9, 0x300}) Put16(out, v);
    Put32(out, static_cast<std::uint32_t>((18 + body.size()) / 2));
    Put16(out, 2);
    Put32(out, maxWords_);
    Put16(out, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

private:
  int width_, height_;
  std::vector<BYTE> records_;
  std::uint32_t maxWords_ = 3;
};

TEST(MetafileBounds, DrawingWorkAndPictureSizeAreBounded) {
  struct Case {
    const char* what;
    Metafile file;
    bool decodes;
  };
  const Case cases[] = {
      {"a framed rectangle", Metafile(100, 100).Pen(1).Brush().Rectangle(0, 0, 100, 100), true},
      {"a wide pen over a picture its size", Metafile(200, 200).Pen(8).Rectangle(0, 0, 200, 200),
       true},
      // The drawing spans 10 x 10 units mapped onto 1000 x 1000 pixels: a pen of 3 units is a
      // stamp of 300 x 300 pixels at every pixel of the outline.
      {"a pen magnified onto the picture", Metafile(1000, 1000).Pen(3).Rectangle(0, 0, 10, 10),
       false},
      {"a pen of one unit magnified less", Metafile(100, 100).Pen(1).Rectangle(0, 0, 10, 10), true},
      {"30 fills of the whole picture",
       Metafile(1000, 1000).Brush().Rectangle(0, 0, 1000, 1000, 30), true},
      {"200 fills of the whole picture",
       Metafile(1000, 1000).Brush().Rectangle(0, 0, 1000, 1000, 200), false},
      {"a picture of 5000 x 5000 pixels", Metafile(5000, 5000).Rectangle(0, 0, 10, 10), false},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> bytes = c.file.Bytes();
    EXPECT_EQ(platform::DetectImageFormat(bytes.data(), bytes.size()), ImageFormat::Wmf) << c.what;
    EXPECT_EQ(Decodes(bytes, ImageFormat::Unknown), c.decodes) << c.what;
  }
}

TEST(FuzzFindings, MetafilesOverTheBoundAreRefused) {
  std::vector<std::filesystem::path> files = Findings("platform_image_wmf", "");
  for (const auto& file : Findings("platform_image_detect", "timeout-")) files.push_back(file);
  ASSERT_EQ(files.size(), 6u);
  for (const auto& file : files) {
    const std::vector<BYTE> bytes = ReadFile(file);
    EXPECT_EQ(platform::DetectImageFormat(bytes.data(), bytes.size()), ImageFormat::Wmf) << file;
    EXPECT_FALSE(Decodes(bytes, ImageFormat::Unknown)) << file;
  }
}

TEST(FuzzFindings, DamagedPcxAndIconsAreRefused) {
  for (const auto& file : Findings("platform_image_simple", "pcx_")) {
    EXPECT_FALSE(Decodes(ReadFile(file), ImageFormat::Pcx)) << file;
    EXPECT_FALSE(Decodes(ReadFile(file), ImageFormat::Unknown)) << file;
  }
  for (const char* target : {"platform_image_bmp", "platform_image_detect"}) {
    for (const auto& file : Findings(target, "ico_")) {
      EXPECT_FALSE(Decodes(ReadFile(file), ImageFormat::Ico)) << file;
    }
  }
}

} // namespace
