/*
 * Checks project settings mostly by passing them through keyed records: a test fills or saves a
 * record, switches it to reading and loads it into a settings object. SaveBytes and LoadInto carry
 * that round trip, and comparing whole byte sequences covers members that no test reads one by
 * one. Tables of odd records cover missing keys, wrong counts and pictures that cannot be read.
 * The remaining tests cover defaults, folder resolution, localization flags and the password
 * transform, which need no record.
 */
#include "model/project_settings.h"

#include "platform/gdi/bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> SaveBytes(CProjectSettings& settings) {
  unfs::Settings record;
  settings.Serialize(kSerializeAll, record, 1);
  // The bytes belong to the local record, so they are copied into the vector before it goes out of
  // scope.
  return {record.GetRecordData(), record.GetRecordData() + record.GetRecordSize()};
}

// Loads a record made by fill into fresh settings.
template <class F> void LoadInto(CProjectSettings& settings, F fill) {
  unfs::Settings record;
  fill(record);
  // The record has to leave writing mode before it can be loaded. The settings are not reset here:
  // whatever they held before the call stays unless the load replaces it, and some tests below
  // rely on that.
  record.SetMode(0);
  EXPECT_EQ(settings.Serialize(kSerializeAll, record, 0), 1);
}

// Only the first field differs, which is enough to tell ids apart. Id(0) would equal the zero GUID
// that stands for a missing id, so the tests count from 1.
GUID Id(int n) {
  GUID id{};
  id.Data1 = static_cast<std::uint32_t>(n);
  return id;
}

TEST(ProjectSettingsTest, Defaults) {
  CProjectSettings settings;
  EXPECT_EQ(settings.GetTypeId(), 0);
  EXPECT_EQ(settings.GetSecondTypeId(), 0);
  EXPECT_EQ(settings.GetResourcesFolder(), u"Resources");
  EXPECT_EQ(settings.GetDiskRootFolder(), u"Disk Root");
  EXPECT_EQ(settings.GetDataFolder(), u"Data");
  EXPECT_EQ(settings.GetStartFileName(), u"start.exe");
  EXPECT_EQ(settings.GetSplashStyle(), 1);
  EXPECT_EQ(settings.GetMinimumSplashTime(), 1500);
  EXPECT_EQ(settings.GetSplashOpacity(), 100);
  EXPECT_EQ(settings.GetDelayedSplash(), 1);
  EXPECT_EQ(settings.GetSplashDelay(), 3);
  EXPECT_EQ(settings.GetLayout(), 0);
  EXPECT_EQ(settings.GetLocalizationFlags(), 0);
  EXPECT_TRUE(settings.GetSplashPicture().IsNull());
  EXPECT_EQ(settings.GetExpression21().GetTextCategory(), TextCategoryPath);
  EXPECT_EQ(settings.GetExpression21().GetParent(), &settings);
  CLocalizeList texts;
  settings.CollectLocalizable(texts);
  ASSERT_EQ(texts.GetCount(), 3);
  // The list holds pointers to the settings' own members, not copies, and their order is part of
  // what is checked.
  EXPECT_EQ(texts.GetAt(0), &settings.GetExpression21());
  EXPECT_EQ(texts.GetAt(1), &settings.GetExpression102());
  EXPECT_EQ(texts.GetAt(2), &settings.GetExpression202());
}

