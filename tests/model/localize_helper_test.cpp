/*
 * Runs the localisation helper through a test project that is both the helper and the project it
 * asks for settings and texts. A test adds source texts, writes language files into a temporary
 * folder, registers the texts with InitLocalization and then switches languages, reading the
 * results from the same text objects. Registration has to come before a switch, because a text
 * that is not registered keeps its source. The last tests write language files, raw bytes and
 * bitmaps under a write budget that lies outside the project and must be put back to -1.
 */
#include "model/localize_helper.h"

#include "graphics/lx_dib.h"
#include "model/project_settings.h"
#include "platform/gdi/bitmap.h"
#include "platform/base/fs_path.h"
#include "platform/imaging/imaging.h"
#include "platform/base/native_file.h"
#include "storage/win32_helpers.h"

#include "common/test_integration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The ids differ only in Data1. Numbering starts at 1 because Id(0) would equal the null GUID,
// which here stands for having no language selected.
GUID Id(int n) {
  GUID id{};
  id.Data1 = static_cast<std::uint32_t>(n);
  return id;
}

// A project of plain texts in a temporary resources folder.
class TestProject : public CLocalizeHelper, public ILocalizeProject {
public:
  TestProject() {
    std::string pattern = (fs::temp_directory_path() / "vantorel-lng-XXXXXX").native();
    // mkdtemp writes the final name over the X characters, so it needs a writable, null-terminated
    // buffer, which data() of a non-const string gives.
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    settings_.SetResourcesFolder(platform::FromFsPath(folder_ / "Resources"));
    // The flags are a bit mask of text categories. The path category is left out, so texts of that
    // category are neither translated nor exported.
    settings_.SetLocalizationFlags(TextCategoryPlain | TextCategoryDisplay);
    // The order matters as well as the ids: ExportLanguageFile takes a position in this list, and
    // 0 means English.
    settings_.GetLanguages().PushBack({Id(1), u"English"});
    settings_.GetLanguages().PushBack({Id(2), u"Deutsch"});
    settings_.GetLanguages().PushBack({Id(3), u"Missing"});
    settings_.GetLanguages().PushBack({Id(4), u"Ansi"});
    settings_.GetLanguages().PushBack({Id(5), u"..\\Escape"});
  }
  ~TestProject() override { fs::remove_all(folder_); }

  ILocalizeProject* GetLocalizeProject() override { return this; }
  CProjectSettings& GetLocalizeSettings() override { return settings_; }
  void CollectProjectTexts(CLocalizeList& list) override {
    // The list gets plain pointers while texts_ keeps the ownership, so a collected list is good
    // only as long as no text is removed.
    for (auto& text : texts_) list.PushBack(text.get());
  }
  void OnLanguageSwitched() override { ++switches; }

