// The picture cache: sharing between owners, kinds of use, release, reload of changed files and
// the identity of paths.

#include "graphics/image_manager.h"

#include "common/temp_folder.h"
#include "graphics/picture_alpha.h"
#include "platform/gdi/gdi_object.h"
#include "raster_fixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A cache client that turns the picture into a bitmap the way the background record does: with
// an alpha layer or a transparent colour a 32-bpp copy, else the 24-bpp picture.
class Owner : public CImageManager {
public:
  explicit Owner(int kind = 4) : kind_(kind) {}
  HBITMAP MakeBitmap(CxImage& image) override {
    ++made;
    if (failMaking) return nullptr;
    if (image.HasAlpha()) {
      image.ConvertTo24Bits();
      image.Flip();
      HBITMAP dib = image.MakeBitmap();
      HBITMAP out = LxAddAlphaPlane(dib, image.AlphaPointer(),
                                    static_cast<std::size_t>(image.Width()) *
                                        static_cast<std::size_t>(image.Height()));
      platform::DeleteObject(dib);
      return out;
    }
    image.ConvertTo24Bits();
    if (image.TransparentIndex() < 0) return image.MakeBitmap();
    image.Flip();
    HBITMAP dib = image.MakeBitmap();
    const RGBQUAD c = image.TransparentColor();
    HBITMAP out = LxColorKeyToAlpha(dib, RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
    platform::DeleteObject(dib);
    return out;
  }
  int GetKind() override { return kind_; }

  int made = 0;
  bool failMaking = false;

private:
  int kind_;
};

std::string Fixture(const std::string& name) {
  return std::string(VANTOREL_TEST_DATA) + "/images/" + name;
}

class ImageManagerTest : public raster_test::NoLeakTest {
protected:
  void SetUp() override {
    NoLeakTest::SetUp();
    ASSERT_EQ(CImageManager::CachedCount(), 0);
  }
  void TearDown() override {
    EXPECT_EQ(CImageManager::CachedCount(), 0) << "an entry outlived its owners";
    NoLeakTest::TearDown();
  }

  // Copies a fixture into the test folder under a name; answers its path as the cache gets it.
  std::u16string Put(const std::string& fixture, const std::string& name) {
    fs::copy_file(Fixture(fixture), dir_ / name, fs::copy_options::overwrite_existing);
    return Path(name);
  }
  std::u16string Path(const std::string& name) const {
    const std::string s = (dir_ / name).string();
    return std::u16string(s.begin(), s.end());
  }
  // Rewrites the file with another fixture and moves its time stamp on.
  void Rewrite(const std::string& fixture, const std::string& name) {
    const fs::path file = dir_ / name;
    const auto before = fs::last_write_time(file);
    fs::copy_file(Fixture(fixture), file, fs::copy_options::overwrite_existing);
    fs::last_write_time(file, before + std::chrono::seconds(2));
  }

  test_common::TempFolder temp_;
  const fs::path dir_ = temp_.Path();
};

TEST_F(ImageManagerTest, OwnersOfOneFileShareOneEntryPerKind) {
  const std::u16string path = Put("picture.png", "pic.png");
  Owner a, b, mask(16);
  const int id = a.Load(path);
  ASSERT_GE(id, 0);
  EXPECT_EQ(b.Load(path), id);
  EXPECT_EQ(b.made, 0); // decoded once
  tagTEXTURE_INFO* entry = CImageManager::FindById(id);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->refCount, 2);
  EXPECT_EQ(entry->kind, 4);
  EXPECT_EQ(entry->fileName, path);
  EXPECT_EQ(a.GetBitmap(), b.GetBitmap());
  EXPECT_FALSE(a.IsBitmap32());

  // The same file used as a shape mask is a second entry with a bitmap of its own.
  const int maskId = mask.Load(path);
  EXPECT_GE(maskId, 0);
  EXPECT_NE(maskId, id);
  EXPECT_NE(mask.GetBitmap(), a.GetBitmap());
  EXPECT_EQ(CImageManager::CachedCount(), 2);

  // Loading the current picture again changes nothing.
  EXPECT_EQ(a.Load(path), id);
  EXPECT_EQ(entry->refCount, 2);

  EXPECT_EQ(a.Release(), 1);
  EXPECT_EQ(a.GetBitmap(), nullptr);
  EXPECT_EQ(a.Release(), 0); // nothing held any more
  EXPECT_EQ(b.Release(), 0); // the last owner frees the entry
  EXPECT_EQ(CImageManager::FindById(id), nullptr);
  EXPECT_EQ(CImageManager::CachedCount(), 1);
}

TEST_F(ImageManagerTest, PathsThatNameTheSameFileShareTheEntry) {
  Put("picture.png", "Pic.png");
  fs::create_directory(dir_ / "sub");
  Owner a, b, c, d;
  const int id = a.Load(Path("Pic.png"));
  ASSERT_GE(id, 0);
  // Only the letter case differs and only one such file exists: the same file.
  EXPECT_EQ(b.Load(Path("PIC.PNG")), id);
  // Another spelling of the same place.
  EXPECT_EQ(c.Load(Path("sub/../Pic.png")), id);
  EXPECT_EQ(CImageManager::FindById(id)->refCount, 3);

  // Two files whose names differ only in case are two pictures.
  Put("bmp_24.bmp", "PIC.png");
  const int other = d.Load(Path("PIC.png"));
  EXPECT_GE(other, 0);
  EXPECT_NE(other, id);
  EXPECT_EQ(CImageManager::CachedCount(), 2);
}