TEST(ProjectSettingsTest, EveryStoredMemberSurvivesSaveLoadAndClone) {
  CProjectSettings settings;
  settings.SetDiskRootFolder(u"C:\\P\\Disk Root");
  // Lies inside the disk root but is written in another case. Saving has to see that it is inside
  // regardless of case and store only the part below the root, Data\x.
  settings.SetDataFolder(u"c:\\p\\disk root\\Data\\x");
  settings.SetStartFileName(u"demo.exe");
  settings.GetExpression21().AssignText(u"%ROOT%\\a");
  settings.GetExpression102().AssignText(u"b");
  settings.GetExpression202().AssignText(u"c");
  settings.SetSplashStyle(2);
  settings.SetMinimumSplashTime(900);
  settings.SetSplashOpacity(70);
  settings.SetPasswordRequired(1);
  // The setter takes the transformed password, while IsPasswordAccepted further down takes the
  // plain one.
  settings.SetStoredPassword(TransformProjectPassword(u"secret"));
  settings.SetPasswordTitle(u"T");
  settings.SetPasswordPrompt(u"P");
  settings.SetDelayedSplash(0);
  settings.SetProgressCaption(u"Loading");
  settings.SetSplashDelay(7);
  settings.SetFileTableBesideExecutable(1);
  settings.SetLayout(1);
  settings.SetLocalizationFlags(3);
  settings.SetStartLanguage(Id(2));
  settings.GetLanguages().PushBack({Id(1), u"English"});
  settings.GetLanguages().PushBack({Id(2), u"Deutsch"});
  const std::vector<std::uint8_t> bytes = SaveBytes(settings);

  unfs::Settings record;
  record.LoadFromMemory(bytes.data(), bytes.size());
  // There is no splash picture, so its key has to be absent and not merely empty.
  EXPECT_FALSE(record.SelectKey(204).HasKey());
  std::u16string data;
  record.SelectKey(8).ReadWString(data);
  EXPECT_EQ(data, u"Data\\x");

  CProjectSettings loaded;
  loaded.SetDiskRootFolder(u"C:\\P\\Disk Root");
  EXPECT_EQ(loaded.Serialize(kSerializeAll, record, 0), 1);
  EXPECT_EQ(loaded.GetDataFolder(), u"Data\\x"); // kept as stored
  EXPECT_EQ(loaded.GetStartFileName(), u"demo.exe");
  EXPECT_EQ(loaded.GetExpression21().GetStoredText(), u"%ROOT%\\a");
  EXPECT_EQ(loaded.GetSplashStyle(), 2);
  EXPECT_TRUE(loaded.IsPasswordAccepted(u"secret"));
  EXPECT_FALSE(loaded.IsPasswordAccepted(u"Secret"));
  EXPECT_EQ(loaded.GetLanguages().GetCount(), 2);
  EXPECT_EQ(loaded.GetLanguages().GetAt(1).name, u"Deutsch");
  EXPECT_TRUE(IsEqualGuid(loaded.GetStartLanguage(), Id(2)));
  // Loading left the relative path in place. The full path is set again so that the second save
  // starts from the same value as the first and can be compared byte for byte.
  loaded.SetDataFolder(u"c:\\p\\disk root\\Data\\x");
  EXPECT_EQ(SaveBytes(loaded), bytes);

  // Set after the bytes were taken. The clone has to carry the project folder, yet it saves to the
  // same bytes, so this folder is not part of the record.
  settings.SetProjectFolderOnly(u"C:\\P\\");
  std::unique_ptr<CPropertyBase> clone = settings.Clone();
  auto& copy = static_cast<CProjectSettings&>(*clone);
  EXPECT_EQ(copy.GetProjectFolder(), u"C:\\P\\");
  EXPECT_EQ(copy.GetDataFolder(), settings.GetDataFolder());
  EXPECT_EQ(SaveBytes(copy), bytes);
  // A clone that copied the parent pointer as well would leave its expression pointing at the
  // original settings.
  EXPECT_EQ(copy.GetExpression21().GetParent(), &copy);
}

TEST(ProjectSettingsTest, StartFileAndDataFolderRules) {
  struct Case {
    bool write;
    std::u16string stored, expected;
  };
  // A space in the stored name becomes an underscore. An empty name and a missing key both give
  // the default, and the old.exe set before the load must not survive in either case.
  const Case cases[] = {{true, u"My Demo.exe", u"My_Demo.exe"},
                        {true, u"", u"start.exe"},
                        {false, u"", u"start.exe"}};
  for (const Case& c : cases) {
    CProjectSettings settings;
    settings.SetStartFileName(u"old.exe");
    LoadInto(settings, [&](unfs::Settings& r) {
      if (c.write) r.SelectKey(100).WriteWString(c.stored);
    });
    EXPECT_EQ(settings.GetStartFileName(), c.expected);
  }

  CProjectSettings outside;
  outside.SetDiskRootFolder(u"C:\\P\\Disk Root");
  // Not below the disk root, so there is no relative part to cut out and the path is stored whole.
  outside.SetDataFolder(u"D:\\Elsewhere");
  unfs::Settings record;
  outside.Serialize(kSerializeAll, record, 1);
  record.SetMode(0);
  std::u16string data;
  record.SelectKey(8).ReadWString(data);
  EXPECT_EQ(data, u"D:\\Elsewhere");
}

