// Truncated, corrupted and oversized files of every format: each is refused without a crash or a
// read out of bounds (run under AddressSanitizer in CI) and without allocating what a header
// claims.

#include "imaging_test_util.h"

#include "platform/imaging/imaging.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::ImageFormat;
using namespace imaging_test;

// Every picture file of the fixtures (the references included).
std::vector<std::string> PictureFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FixturePath(""))) {
    const std::string ext = entry.path().extension().string();
    // Everything else in the folder counts as a picture, so a helper file with another extension
    // would fail the tests below.
    if (ext == ".md" || ext == ".sh" || ext == ".py") continue;
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting makes the runs repeatable, including which random
  // damage falls on which file.
  std::sort(names.begin(), names.end());
  return names;
}

bool Decodes(const std::vector<BYTE>& bytes, ImageFormat format = ImageFormat::Unknown) {
  platform::Image image;
  const bool ok = image.Decode(bytes.data(), bytes.size(), format);
  // Checked on every call, so even callers that ignore the result test that it agrees with the
  // image's state.
  EXPECT_EQ(ok, image.IsValid());
  return ok;
}

TEST(DamagedPictures, EveryFixtureIsWholeToBeginWith) {
  const auto files = PictureFiles();
  // Without a minimum, an emptied folder would let the loops over the files pass with nothing
  // tested.
  EXPECT_GE(files.size(), 55u);
  for (const std::string& name : files) {
    // Enhanced metafiles are recognised but not drawn, so a whole one fails to decode too.
    if (name == "emf_square.emf") continue;
    EXPECT_TRUE(Decodes(ReadFixture(name))) << name;
  }
}

TEST(DamagedPictures, TruncatedFilesAreRefused) {
  for (const std::string& name : PictureFiles()) {
    const std::vector<BYTE> whole = ReadFixture(name);
    // Taken from the whole file, so that a part too short to be recognised still reaches its
    // decoder.
    const ImageFormat format = platform::DetectImageFormat(whole.data(), whole.size());
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{17},
                            whole.size() / 3, whole.size() / 2}) {
      // Small files skip the fixed cuts that would remove nothing or run past their end.
      if (cut >= whole.size()) continue;
      const std::vector<BYTE> part(whole.begin(), whole.begin() + static_cast<long>(cut));
      EXPECT_FALSE(Decodes(part)) << name << " cut at " << cut;
      EXPECT_FALSE(Decodes(part, format)) << name << " cut at " << cut;
    }
    // Losing only the last bytes may leave the picture whole; it must not crash either way.
    for (std::size_t lost = 1; lost <= 8 && lost < whole.size(); ++lost) {
      const std::vector<BYTE> part(whole.begin(), whole.end() - static_cast<long>(lost));
      Decodes(part, format);
    }
  }
}

TEST(DamagedPictures, CorruptedBytesNeverCrash) {
  // A fixed seed repeats the same damage on every run; the unsigned arithmetic simply wraps.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (const std::string& name : PictureFiles()) {
    const std::vector<BYTE> whole = ReadFixture(name);
    const ImageFormat format = platform::DetectImageFormat(whole.data(), whole.size());
    for (int round = 0; round < 60; ++round) {
      std::vector<BYTE> bytes = whole;
      const int changes = 1 + static_cast<int>(next() % 4);
      // The XOR value lies between 1 and 255, never 0, so each step really changes its byte. The
      // position drops the low 8 bits of the number, which vary least in this kind of generator.
      for (int i = 0; i < changes; ++i)
        bytes[(next() >> 8) % bytes.size()] ^= static_cast<BYTE>(1 + (next() >> 24) % 255);
      // Naming the format takes the damage to that decoder even if the signature was hit; the
      // second call goes through detection.
      Decodes(bytes, format);
      Decodes(bytes);
    }
  }
}

// ---- headers that claim huge pictures ----

