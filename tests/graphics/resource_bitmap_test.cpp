/*
 * Checks how bitmaps are read from module resources, files and memory, and how they are split,
 * recoloured, greyed and saved. For the resource tests a DibSpec describes a picture, Pack turns
 * it into the bytes of a packed DIB, and MakeModule stores those under numeric ids in a scratch
 * module file that the loaders then read through module_. Results are compared pixel by pixel as
 * bytes in blue, green, red and, at 32 bpp, alpha order, with row 0 at the top. System colours are
 * shared state that some tests change, so the fixture resets them after each test.
 */
#include "graphics/resource_bitmap.h"

#include "graphics/dib.h"
#include "graphics/hls.h"
#include "graphics/lx_dib.h"
#include "platform/base/fs_path.h"
#include "platform/base/module_resources.h"
#include "platform/base/program_runner.h"
#include "platform/gdi/sys_colors.h"

#include "raster_fixture.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using platform::ModuleResources;
using platform::ResourceId;
using raster_test::Px;
using raster_test::SetPx;
using Bytes = std::vector<BYTE>;

namespace {

// A packed DIB as a module or a file stores it.
struct DibSpec {
  // Also decides where Pack puts the masks: after a 40-byte header, inside a longer one.
  DWORD headerSize = 40;
  LONG width = 1;
  LONG height = 1; // positive: rows stored bottom-up
  WORD planes = 1;
  WORD bpp = 24;
  DWORD compression = 0;
  DWORD clrUsed = 0;
  std::vector<DWORD> masks; // red, green, blue (, alpha)
  // Pack writes the entries that are here, whatever clrUsed says, so a test can make the two
  // disagree.
  std::vector<RGBQUAD> table;
  Bytes pixels; // rows as stored, padded
};

// Writes v with its low byte first, as DIB headers store it. There is no bounds check: the caller
// must have at + 4 bytes within out.
void Put32(Bytes& out, std::size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(v >> (8 * i));
}

Bytes Pack(const DibSpec& s) {
  // The buffer starts with at least 40 bytes so that the fixed field offsets below can be written
  // even for a 12-byte header; the surplus is cut off again further down.
  Bytes out(std::max<DWORD>(s.headerSize, 40), 0);
  Put32(out, 0, s.headerSize);
  Put32(out, 4, static_cast<DWORD>(s.width));
  Put32(out, 8, static_cast<DWORD>(s.height));
  // Only the low byte of planes and bpp is stored, which is enough for values below 256.
  out[12] = static_cast<BYTE>(s.planes);
  out[14] = static_cast<BYTE>(s.bpp);
  Put32(out, 16, s.compression);
  Put32(out, 32, s.clrUsed);
  if (!s.masks.empty()) {
    // A 40-byte header has no room for masks, so three of them follow it as 12 extra bytes. Longer
    // headers hold them at the same offset 40, inside the header.
    if (s.headerSize == 40) out.resize(40 + 12);
    // The size test drops what does not fit: with a 40-byte header the buffer ends at 52, so a
    // fourth mask, which would need bytes 52 to 55, is skipped.
    for (std::size_t i = 0; i < s.masks.size() && 40 + 4 * i + 4 <= out.size(); ++i)
      Put32(out, 40 + 4 * i, s.masks[i]);
  }
  if (s.headerSize < 40) out.resize(s.headerSize);
  for (const RGBQUAD& q : s.table) out.insert(out.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  out.insert(out.end(), s.pixels.begin(), s.pixels.end());
  return out;
}

// An 8-bpp 3 x 2 picture stored bottom-up: bottom row red, light grey, green; top row the other
// way round.
DibSpec EightBit() {
  DibSpec s;
  s.width = 3;
  s.height = 2;
  s.bpp = 8;
  s.clrUsed = 3;
  s.table = {{0, 0, 255, 0}, {192, 192, 192, 0}, {0, 255, 0, 0}};
  // Table indexes, three to a row plus one byte of padding to reach a multiple of four.
  s.pixels = {0, 1, 2, 0, 2, 1, 0, 0};
  return s;
}

// A scratch directory that lives as long as the object; the random number in its name keeps
// parallel runs apart.
class TempFolder {
public:
  TempFolder() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("vantorel-resbmp-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

private:
  fs::path path_;
};

void WriteFile(const fs::path& path, const Bytes& bytes) {
  // The stream closes when the function returns, so a reader opened afterwards finds the bytes
  // flushed.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::u16string Wide(const fs::path& path) {
  return platform::FromFsPath(path);
}

// Gives each test its own scratch folder and module file, and undoes the system colours a test has
// set.
class ResourceBitmapTest : public raster_test::NoLeakTest {
protected:
  // A module file whose own resource table holds the given bitmaps.
  void MakeModule(const std::vector<std::pair<WORD, Bytes>>& bitmaps) {
    path_ = folder_ / "module.plm";
    // The file must exist with some content before the resource update begins on it; four
    // arbitrary bytes serve as that content.
    WriteFile(path_, Bytes{'c', 'o', 'd', 'e'});
    platform::ResourceUpdate update;
    // A failed assertion here leaves only MakeModule, not the test that called it.
    ASSERT_TRUE(update.Begin(path_, false));
    for (const auto& [id, data] : bitmaps)
      ASSERT_TRUE(update.Update(platform::RT_BITMAP, id, platform::kResourceLanguageEnUs,
                                data.data(), data.size()));
    ASSERT_TRUE(update.End(false));
    // Opened only after End, so that module_ sees the finished resource table.
    ASSERT_TRUE(module_.Open(path_));
  }
  void TearDown() override {
    TestPlatform().ResetSysColors();
    // The module is closed before the base class does its own teardown.
    module_.Close();
    raster_test::NoLeakTest::TearDown();
  }

  // Declared before module_, hence destroyed after it: the directory goes only once the module
  // object is gone.
  TempFolder folder_;
  fs::path path_;
  ModuleResources module_;
};

TEST_F(ResourceBitmapTest, EightBitResourceAt24BitsTopDown) {
  MakeModule({{402, Pack(EightBit())}});
  CLxDib bitmap(LxLoadBitmapResource(&module_, 402, 24, 0));
  ASSERT_FALSE(bitmap.IsNull());
  EXPECT_EQ(bitmap.GetBitsPerPixel(), 24);
  const Bytes red{0, 0, 255}, grey{192, 192, 192}, green{0, 255, 0};
  // The stored rows are flipped: indexes 2, 1, 0 come second in the data but form row 0, giving
  // green, grey, red.
  EXPECT_EQ(Px(bitmap, 0, 0), green);
  EXPECT_EQ(Px(bitmap, 1, 0), grey);
  EXPECT_EQ(Px(bitmap, 2, 0), red);
  EXPECT_EQ(Px(bitmap, 0, 1), red);
  EXPECT_EQ(Px(bitmap, 2, 1), green);
  // Depth 0 keeps 8 bpp with the resource's table.
  CLxDib own(LxLoadBitmapResource(&module_, 402, 0, 0));
  EXPECT_EQ(own.GetBitsPerPixel(), 8);
  // One byte per pixel here: index 0, the red entry, at the left of the bottom row.
  EXPECT_EQ(Px(own, 0, 1), Bytes{0});
  RGBQUAD entry;
  ASSERT_EQ(platform::GetBitmapColorTable(own, 1, 1, &entry), 1u);
  EXPECT_EQ(entry, (RGBQUAD{192, 192, 192, 0}));
  // And 32 bpp gives alpha 0, as a blit from a depth without alpha does.
  CLxDib deep(LxLoadBitmapResource(&module_, 402, 32, 0));
  EXPECT_EQ(Px(deep, 0, 0), (Bytes{0, 255, 0, 0}));
}

TEST_F(ResourceBitmapTest, RemapReplacesTableColours) {
  DibSpec twentyFour;
  twentyFour.pixels = {192, 192, 192, 0};
  MakeModule({{402, Pack(EightBit())}, {403, Pack(twentyFour)}});
  TestPlatform().SetSysColor(platform::COLOR_BTNFACE, RGB(10, 20, 30));
  CLxDib face(LxLoadBitmapResource(&module_, 402, 24, 1));
  // RGB(10, 20, 30) appears as 30, 20, 10 because pixels hold blue first.
  EXPECT_EQ(Px(face, 1, 0), (Bytes{30, 20, 10})); // the light grey entry: the button face
  EXPECT_EQ(Px(face, 2, 0), (Bytes{0, 0, 255}));  // red is not in the table
  CLxDib plain(LxLoadBitmapResource(&module_, 403, 24, 1));
  EXPECT_EQ(Px(plain, 0, 0), (Bytes{192, 192, 192})); // no colour table, nothing to remap
  // Mode 2: greys take the highlight's hue and saturation with their own lightness.
  TestPlatform().SetSysColor(platform::COLOR_BTNHIGHLIGHT, RGB(255, 128, 128));
  WORD h, l, s;
  LxRgbToHls(RGB(255, 128, 128), &h, &l, &s);
  // The lightness scale runs to 65535, and 257 stretches a byte onto it: 255 * 257 = 65535, so
  // grey 192 becomes 49344.
  const COLORREF tinted = LxHlsToRgb(h, 192 * 257, s);
  CLxDib tint(LxLoadBitmapResource(&module_, 402, 24, 2));
  EXPECT_EQ(Px(tint, 1, 0), (Bytes{GetBValue(tinted), GetGValue(tinted), GetRValue(tinted)}));
  // Without this the check above could pass on an unchanged grey, should the tint happen to equal
  // it.
  EXPECT_NE(tinted, RGB(192, 192, 192));
  EXPECT_EQ(Px(tint, 2, 0), (Bytes{0, 0, 255}));
}

TEST_F(ResourceBitmapTest, MissingResourcesGiveNull) {
  MakeModule({{402, Pack(EightBit())}});
  // Null is the answer for an unknown id, an unknown name, a null module and a module that was not
  // opened; the split loaders answer alike.
  EXPECT_EQ(LxLoadBitmapResource(&module_, 403, 24, 0), nullptr);
  EXPECT_EQ(LxLoadBitmapResource(&module_, u"NAMED", 24, 0), nullptr);
  EXPECT_EQ(LxLoadBitmapResource(nullptr, 402, 24, 0), nullptr);
  EXPECT_EQ(LxLoadBitmapSplitH(nullptr, 402, 0), nullptr);
  EXPECT_EQ(LxLoadBitmapSplitV(&module_, 404, 0), nullptr);
  ModuleResources closed;
  EXPECT_EQ(LxLoadBitmapResource(&closed, 402, 24, 0), nullptr);
  // The player's own module carries none of the bitmaps the objects and the window ask for.
  ModuleResources self;
  ASSERT_TRUE(self.Open(platform::GetRunningModulePath()));
  for (WORD id : {402, 403, 404, 405, 420, 475})
    EXPECT_EQ(LxLoadBitmapResource(&self, id, 24, 0), nullptr) << id;
}

TEST_F(ResourceBitmapTest, HeadersAreCheckedAgainstTheResourceSize) {
  // Each case changes one field of a picture that loads correctly, so a null result can be put
  // down to that field.
  auto with = [](auto change) {
    DibSpec s = EightBit();
    change(s);
    return Pack(s);
  };
  Bytes cut = Pack(EightBit());
  cut.pop_back();
  Bytes noTable = Pack(EightBit());
  // Leaves two of the three table entries and no pixels.
  noTable.resize(40 + 8);
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"core header", with([](DibSpec& s) { s.headerSize = 12; })},
      {"header 64", with([](DibSpec& s) { s.headerSize = 64; })},
      {"width 0", with([](DibSpec& s) { s.width = 0; })},
      {"height 0", with([](DibSpec& s) { s.height = 0; })},
      {"two planes", with([](DibSpec& s) { s.planes = 2; })},
      {"3 bpp", with([](DibSpec& s) { s.bpp = 3; })},
      {"run-length", with([](DibSpec& s) { s.compression = 1; })},
      {"bit fields at 8 bpp", with([](DibSpec& s) { s.compression = 3; })},
      {"more colours than bytes", with([](DibSpec& s) { s.clrUsed = 300; })},
      {"huge colour count", with([](DibSpec& s) { s.clrUsed = 0x40000000; })},
      {"wider than its pixels", with([](DibSpec& s) { s.width = 5; })},
      {"short by one byte", cut},
      {"table cut", noTable},
      {"empty", Bytes{}},
  };
  std::vector<std::pair<WORD, Bytes>> bitmaps;
  // Cases are numbered from 500 by position. The empty one gets no resource, so its id, 513, is
  // looked up and not found. The count cases matter for overflow: 0x40000000 entries of 4 bytes
  // come to 2^32, which is 0 in 32-bit arithmetic. Width 5 needs 8 bytes a row, 16 in all, where
  // only 8 are stored.
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (!cases[i].second.empty()) bitmaps.push_back({static_cast<WORD>(500 + i), cases[i].second});
  MakeModule(bitmaps);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(LxLoadBitmapResource(&module_, static_cast<WORD>(500 + i), 24, 0), nullptr)
        << cases[i].first;
  // Bit fields with an empty or a broken mask.
  DibSpec fields;
  fields.bpp = 32;
  fields.compression = 3;
  fields.pixels = {0, 0, 0, 0};
  // The green mask is empty.
  fields.masks = {0xFF0000, 0, 0xFF};
  DibSpec holes = fields;
  // The red mask has a gap between bit 0 and bits 16 to 23.
  holes.masks = {0xFF0001, 0xFF00, 0xFF};
  DibSpec good = fields;
  good.masks = {0xFF0000, 0xFF00, 0xFF};
  // The same picture with proper masks is accepted, which ties the two refusals below to the masks
  // alone. Each Pack call makes its own temporary, and both last until the call has finished.
  CLxDib accepted(LxDibFromPackedDib(Pack(good).data(), Pack(good).size(), 24));
  EXPECT_FALSE(accepted.IsNull());
  EXPECT_EQ(LxDibFromPackedDib(Pack(fields).data(), Pack(fields).size(), 24), nullptr);
  EXPECT_EQ(LxDibFromPackedDib(Pack(holes).data(), Pack(holes).size(), 24), nullptr);
}

TEST_F(ResourceBitmapTest, PixelsStartAfterHeaderMasksAndTable) {
  DibSpec v4 = EightBit();
  v4.headerSize = 108;
  DibSpec v5 = EightBit();
  v5.headerSize = 124;
  v5.height = -2; // top-down: rows as stored
  DibSpec rgb565;
  rgb565.width = 4;
  rgb565.bpp = 16;
  rgb565.compression = 3;
  rgb565.masks = {0xF800, 0x07E0, 0x001F};
  // The last pixel is 0x8410: red 16, green 32, blue 16 in 5, 6 and 5 bits.
  rgb565.pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84};
  DibSpec argb;
  argb.headerSize = 124;
  argb.bpp = 32;
  argb.compression = 3;
  argb.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}; // red in the low byte
  // By these masks red is 10, green 20, blue 30 and alpha 40, so the loaded pixel must have its
  // first and third bytes swapped.
  argb.pixels = {10, 20, 30, 40};
  MakeModule({{1, Pack(v4)}, {2, Pack(v5)}, {3, Pack(rgb565)}, {4, Pack(argb)}});
  CLxDib a(LxLoadBitmapResource(&module_, 1, 24, 0));
  ASSERT_FALSE(a.IsNull());
  // Green at the top left shows that the 108 header bytes were skipped before the table and that
  // the rows were flipped.
  EXPECT_EQ(Px(a, 0, 0), (Bytes{0, 255, 0}));
  EXPECT_EQ(Px(a, 1, 0), (Bytes{192, 192, 192}));
  CLxDib b(LxLoadBitmapResource(&module_, 2, 24, 0));
  ASSERT_FALSE(b.IsNull());
  EXPECT_EQ(Px(b, 0, 0), (Bytes{0, 0, 255}));
  EXPECT_EQ(Px(b, 0, 1), (Bytes{0, 255, 0}));
  CLxDib c(LxLoadBitmapResource(&module_, 3, 24, 0));
  ASSERT_FALSE(c.IsNull());
  EXPECT_EQ(Px(c, 0, 0), (Bytes{0, 0, 255}));
  EXPECT_EQ(Px(c, 1, 0), (Bytes{0, 255, 0}));
  EXPECT_EQ(Px(c, 2, 0), (Bytes{255, 0, 0}));
  // 16 of 31 widens to 132 and 32 of 63 to 130.
  EXPECT_EQ(Px(c, 3, 0), (Bytes{132, 130, 132}));
  CLxDib d(LxLoadBitmapResource(&module_, 4, 0, 0));
  ASSERT_FALSE(d.IsNull());
  EXPECT_EQ(Px(d, 0, 0), (Bytes{30, 20, 10, 40}));
}