TEST(ProjectSettingsTest, LanguageListTable) {
  struct Case {
    const char* what;
    int count;   // key 610, or -1 for none
    int entries; // entries written under 611, or -1 for no key 611
    int expected;
  };
  // The result is the smaller of the count and the entries present, and never below 0: 5 with 2
  // entries gives 2, 1 with 3 gives 1, -7 gives 0.
  const Case cases[] = {
      {"no keys", -1, -1, 0},
      {"count without list", 2, -1, 0},
      {"matching", 2, 2, 2},
      {"count beyond entries", 5, 2, 2},
      {"count below entries", 1, 3, 1},
      {"negative count", -7, 2, 0},
  };
  for (const Case& c : cases) {
    CProjectSettings settings;
    // An entry from before the load, so that the rows expecting 0 show that the list is emptied
    // even when the record has no language keys.
    settings.GetLanguages().PushBack({Id(9), u"Old"});
    LoadInto(settings, [&](unfs::Settings& r) {
      if (c.count != -1) r.SelectKey(610).WriteInt32(c.count);
      if (c.entries >= 0) {
        unfs::Settings list;
        for (int k = 0; k < c.entries; ++k) {
          // Entry k takes two keys, the id under 2k and the name under 2k + 1, so entry 1 uses
          // keys 2 and 3.
          list.SelectKey(2 * k).WriteGuid(Id(k + 1));
          list.SelectKey(2 * k + 1).WriteWString(
              u"L" + std::u16string(1, static_cast<char16_t>(u'0' + k)));
        }
        r.SelectKey(611).WriteNested(list);
      }
    });
    EXPECT_EQ(settings.GetLanguages().GetCount(), c.expected) << c.what;
    for (int k = 0; k < settings.GetLanguages().GetCount(); ++k) {
      EXPECT_TRUE(IsEqualGuid(settings.GetLanguages().GetAt(k).id, Id(k + 1))) << c.what;
    }
  }
  // An entry without its id keeps the zero id; one without its name the empty name.
  CProjectSettings partial;
  LoadInto(partial, [](unfs::Settings& r) {
    // Entry 0 lacks its id under key 0 and entry 1 its name under key 3. Both still count, and the
    // name under key 1 must not move over to entry 1.
    r.SelectKey(610).WriteInt32(2);
    unfs::Settings list;
    list.SelectKey(1).WriteWString(u"NoId");
    list.SelectKey(2).WriteGuid(Id(5));
    r.SelectKey(611).WriteNested(list);
  });
  ASSERT_EQ(partial.GetLanguages().GetCount(), 2);
  EXPECT_TRUE(IsEqualGuid(partial.GetLanguages().GetAt(0).id, GUID{}));
  EXPECT_EQ(partial.GetLanguages().GetAt(1).name, u"");
}

TEST(ProjectSettingsTest, LocalizationFlagsAndFolders) {
  // Only the two lowest bits matter: 1, 2 and 3 enable localization, while 4, 8 and 12 leave both
  // of them clear.
  for (auto [flags, enabled] : {std::pair{0, false},
                                {1, true},
                                {2, true},
                                {3, true},
                                {4, false},
                                {8, false},
                                {12, false}}) {
    CProjectSettings settings;
    settings.SetLocalizationFlags(flags);
    EXPECT_EQ(settings.IsLocalizationEnabled(), enabled) << flags;
  }
  CProjectSettings settings;
  settings.SetProjectFolderOnly(u"C:\\Old");
  // Joins the default relative names to the project folder, which therefore has to be set first.
  // The data folder hangs below the disk root, not directly below the project folder.
  settings.ResolveFolders(0);
  EXPECT_EQ(settings.GetDiskRootFolder(), u"C:\\Old\\Disk Root");
  EXPECT_EQ(settings.GetResourcesFolder(), u"C:\\Old\\Resources");
  EXPECT_EQ(settings.GetDataFolder(), u"C:\\Old\\Disk Root\\Data");
  // Unlike SetProjectFolderOnly, this also moves the folders already resolved, without another
  // ResolveFolders call.
  settings.SetProjectFolder(u"D:\\New");
  EXPECT_EQ(settings.GetDataFolder(), u"D:\\New\\Disk Root\\Data");
  std::u16string folder = u"unchanged";
  // An unknown folder number answers 0 and leaves the output string as it was, so a caller has to
  // look at the answer.
  EXPECT_EQ(settings.GetFolder(3, folder), 0);
  EXPECT_EQ(folder, u"unchanged");
  EXPECT_EQ(settings.GetFolder(ProjectFolderResources, folder), 1);
  EXPECT_EQ(folder, u"D:\\New\\Resources");
  settings.ResolveFolders(1); // keep: nothing changes
  EXPECT_EQ(settings.GetDataFolder(), u"D:\\New\\Disk Root\\Data");
}