void PutLe16(std::vector<BYTE>& b, std::size_t at, unsigned v) {
  // Low byte first: 9000 is 0x2328 and is stored as 28 23.
  b[at] = static_cast<BYTE>(v), b[at + 1] = static_cast<BYTE>(v >> 8);
}
void PutLe32(std::vector<BYTE>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}
void PutBe16(std::vector<BYTE>& b, std::size_t at, unsigned v) {
  b[at] = static_cast<BYTE>(v >> 8), b[at + 1] = static_cast<BYTE>(v);
}
void PutBe32(std::vector<BYTE>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (24 - 8 * i));
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table.
std::uint32_t Crc32(const BYTE* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

// Within the size limits, but far more pixels than the file's bytes can hold.
constexpr unsigned kWide = 9000, kHigh = 9000;

TEST(OversizedHeaders, AreRefusedBeforeDecoding) {
  struct Patch {
    const char* file;
    void (*apply)(std::vector<BYTE>&);
  };
  const Patch patches[] = {
      {"bmp_24.bmp", [](std::vector<BYTE>& b) { PutLe32(b, 18, kWide), PutLe32(b, 22, kHigh); }},
      {"bmp_rle8.bmp", [](std::vector<BYTE>& b) { PutLe32(b, 18, kWide), PutLe32(b, 22, kHigh); }},
      {"tga_plain.tga", [](std::vector<BYTE>& b) { PutLe16(b, 12, kWide), PutLe16(b, 14, kHigh); }},
      {"tga_rle.tga", [](std::vector<BYTE>& b) { PutLe16(b, 12, kWide), PutLe16(b, 14, kHigh); }},
      {"pcx_24.pcx",
       [](std::vector<BYTE>& b) {
         PutLe16(b, 8, kWide), PutLe16(b, 10, kHigh), PutLe16(b, 66, kWide);
       }},
      {"ska_picture.ska", [](std::vector<BYTE>& b) { PutLe16(b, 0, kWide), PutLe16(b, 2, kHigh); }},
      {"gif_picture.gif",
       [](std::vector<BYTE>& b) {
         PutLe16(b, 6, kWide), PutLe16(b, 8, kHigh);
         // Starts after the 13 bytes of header and screen descriptor; the bound keeps the writes,
         // which reach i + 8, inside the file.
         for (std::size_t i = 13; i + 9 < b.size(); ++i)
           if (b[i] == 0x2C) { // image descriptor
             PutLe16(b, i + 5, kWide), PutLe16(b, i + 7, kHigh);
             break;
           }
       }},
      {"picture.png",
       [](std::vector<BYTE>& b) {
         PutBe32(b, 16, kWide), PutBe32(b, 20, kHigh);
         // The checksum covers the 4 type bytes and 13 data bytes of IHDR, so it must be redone
         // after the sizes change. Otherwise the file could be refused for a bad checksum instead
         // of its size.
         PutBe32(b, 29, Crc32(b.data() + 12, 17));
       }},
      {"jpeg_baseline.jpg",
       [](std::vector<BYTE>& b) {
         // Looks for a baseline (C0) or progressive (C2) frame header, where the height comes
         // before the width.
         for (std::size_t i = 2; i + 8 < b.size(); ++i)
           if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
             PutBe16(b, i + 5, kHigh), PutBe16(b, i + 7, kWide);
             break;
           }
       }},
  };
  for (const Patch& p : patches) {
    std::vector<BYTE> bytes = ReadFixture(p.file);
    // The untouched file must decode first, so that the refusal below can only come from the
    // patch.
    ASSERT_TRUE(Decodes(bytes)) << p.file;
    p.apply(bytes);
    EXPECT_FALSE(Decodes(bytes)) << p.file;
  }

  // WBMP: the sizes are multi-byte numbers; a header claiming 9000 x 9000 with 24 bytes of rows.
  std::vector<BYTE> wbmp = {0,           0, 0x80 | (kWide >> 7), kWide & 0x7F, 0x80 | (kHigh >> 7),
                            kHigh & 0x7F};
  // 9000 is 70 * 128 + 40, so each side is written as C6 28. One row needs 1125 bytes, so 24 bytes
  // do not fill even the first.
  wbmp.resize(wbmp.size() + 24, 0xFF);
  EXPECT_FALSE(Decodes(wbmp, ImageFormat::Wbmp));
}

// Headers that fuzzing found: a PCX whose depth and plane count once passed as another kind,
// and a metafile whose largest record claims gigabytes.
TEST(OversizedHeaders, FieldsFoundByFuzzing) {
  std::vector<BYTE> pcx = ReadFixture("pcx_8.pcx");
  pcx[3] = 0;   // bits per pixel
  pcx[65] = 41; // planes
  EXPECT_FALSE(Decodes(pcx));
  EXPECT_FALSE(Decodes(pcx, ImageFormat::Pcx));

  std::vector<BYTE> wmf = ReadFixture("wmf_picture.wmf");
  // Skips the 22-byte placeable header to the largest-record field, which counts 16-bit words: the
  // value claims almost 4 GiB. The placeable checksum does not cover this field and stays valid.
  PutLe32(wmf, 22 + 12, 0x7FFFFFFF);
  EXPECT_FALSE(Decodes(wmf));
}

TEST(OversizedHeaders, SidesBeyondTheLimitAreRefused) {
  std::vector<BYTE> bytes = ReadFixture("bmp_24.bmp");
  PutLe32(bytes, 18, platform::kMaxImageSide + 1);
  // One row keeps the pixel total small, so only the width is over the limit.
  PutLe32(bytes, 22, 1);
  EXPECT_FALSE(Decodes(bytes));
  std::vector<BYTE> png = ReadFixture("picture.png");
  PutBe32(png, 16, platform::kMaxImageSide + 1), PutBe32(png, 20, 1);
  // Renews the IHDR checksum, so that the width is what gets judged.
  PutBe32(png, 29, Crc32(png.data() + 12, 17));
  EXPECT_FALSE(Decodes(png));
}

} // namespace
