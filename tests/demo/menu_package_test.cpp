#include "demo/menu_package.h"

#include "common/temp_folder.h"
#include "model/property_type_id.h"
#include "model/prt_window.h"
#include "model/state_ids.h"
#include "objects/project.h"
#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"
#include "player/menu_page.h"
#include "player/menu_window.h"
#include "storage/resource_package.h"
#include "storage/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMiB = 1 << 20;

std::u16string W(const fs::path& path) {
  return platform::FromFsPath(path);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parent folders are created first, because opening a stream does not create them. The stream
// is a temporary, so the file is written and closed when the statement ends.
void WriteAll(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Directory iteration has no fixed order, so the names are sorted. Sorting goes by byte value with
// capitals first: "Resources/Sounds/click.wav" comes before "Resources/logo.png" because 'S' is
// less than 'l'. Expected lists must be written in that order, with forward slashes.
std::vector<std::string> FilesBelow(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), root).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Lets the owner choose the list that fits the new object and adds it there. The returned pointer
// is not owned by the caller; it is null if the owner has no list for this kind or the list
// refuses the object.
template <class Kind> Kind* AddTo(CMenuObject& owner) {
  auto child = std::make_unique<Kind>();
  Kind* raw = child.get();
  CObjectStorageBase* list = owner.GetStorageFor(raw);
  // AddObject takes the unique_ptr itself by reference, so the child is first moved into one of
  // the base type. The raw pointer was taken before that, while child still held the object.
  std::unique_ptr<CMenuObject> owned(std::move(child));
  if (!list || list->AddObject(owned, -1, AddObjectRunMode) < 0) return nullptr;
  return raw;
}

// "window:page,page" per window of the project.
std::vector<std::string> Outline(CMenuProject& project) {
  std::vector<std::string> out;
  CObjectStorageBase* windows = project.GetWindowList();
  // A project without a window list gives an empty outline, and entries that are not windows are
  // skipped.
  for (int i = 0; windows && i < windows->GetCount(); ++i) {
    CMenuWindowBase* window = windows->GetAt(i)->AsMenuWindowBase();
    if (!window) continue;
    std::string line = platform::Utf16ToUtf8(window->GetName()) + ":";
    for (int j = 0; j < window->GetPageCount(); ++j) {
      line += (j ? "," : "") + platform::Utf16ToUtf8(window->GetPageAt(j)->GetName());
    }
    out.push_back(line);
  }
  return out;
}

// A project of two windows with pages, whose folders lie in the test's folder and hold files,
// and a small stand-in for the player executable.
class MenuPackageTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (auto [window, pages] : {std::pair{u"Main", 2}, std::pair{u"Help", 1}}) {
      CMenuWindow* added = AddTo<CMenuWindow>(project);
      ASSERT_NE(added, nullptr);
      added->GetHead().SetName(window);
      for (int i = 0; i < pages; ++i) {
        CMenuPage* page = AddTo<CMenuPage>(*added);
        ASSERT_NE(page, nullptr);
        // Adding i to the character '1' gives "Main page 1" and "Main page 2". This works for up
        // to nine pages, and the cast is needed because the sum is an int.
        page->GetHead().SetName(std::u16string(window) + u" page " + char16_t(u'1' + i));
      }
    }
    CProjectSettings& settings = project.GetSettings();
    // Folders below the project folder, as a project names them.
    settings.SetProjectFolderOnly(W(temp / "project"));
    settings.SetResourcesFolder(u"Resources");
    // The name has a space on purpose for the checks: the files of this folder come out of the
    // package under "DiskRoot", whatever the project calls the folder.
    settings.SetDiskRootFolder(u"Disk Root");
    settings.SetStartFileName(u"menu.exe");
    WriteAll(temp / "project" / "Resources" / "logo.png", std::string(300, 'p'));
    WriteAll(temp / "project" / "Resources" / "Sounds" / "click.wav", "RIFF");
    WriteAll(temp / "project" / "Disk Root" / "readme.txt", "hello");
    // The result is 1004 bytes long. The octal escape ends after three digits, whereas a
    // hexadecimal one would take the following 'E' as another digit.
    player = std::string("\177ELF") + std::string(1000, 'x');
    WriteAll(temp / "player", player);
  }

  test_common::TempFolder temp;
  CProject project;
  std::string player;
};