TEST(ProjectSettingsTest, PasswordTransformChainsTheUnits) {
  EXPECT_EQ(TransformProjectPassword(u""), u"");
  const std::u16string t = TransformProjectPassword(u"ab");
  ASSERT_EQ(t.size(), 2u);
  // The first unit is combined with the seed and each later one with the plain unit before it: 'b'
  // is 0x62 and 'a' is 0x61, which gives 0x03. Two equal units in a row give 0, so the result may
  // hold zero units and its length has to come from the string, not from a terminator.
  EXPECT_EQ(t[0], static_cast<char16_t>(u'a' ^ ProjectPasswordSeed));
  EXPECT_EQ(t[1], static_cast<char16_t>(u'b' ^ u'a'));
  CProjectSettings settings;
  EXPECT_TRUE(settings.IsPasswordAccepted(u"")); // no stored password: the empty entry
  EXPECT_FALSE(settings.IsPasswordAccepted(u"x"));
}

struct PictureCase {
  const char* file;
  int bitsPerPixel; // 0: no picture
};

// A file that cannot be opened gives an empty vector, which the callers have to check for.
std::vector<std::uint8_t> ReadFixture(const char* name) {
  std::ifstream in(fs::path(VANTOREL_TEST_DATA) / "images" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ProjectSettingsTest, SplashPictureTable) {
  // A PNG with transparency comes out at 32 bits, also when the transparency sits in its palette;
  // one without stays at 24.
  const PictureCase cases[] = {{"picture.png", 24},
                               {"alpha.png", 32},
                               {"png_palette_trns.png", 32},
                               {"bmp_24.bmp", 0}}; // only PNG pictures are read
  for (const PictureCase& c : cases) {
    const std::vector<std::uint8_t> bytes = ReadFixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    CProjectSettings settings;
    LoadInto(settings, [&](unfs::Settings& r) {
      r.SelectKey(204).WriteBytes(MemoryReadStream(bytes.data(), bytes.size()));
    });
    CLxDib& dib = settings.GetSplashPicture();
    EXPECT_EQ(dib.IsNull() ? 0 : dib.GetBitsPerPixel(), c.bitsPerPixel) << c.file;
    if (c.bitsPerPixel != 32) continue;
    platform::BITMAP info{};
    ASSERT_TRUE(platform::GetBitmapObject(dib.GetHandle(), &info));
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 12);
    int clear = 0;
    for (int y = 0; y < info.bmHeight; ++y) {
      // Rows are bmWidthBytes apart, which may be more than the width times the pixel size. At 32
      // bits a pixel takes four bytes, the last of them alpha.
      const auto* row = static_cast<const std::uint8_t*>(info.bmBits) + y * info.bmWidthBytes;
      for (int x = 0; x < info.bmWidth; ++x) clear += row[4 * x + 3] == 0;
    }
    // Some pixels, but not all 192, have to be fully clear. All opaque would mean the transparency
    // was lost, all clear that the alpha was never filled in.
    EXPECT_GT(clear, 0) << c.file;
    EXPECT_LT(clear, 16 * 12) << c.file;
  }

  // A picture that does not decode drops the one held before; no key keeps it.
  const std::vector<std::uint8_t> good = ReadFixture("picture.png");
  // One object goes through all three loads, so each load starts with the picture that the one
  // before left.
  CProjectSettings settings;
  LoadInto(settings, [&](unfs::Settings& r) {
    r.SelectKey(204).WriteBytes(MemoryReadStream(good.data(), good.size()));
  });
  ASSERT_FALSE(settings.GetSplashPicture().IsNull());
  LoadInto(settings, [](unfs::Settings&) {});
  EXPECT_FALSE(settings.GetSplashPicture().IsNull());
  LoadInto(settings, [&](unfs::Settings& r) {
    // Half of a good PNG: the beginning is still that of a PNG, so the failure comes from the
    // missing data and not from an unknown format.
    r.SelectKey(204).WriteBytes(MemoryReadStream(good.data(), good.size() / 2));
  });
  EXPECT_TRUE(settings.GetSplashPicture().IsNull());
}

} // namespace