  // The reference stays valid while more texts are added: the vector may move its unique_ptrs, but
  // the strings they own stay where they are.
  CLocalizeString& Add(std::u16string text, int category = TextCategoryPlain) {
    texts_.push_back(std::make_unique<CLocalizeString>(std::move(text)));
    texts_.back()->SetTextCategory(category);
    return *texts_.back();
  }
  // Destroys the text, as happens when the record holding it is deleted; the caller's reference is
  // dead afterwards.
  void Remove(CLocalizeString& text) {
    for (auto it = texts_.begin(); it != texts_.end(); ++it) {
      if (it->get() == &text) {
        texts_.erase(it);
        return;
      }
    }
  }
  fs::path Languages() const { return folder_ / "Resources" / "Languages"; }
  // A UTF-16 language file with the lines given.
  void WriteUtf16(const std::string& name, const std::u16string& lines) {
    fs::create_directories(Languages());
    std::ofstream out(Languages() / (name + ".lng"), std::ios::binary);
    // These two bytes are the UTF-16 little-endian byte order mark, so each character below is
    // written low byte first.
    std::string bytes = "\xFF\xFE";
    const std::u16string text = u"[Project]\r\n" + lines;
    for (char16_t c : text) {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    out << bytes;
  }
  std::vector<unsigned char> ReadFile(const std::string& name) {
    std::ifstream in(Languages() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  CProjectSettings settings_;
  std::vector<std::unique_ptr<CLocalizeString>> texts_;
  fs::path folder_;
  int switches = 0;
};

TEST(LocalizeHelperTest, LanguageSwitchTable) {
  TestProject project;
  // Two objects share one source text, and both must be translated from the single line in the
  // file.
  CLocalizeString& hello = project.Add(u"Hello");
  CLocalizeString& twin = project.Add(u"Hello");
  CLocalizeString& formula = project.Add(u"a=b%c");
  CLocalizeString& lines = project.Add(u"A\r\nB");
  CLocalizeString& none = project.Add(u"Gone");
  CLocalizeString& spaced = project.Add(u"Spaced");
  CLocalizeString& path = project.Add(u"Dir");
  CLocalizeString& unknownEscape = project.Add(u"Percent");
  CLocalizeString& display = project.Add(u"Shown %x%", TextCategoryDisplay);
  CLocalizeString& file = project.Add(u"file.txt", TextCategoryPath); // not selected
  CLocalizeString& untranslated = project.Add(u"Only source");
  project.Add(u""); // never registered
  project.WriteUtf16("English", u"\"Hello\"=\"Hi\"\r\n"
                                u"\"A%3Db%%C\"=\"x%3Dy\"\r\n" // keys match without regard to case
                                u"\"A\\r\\nB\"=\"A\\nB\"\r\n"
                                u"\"Gone\"=\"$(none)\"\r\n"
                                u"\"Spaced\"=\"$(none) \"\r\n"
                                u"\"Dir\"=\"C:\\\\dir\"\r\n"
                                u"\"Percent\"=\"50\\%\"\r\n"
                                u"\"Shown %%x%%\"=\"Gezeigt %%x%%\"\r\n"
                                u"\"file.txt\"=\"datei.txt\"\r\n");
  project.WriteUtf16("Deutsch", u"\"Hello\"=\"Hallo\"\r\n");
  {
    // An 8-bit file in the ANSI code page.
    std::ofstream out(project.Languages() / "Ansi.lng", std::ios::binary);
    // There is no byte order mark, so the bytes FC and DF are read through the code page as
    // u-umlaut and sharp s. The literal is split before the e because a hex escape takes every hex
    // digit that follows, and the e would be swallowed.
    out << "[Project]\r\n\"Hello\"=\"Gr\xFC\xDF"
           "e\"\r\n";
  }
  project.settings_.SetStartLanguage(Id(1));
  // Registers the texts and then applies the start language, which counts as the first switch.
  project.InitLocalization();
  EXPECT_EQ(project.GetLanguageName(), u"English");
  EXPECT_EQ(project.switches, 1);

  struct Row {
    CLocalizeString* text;
    std::u16string english, deutsch, ansi, missing;
  };
  // Each row gives one text after each switch. The last column is the source text, to which a text
  // returns when the language has no entry for it.
  const Row rows[] = {
      {&hello, u"Hi", u"Hallo", u"Gr\u00fc\u00dfe", u"Hello"},
      {&twin, u"Hi", u"Hallo", u"Gr\u00fc\u00dfe", u"Hello"},
      {&formula, u"x=y", u"a=b%c", u"a=b%c", u"a=b%c"},
      {&lines, u"A\nB", u"A\r\nB", u"A\r\nB", u"A\r\nB"},
      {&none, u"", u"Gone", u"Gone", u"Gone"},
      {&spaced, u"$(none) ", u"Spaced", u"Spaced", u"Spaced"},
      {&path, u"C:\\dir", u"Dir", u"Dir", u"Dir"},
      {&unknownEscape, u"50\\%", u"Percent", u"Percent", u"Percent"},
      {&display, u"Gezeigt %x%", u"Shown %x%", u"Shown %x%", u"Shown %x%"},
      {&file, u"file.txt", u"file.txt", u"file.txt", u"file.txt"}, // category 4 is not selected
      {&untranslated, u"Only source", u"Only source", u"Only source", u"Only source"},
  };
  // The pointer to member picks the column, so one loop serves all languages; the pointer
  // difference prints the row number.
  const auto check = [&](std::u16string Row::*column, const char* language) {
    for (const Row& row : rows)
      EXPECT_EQ(row.text->GetText(), row.*column) << language << " " << &row - rows;
  };
  check(&Row::english, "English");
  project.SetLanguage(Id(2)); // B lacks what A had: the source texts, not A's
  check(&Row::deutsch, "Deutsch");
  project.SetLanguage(Id(4));
  check(&Row::ansi, "Ansi");
  project.SetLanguage(Id(3)); // no file: the source texts, the language selected all the same
  check(&Row::missing, "Missing");
  EXPECT_EQ(project.GetLanguageName(), u"Missing");
  // The four are the start language and the switches to 2, 4 and 3. A language without a file
  // still counts.
  EXPECT_EQ(project.switches, 4);

  project.SetLanguage(Id(3)); // the current one: nothing at all
  EXPECT_EQ(project.switches, 4);
  // English is set first so that the texts are translated again. Otherwise they would already show
  // their sources, and the check of the unknown id would prove nothing.
  project.SetLanguage(Id(1));
  project.SetLanguage(Id(77)); // unknown: the source language
  check(&Row::missing, "unknown id");
  EXPECT_EQ(project.GetLanguageName(), u"SourceLanguage");
}

TEST(LocalizeHelperTest, LanguagesByName) {
  TestProject project;
  CLocalizeString& hello = project.Add(u"Hello");
  project.WriteUtf16("English", u"\"Hello\"=\"Hi\"\r\n");
  project.InitLocalization();
  EXPECT_EQ(project.switches, 0); // a null start language changes nothing
  EXPECT_TRUE(project.SetLanguageByName(u"English"));
  EXPECT_EQ(hello.GetText(), u"Hi");
  // A name that is not found is not ignored: the call answers false and also goes back to the
  // source language, so the text changes.
  EXPECT_FALSE(project.SetLanguageByName(u"english")); // names compare exactly
  EXPECT_EQ(hello.GetText(), u"Hello");
  EXPECT_EQ(project.GetLanguageName(), u"SourceLanguage");
  EXPECT_TRUE(project.SetLanguageByName(u"English"));
  // The name reported for the source language is not one of the list, so asking for it answers
  // false. The texts end up as sources all the same, by the way unknown names take.
  EXPECT_FALSE(project.SetLanguageByName(u"SourceLanguage"));
  EXPECT_EQ(hello.GetText(), u"Hello");
}

TEST(LocalizeHelperTest, NamesThatAreNoPlainFileNamesHaveNoFile) {
  TestProject project;
  CLocalizeString& hello = project.Add(u"Hello");
  // A file the escaping name would reach: Resources\Languages\..\Escape.lng.
  fs::create_directories(project.folder_ / "Resources");
  {
    // The file is well formed and translates Hello, so following the name out of the folder would
    // show at once as "Escaped".
    std::ofstream out(project.folder_ / "Resources" / "Escape.lng", std::ios::binary);
    out << "[Project]\r\n\"Hello\"=\"Escaped\"\r\n";
  }
  project.InitLocalization();
  project.SetLanguage(Id(5));
  EXPECT_EQ(hello.GetText(), u"Hello");
  // The language is selected although its name leads to no file, just as with a missing file.
  EXPECT_EQ(project.GetLanguageName(), u"..\\Escape");
  // The path function answers an empty string for a name that is not a plain file name, so callers
  // must take empty as "no file".
  EXPECT_EQ(CLocalizeHelper::GetLanguageFilePath(project.settings_, u"/etc/passwd"), u"");
  EXPECT_EQ(CLocalizeHelper::GetLanguageFilePath(project.settings_, u"Deutsch"),
            project.settings_.GetResourcesFolder() + u"\\Languages\\Deutsch.lng");
  // Reading never made the language folder.
  EXPECT_FALSE(fs::exists(project.Languages()));
}

TEST(LocalizeHelperTest, LongTranslationsAreNotCut) {
  TestProject project;
  CLocalizeString& hello = project.Add(u"Hello");
  // A reading buffer of fixed size below 25000 characters would shorten this value, and the exact
  // comparison at the end would fail.
  const std::u16string value(25000, u'x');
  project.WriteUtf16("English", u"\"Hello\"=\"" + value + u"\"\r\n");
  project.SetLanguage(Id(1));
  EXPECT_EQ(hello.GetText(), u"Hello"); // not registered yet
  // Language 1 is already current from the call above, and setting the current language does
  // nothing. Going back to the null id first makes the later switch real.
  project.SetLanguage(GUID{});
  project.InitLocalization();
  project.SetLanguage(Id(1));
  EXPECT_EQ(hello.GetText(), value);
}

TEST(LocalizeHelperTest, ASecondInitRebuildsTheRegisterAndDeletedTextsAreDropped) {
  TestProject project;
  CLocalizeString& hello = project.Add(u"Hello");
  CLocalizeString& bye = project.Add(u"Bye");
  project.WriteUtf16("English", u"\"Hello\"=\"Hi\"\r\n\"Bye\"=\"Ciao\"\r\n");
  project.settings_.SetStartLanguage(Id(1));
  project.InitLocalization();
  EXPECT_EQ(hello.GetText(), u"Hi");
  // At this point the text shows "Hi". Registering it under what it shows would lose the key
  // "Hello", so the sources have to be used.
  project.InitLocalization(); // registered under the source texts again, once each
  // The sources come out sorted and not in the order of adding: Bye stands before Hello.
  EXPECT_EQ(project.GetRegisteredSources(), (std::vector<std::u16string>{u"Bye", u"Hello"}));
  EXPECT_EQ(project.GetStringsForKey(u"Hello").GetCount(), 1);
  EXPECT_EQ(hello.GetText(), u"Hi");

  // The register still knew this text. The next switch must pass over it without touching the
  // destroyed object, and bye may not be used from here on.
  project.Remove(bye); // the record that held the text is gone
  // Deutsch has no file here, so Hello falls back to its source, and the entry of the deleted text
  // leaves the register.
  project.SetLanguage(Id(2));
  EXPECT_EQ(hello.GetText(), u"Hello");
  EXPECT_EQ(project.GetRegisteredSources(), std::vector<std::u16string>{u"Hello"});
  project.ResetLocalization();
  EXPECT_TRUE(project.GetRegisteredSources().empty());
}

TEST(LocalizeHelperTest, ExportKeepsTranslationsAndFailedExportsKeepTheOldFile) {
  TestProject project;
  project.Add(u"Hello");
  project.Add(u"New=1");
  project.Add(u"Hello");                      // a duplicate source: one line
  project.Add(u"path.txt", TextCategoryPath); // category not selected: not exported
  // One line belongs to a text of the project and one to none. The export keeps the first
  // translation and drops the second line.
  project.WriteUtf16("English", u"\"Hello\"=\"Hi\"\r\n\"Vanished\"=\"Weg\"\r\n");
  CLocalizeList texts;
  project.CollectProjectTexts(texts);
  // The answer is the path of the written file, or an empty string on failure.
  EXPECT_EQ(project.ExportLanguageFile(project.settings_, 0, texts),
            CLocalizeHelper::GetLanguageFilePath(project.settings_, u"English"));
  const std::vector<unsigned char> bytes = project.ReadFile("English.lng");
  std::u16string text;
  // Starts at 2 to step over the byte order mark and joins two bytes at a time, low byte first;
  // the bound keeps a single odd byte at the end from being read as a pair.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xFE);
  // A text without a translation is written with its source as the value, and its equals sign is
  // escaped on both sides: New=1 becomes New%3D1.
  EXPECT_EQ(text, u"[Project]\r\n\"Hello\"=\"Hi\"\r\n\"New%3D1\"=\"New%3D1\"\r\n");
  EXPECT_FALSE(fs::exists(project.Languages() / "English.bak"));

  // Every language at once; the escaping name fails.
  EXPECT_FALSE(project.ExportLanguage());
  // Deutsch had no file before this call, so finding one shows that languages are written even
  // though the answer as a whole is false.
  EXPECT_TRUE(fs::exists(project.Languages() / "Deutsch.lng"));

  // A write that fails part-way leaves the file as it was.
  const std::vector<unsigned char> before = project.ReadFile("English.lng");
  project.Add(u"Another");
  CLocalizeList more;
  project.CollectProjectTexts(more);
  TestPlatform().SetWriteBudget(4);
  EXPECT_EQ(project.ExportLanguageFile(project.settings_, 0, more), u"");
  // The budget is lifted before anything else is written; left at 4, the export below would fail
  // for that reason and not for its index.
  TestPlatform().SetWriteBudget(-1);
  EXPECT_EQ(project.ReadFile("English.lng"), before);
  // Position 9 lies past the five languages, so no file is written and the answer is empty.
  EXPECT_EQ(project.ExportLanguageFile(project.settings_, 9, more), u"");
}

TEST(LocalizeFilesTest, WritersNamesAndBitmaps) {
  std::string pattern = (fs::temp_directory_path() / "vantorel-lfw-XXXXXX").native();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const std::u16string file = platform::FromFsPath(folder / "b.bin");
  EXPECT_TRUE(WriteBytesToFile({1, 2, 3}, file));
  EXPECT_EQ(fs::file_size(folder / "b.bin"), 3u);
  // Three bytes do not fit a budget of 1, so the write is reported as failed.
  TestPlatform().SetWriteBudget(1);
  EXPECT_FALSE(WriteBytesToFile({1, 2, 3}, file));
  TestPlatform().SetWriteBudget(-1);
  // The folder "none" does not exist, and the writer does not create it.
  EXPECT_FALSE(WriteBufferToFile(platform::FromFsPath(folder / "none" / "x"), "x", 1));

  GUID id{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
  EXPECT_EQ(FormatGuidA(id), "{01234567-89AB-CDEF-0123-456789ABCDEF}");
  EXPECT_EQ(FormatGuidA(GUID{}), "{00000000-0000-0000-0000-000000000000}");
  // The name ends at the line break. Comma and exclamation mark become underscores, while the
  // space and the umlaut stay.
  EXPECT_EQ(MakeKeyNameW(u"Hello, W\u00f6rld!\r\nsecond"), u"Hello_ W\u00f6rld_");
  // Names are cut to 25 characters: of the 30 given, the last one kept is y.
  EXPECT_EQ(MakeKeyNameW(u"abcdefghijklmnopqrstuvwxyz0123"), u"abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(MakeKeyNameA("a.b c\xE9"), "a_b c\xE9");
  EXPECT_FALSE(SaveBitmapToFile(nullptr, file, 4));
  platform::BITMAPINFOHEADER header;
  header.biWidth = 3;
  // A negative height makes the rows run from the top down, so the memory begins with the top left
  // pixel.
  header.biHeight = -2;
  header.biBitCount = 32;
  void* bits = nullptr;
  CLxDib bitmap(platform::CreateDIBSection(nullptr, &header, nullptr, &bits));
  ASSERT_FALSE(bitmap.IsNull());
  // A 32-bit pixel is stored as blue, green, red, alpha, so byte 3 is the alpha of the first
  // pixel. It gives the PNG the transparency asked for after decoding.
  static_cast<std::uint8_t*>(bits)[3] = 128; // the first pixel half transparent
  const std::u16string png = platform::FromFsPath(folder / "p.png");
  ASSERT_TRUE(SaveBitmapToFile(bitmap, png, static_cast<int>(platform::ImageFormat::Png)));
  std::ifstream in(folder / "p.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  platform::Image image;
  ASSERT_TRUE(image.Decode(bytes.data(), bytes.size()));
  EXPECT_EQ(image.Width(), 3);
  EXPECT_TRUE(image.HasAlpha());
  // Metafile is a format that can be named but not written for a bitmap, so the call answers
  // false.
  EXPECT_FALSE(SaveBitmapToFile(bitmap, png, static_cast<int>(platform::ImageFormat::Wmf)));
  fs::remove_all(folder);
}

} // namespace