TEST_F(MenuPackageTest, PackageReadsBackAsThePlayerReadsIt) {
  project.GetSettings().SetLayout(1);
  const fs::path out = temp / "menu";
  ASSERT_TRUE(PackageMenuProject(project, temp / "player", out));

  const std::string bytes = ReadAll(out);
  ASSERT_GT(bytes.size(), 2 * kMiB);
  EXPECT_EQ(bytes.substr(0, player.size()), player);
  EXPECT_EQ(bytes.find_first_not_of('\0', player.size()), 2 * kMiB);
  // This is mode 0755: everyone may read and run the package, only its owner may write it.
  EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec);

  CResourcePackage reader;
  const DWORD marker = reader.FindMarker(W(out));
  // FindMarker returns the position just behind the marker, which is where the settings block is
  // read from.
  EXPECT_EQ(marker, 2 * kMiB + CResourcePackage::kMarkerLength);
  unfs::Settings settingsRecord, dataRecord;
  const DWORD data = reader.ReadSettingsBlock(W(out), CResourcePackage::kSettingsMagic,
                                              static_cast<int>(marker), settingsRecord);
  ASSERT_NE(data, 0u);
  const DWORD table = reader.ReadSettingsBlock(W(out), CResourcePackage::kProjectDataMagic,
                                               static_cast<int>(data), dataRecord);
  ASSERT_NE(table, 0u);

  CProject loaded;
  loaded.GetSettings().Load(0xffffff, settingsRecord);
  EXPECT_EQ(loaded.GetSettings().GetStartFileName(), u"menu.exe");
  EXPECT_EQ(loaded.GetSettings().GetLayout(), 1);
  // With 0 as its last argument Serialize reads, and a result above 0 means success. The outline
  // below then shows that windows and pages kept their names and order.
  ASSERT_GT(loaded.Serialize(0xffffff, dataRecord, 0), 0);
  EXPECT_EQ(Outline(loaded),
            (std::vector<std::string>{"Main:Main page 1,Main page 2", "Help:Help page 1"}));

  ASSERT_EQ(reader.ExtractFiles(W(out), W(temp / "work"), CResourcePackage::kFileTableMagic,
                                static_cast<int>(table), true),
            1);
  EXPECT_EQ(FilesBelow(temp / "work"),
            (std::vector<std::string>{"DiskRoot/readme.txt", "Resources/Sounds/click.wav",
                                      "Resources/logo.png"}));
  EXPECT_EQ(ReadAll(temp / "work" / "Resources" / "logo.png"), std::string(300, 'p'));
  EXPECT_EQ(ReadAll(temp / "work" / "DiskRoot" / "readme.txt"), "hello");
}

// The disk-root files go along only with the layout; with key 404 as well the table lies in
// "<name>.dat" beside the package.
TEST_F(MenuPackageTest, LayoutDecidesTheFilesAndWhereTheTableLies) {
  struct Case {
    int layout;
    int beside;
    std::vector<std::string> files;
  };
  // The second case sets the separate table without the disk-root layout, and the setting must
  // then have no effect: the table stays in the package.
  const std::vector<Case> cases = {
      {0, 0, {"Resources/Sounds/click.wav", "Resources/logo.png"}},
      {0, 1, {"Resources/Sounds/click.wav", "Resources/logo.png"}},
      {1, 1, {"DiskRoot/readme.txt", "Resources/Sounds/click.wav", "Resources/logo.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " beside " << c.beside);
    project.GetSettings().SetLayout(c.layout);
    project.GetSettings().SetFileTableBesideExecutable(c.beside);
    // Each case has a folder of its own, "out00", "out01" and "out11", so a "menu.dat" or
    // extracted files from one case cannot affect the next.
    const fs::path folder = temp / ("out" + std::to_string(c.layout) + std::to_string(c.beside));
    fs::create_directories(folder);
    ASSERT_TRUE(PackageMenuProject(project, temp / "player", folder / "menu.bin"));
    const bool beside = c.layout == 1 && c.beside == 1;
    EXPECT_EQ(fs::exists(folder / "menu.dat"), beside);

    CResourcePackage reader;
    const std::u16string out = W(folder / "menu.bin");
    // One record serves for both blocks, since only the returned positions matter here.
    unfs::Settings record;
    const DWORD data = reader.ReadSettingsBlock(out, CResourcePackage::kSettingsMagic,
                                                static_cast<int>(reader.FindMarker(out)), record);
    const DWORD table = reader.ReadSettingsBlock(out, CResourcePackage::kProjectDataMagic,
                                                 static_cast<int>(data), record);
    ASSERT_NE(table, 0u);
    // The last argument of ExtractFiles has to match the source: true when the table lies in the
    // package itself, false when it is read from the separate file.
    const std::u16string source = beside ? W(folder / "menu.dat") : out;
    ASSERT_EQ(reader.ExtractFiles(source, W(folder / "work"), CResourcePackage::kFileTableMagic,
                                  static_cast<int>(table), !beside),
              1);
    EXPECT_EQ(FilesBelow(folder / "work"), c.files);
  }
}

// A failed packaging leaves neither an output nor a temporary file; a file already at the
// output stays as it was.
TEST_F(MenuPackageTest, FailureLeavesNothingBehind) {
  fs::create_directories(temp / "out");
  // Two different failures are tried: a player that does not exist, and an output whose folder
  // does not exist.
  EXPECT_FALSE(PackageMenuProject(project, temp / "no-player", temp / "out" / "menu"));
  EXPECT_FALSE(PackageMenuProject(project, temp / "player", temp / "missing" / "menu"));
  EXPECT_TRUE(fs::is_empty(temp / "out"));

  WriteAll(temp / "out" / "menu", "old");
  // Here the player path names a folder, which exists but cannot be read as a file. The output
  // already exists this time, so its old content has to survive.
  EXPECT_FALSE(PackageMenuProject(project, temp / "project", temp / "out" / "menu"));
  // Listing the whole folder would also reveal a temporary file left beside the output.
  EXPECT_EQ(FilesBelow(temp / "out"), std::vector<std::string>{"menu"});
  EXPECT_EQ(ReadAll(temp / "out" / "menu"), "old");
}

} // namespace