TEST_F(ResourceBitmapTest, PictureAndMaskStrips) {
  // 5 x 1: two colour pixels, two mask pixels (white, pure red), one column left over.
  DibSpec strip;
  strip.width = 5;
  // Five pixels take 15 bytes, and one more pads the row to 16.
  strip.pixels = {1, 2, 3, 4, 5, 6, 255, 255, 255, 0, 0, 255, 9, 9, 9, 0};
  DibSpec tall; // 1 x 5 stored bottom-up: rows (top to bottom) c0, c1, m0, m1, spare
  tall.height = 5;
  tall.pixels = {7, 7, 7, 0, 50, 0, 0, 0, 200, 0, 0, 0, 4, 5, 6, 0, 1, 2, 3, 0};
  MakeModule({{10, Pack(strip)}, {11, Pack(tall)}});
  CLxDib h(LxLoadBitmapSplitH(&module_, 10, 0));
  ASSERT_FALSE(h.IsNull());
  // 5 / 2 = 2, so the mask begins at column 2 and column 4 is ignored.
  EXPECT_EQ(LxGetBitmapSize(h).cx, 2);
  EXPECT_EQ(Px(h, 0, 0), (Bytes{1, 2, 3, 255})); // alpha: the luma of white
  EXPECT_EQ(Px(h, 1, 0), (Bytes{4, 5, 6, 76}));  // and of pure red
  CLxDib v(LxLoadBitmapSplitV(&module_, 11, 0));
  ASSERT_FALSE(v.IsNull());
  EXPECT_EQ(LxGetBitmapSize(v).cy, 2);
  // The mask pixels are pure blue, which tells the two rules apart: the luma of blue 200 would be
  // only about 23.
  EXPECT_EQ(Px(v, 0, 0), (Bytes{1, 2, 3, 200})); // alpha: the blue byte of the bottom half
  EXPECT_EQ(Px(v, 0, 1), (Bytes{4, 5, 6, 50}));
  CLxDib pair(LxLoadBitmapPair(&module_, 10, 10, 0));
  // The same strip serves as picture and mask without being split, so the white column 2 gets
  // alpha 255.
  EXPECT_EQ(Px(pair, 2, 0), (Bytes{255, 255, 255, 255}));
  // Button faces: the split picture composed onto the button face colour.
  TestPlatform().SetSysColor(platform::COLOR_BTNFACE, RGB(0, 0, 0));
  CLxDib face(LxLoadButtonFaceBitmap(&module_, 10, false));
  EXPECT_EQ(Px(face, 0, 0), (Bytes{1, 2, 3}));
  // 6 * 76 / 255 is 1.79 and still gives 1, so the blend rounds down.
  EXPECT_EQ(Px(face, 1, 0), (Bytes{1, 1, 1})); // 4, 5, 6 at alpha 76 over black
  CLxDib greyFace(LxLoadButtonFaceBitmap(&module_, 10, true));
  // The luma of red 3, green 2, blue 1 is about 2.2.
  EXPECT_EQ(Px(greyFace, 0, 0), (Bytes{2, 2, 2}));
  // Too narrow or too low to split.
  CLxDib one(LxCreateDib24(nullptr, 1, 1));
  // Half of one row is no row at all.
  EXPECT_EQ(LxSplitBitmapV(one), nullptr);
}