TEST_F(ImageManagerTest, AChangedFileIsDecodedAgainForEveryOwner) {
  const std::u16string path = Put("picture.png", "pic.png");
  Owner a, b;
  const int id = a.Load(path);
  ASSERT_EQ(b.Load(path), id);
  EXPECT_EQ(raster_test::Px(a.GetBitmap(), 0, 0), (std::vector<BYTE>{0x00, 0x00, 0xE0}));

  Rewrite("mono.png", "pic.png");
  EXPECT_EQ(a.Load(path), id); // same id, same count
  EXPECT_EQ(a.made, 2);
  tagTEXTURE_INFO* entry = CImageManager::FindById(id);
  EXPECT_EQ(entry->refCount, 2);
  EXPECT_EQ(b.GetBitmap(), a.GetBitmap());
  EXPECT_EQ(raster_test::Px(b.GetBitmap(), 0, 0), (std::vector<BYTE>{0, 0, 0}));
  EXPECT_EQ(raster_test::Px(b.GetBitmap(), 15, 0), (std::vector<BYTE>{255, 255, 255}));
}

TEST_F(ImageManagerTest, FailuresReleaseTheOwnersPicture) {
  const std::u16string path = Put("picture.png", "pic.png");
  Owner a, b;
  const int id = a.Load(path);
  ASSERT_EQ(b.Load(path), id);

  // A missing file: a's reference goes.
  EXPECT_EQ(a.Load(Path("missing.png")), -1);
  EXPECT_EQ(a.GetId(), -1);
  EXPECT_EQ(a.GetBitmap(), nullptr);
  EXPECT_EQ(CImageManager::FindById(id)->refCount, 1);

  // The cached file turned into something undecodable: b lets go, the stale entry is kept as it
  // was until its last owner goes (here: at once).
  ASSERT_EQ(a.Load(path), id);
  HBITMAP old = a.GetBitmap();
  {
    std::ofstream(dir_ / "pic.png", std::ios::binary | std::ios::trunc) << "not a picture";
    fs::last_write_time(dir_ / "pic.png",
                        fs::last_write_time(dir_ / "pic.png") + std::chrono::seconds(5));
  }
  EXPECT_EQ(b.Load(path), -1);
  EXPECT_EQ(a.GetBitmap(), old);
  EXPECT_EQ(CImageManager::FindById(id)->refCount, 1);

  // A picture the owner cannot convert, an empty path, a folder.
  Put("bmp_24.bmp", "other.bmp");
  b.failMaking = true;
  EXPECT_EQ(b.Load(Path("other.bmp")), -1);
  EXPECT_EQ(b.Load(u""), -1);
  EXPECT_EQ(b.Load(Path("")), -1);
  EXPECT_EQ(CImageManager::CachedCount(), 1);
}

TEST_F(ImageManagerTest, SelectAndIds) {
  const std::u16string path = Put("picture.png", "pic.png");
  Put("gif_picture.gif", "pic.gif");
  Owner a, b;
  const int first = a.Load(path);
  const int second = a.Load(Path("pic.gif")); // the first picture is dropped and freed
  EXPECT_NE(second, -1);
  EXPECT_EQ(CImageManager::FindById(first), nullptr);
  EXPECT_EQ(b.Select(second), second);
  EXPECT_EQ(CImageManager::FindById(second)->refCount, 2);
  EXPECT_EQ(b.Select(second), second); // already current
  EXPECT_EQ(CImageManager::FindById(second)->refCount, 2);
  EXPECT_EQ(b.Select(second + 1000), -1); // not cached: b's picture is released
  EXPECT_EQ(CImageManager::FindById(second)->refCount, 1);

  const int next = CImageManager::NextFreeId();
  EXPECT_NE(next, -1);
  EXPECT_EQ(CImageManager::FindById(next), nullptr);

  tagTEXTURE_INFO* untouched = reinterpret_cast<tagTEXTURE_INFO*>(&b);
  EXPECT_EQ(CImageManager::FindCached(u"", 4, &untouched), -1);
  EXPECT_EQ(untouched, reinterpret_cast<tagTEXTURE_INFO*>(&b));
  tagTEXTURE_INFO* found = nullptr;
  EXPECT_EQ(CImageManager::FindCached(Path("pic.gif"), 16, &found), -1);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(CImageManager::FindCached(Path("pic.gif"), 4, &found), second);
  EXPECT_EQ(found, CImageManager::FindById(second));
}

// The bitmap a background makes with the documented calls: the alpha layer is flipped together
// with the rows, so that the 32-bpp result is upright with each pixel's own alpha.
TEST_F(ImageManagerTest, AlphaAndColourKeyBitmapsAreUpright) {
  Owner alpha, keyed;
  ASSERT_GE(alpha.Load(Put("alpha.png", "alpha.png")), 0);
  ASSERT_TRUE(alpha.IsBitmap32());
  EXPECT_EQ(raster_test::Px(alpha.GetBitmap(), 0, 0), (std::vector<BYTE>{0x00, 0x00, 0xE0, 255}));
  EXPECT_EQ(raster_test::Px(alpha.GetBitmap(), 15, 0)[3], 127);
  EXPECT_EQ(raster_test::Px(alpha.GetBitmap(), 0, 11)[3], 0);

  ASSERT_GE(keyed.Load(Put("png_palette_trns.png", "keyed.png")), 0);
  ASSERT_TRUE(keyed.IsBitmap32());
  EXPECT_EQ(raster_test::Px(keyed.GetBitmap(), 0, 0)[3], 255);
  EXPECT_EQ(raster_test::Px(keyed.GetBitmap(), 0, 11)[3], 0);
}

} // namespace