TEST_F(ResourceBitmapTest, BitmapFiles) {
  CLxDib picture(LxCreateDib24(nullptr, 3, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 3; ++x)
      SetPx(picture, x, y, {static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>(x + y)});
  const std::u16string path = Wide(folder_ / "picture.bmp");
  ASSERT_EQ(LxSaveBitmapFile(picture, path), 1);
  // 14 bytes of file header and 40 of info header, then six rows of 9 bytes padded to 12.
  EXPECT_EQ(fs::file_size(folder_ / "picture.bmp"), 54u + 12u * 6u);
  CLxDib loaded(LxLoadBitmapFile(path, 0, 0));
  ASSERT_FALSE(loaded.IsNull());
  EXPECT_TRUE(raster_test::LxDibViewCopy(picture).Same(loaded));
  CLxDib second, third;
  HBITMAP s = nullptr, t = nullptr;
  // Six rows make thirds of two: the second starts at source row 2 and the third at row 4, which
  // is why pixel (2, 1) of the third is source pixel (2, 5).
  CLxDib top(LxLoadBitmapFileThirds(path, &s, &t, 0));
  second.Attach(s);
  third.Attach(t);
  ASSERT_FALSE(third.IsNull());
  EXPECT_EQ(LxGetBitmapSize(top).cy, 2);
  EXPECT_EQ(Px(second, 1, 0), (Bytes{1, 2, 3}));
  EXPECT_EQ(Px(third, 2, 1), (Bytes{2, 5, 7}));
  CLxDib masked(LxLoadBitmapFilesWithMask(path, path, 0));
  // The alpha of 2 is the mask's blue byte; its luma would be about 5.
  EXPECT_EQ(Px(masked, 2, 5), (Bytes{2, 5, 7, 2}));
  // A file that does not start with "BM", one cut short and one that is missing.
  std::ifstream in(folder_ / "picture.bmp", std::ios::binary);
  // The extra parentheses keep this from being read as a function declaration.
  Bytes bytes((std::istreambuf_iterator<char>(in)), {});
  Bytes wrong = bytes;
  wrong[0] = 'X';
  WriteFile(folder_ / "wrong.bmp", wrong);
  // The lost byte is only row padding, yet the file is refused.
  Bytes cut(bytes.begin(), bytes.end() - 1);
  WriteFile(folder_ / "cut.bmp", cut);
  EXPECT_EQ(LxLoadBitmapFile(Wide(folder_ / "wrong.bmp"), 0, 24), nullptr);
  EXPECT_EQ(LxLoadBitmapFile(Wide(folder_ / "cut.bmp"), 0, 24), nullptr);
  EXPECT_EQ(LxLoadBitmapFile(Wide(folder_ / "missing.bmp"), 0, 24), nullptr);
  CLxDib eight(LxCreateDib8Gray(nullptr, 2, 2, nullptr));
  EXPECT_EQ(LxSaveBitmapFile(eight, Wide(folder_ / "eight.bmp")), 0);
  // A packed DIB in memory: 24 or 32 bpp only.
  const Bytes packed(bytes.begin() + 14, bytes.end());
  CLxDib fromMemory(LxDibFromPackedDib(packed.data(), packed.size(), 32));
  EXPECT_EQ(Px(fromMemory, 2, 5), (Bytes{2, 5, 7, 0}));
  const Bytes eightBit = Pack(EightBit());
  // The same bytes do load as a module resource; the limit belongs to this entry point.
  EXPECT_EQ(LxDibFromPackedDib(eightBit.data(), eightBit.size(), 24), nullptr);
}

TEST_F(ResourceBitmapTest, GreyCopiesAndBottomUpRectangles) {
  CLxDib picture(LxCreateDib32(nullptr, 3, 1, 0));
  SetPx(picture, 0, 0, {0, 0, 255, 77});  // red: grey 76
  SetPx(picture, 1, 0, {10, 20, 30, 88}); // the key
  SetPx(picture, 2, 0, {255, 255, 255, 99});
  // The key RGB(30, 20, 10) matches the middle pixel, which is copied as it is. Alpha is carried
  // over for the greyed pixels too.
  CLxDib grey(LxGreyBitmap(picture, 0, RGB(30, 20, 10)));
  EXPECT_EQ(Px(grey, 0, 0), (Bytes{76, 76, 76, 77}));
  EXPECT_EQ(Px(grey, 1, 0), (Bytes{10, 20, 30, 88}));
  CLxDib lighter(LxGreyBitmap(picture, 50, kLxNoKey));
  EXPECT_EQ(Px(lighter, 0, 0), (Bytes{165, 165, 165, 77})); // 76 + 50 * 179 / 100
  CLxDib darker(LxGreyBitmap(picture, -50, kLxNoKey));
  EXPECT_EQ(Px(darker, 0, 0), (Bytes{38, 38, 38, 77}));
  // Half of 255 comes out as 128, not 127.
  EXPECT_EQ(Px(darker, 2, 0), (Bytes{128, 128, 128, 99}));
  CLxDib eight(LxCreateDib8Gray(nullptr, 2, 2, nullptr));
  EXPECT_EQ(LxGreyBitmap(eight, 0, kLxNoKey), nullptr);

  CLxDib tall(LxCreateDib24(nullptr, 4, 10));
  RECT r;
  // The arguments count rows from the bottom of a picture 10 high: top = 10 - 7 = 3 and bottom =
  // 10 - 2 = 8.
  LxRectFromBottomUp(&r, tall, 1, 2, 3, 7);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 3);
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(r.bottom, 8);
}

} // namespace
