/*
 * Exercises a project manager against real files in a temporary folder: texts read from a resource
 * module beside the executable, and the replacing, opening and closing of the one project it
 * holds. WriteModule builds a module by hand, and a manager constructed afterwards on the same
 * executable path reads it back. The project tests take the project pointer afresh after each
 * create or open, since both put a new object in place of the old one. Whether a project has
 * windows tells a loaded or filled one from an empty one.
 */
#include "player/project_manager.h"

#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"
#include "player_fixture.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace player_test;
namespace fs = std::filesystem;

class ProjectManagerTest : public ::testing::Test {
protected:
  void SetUp() override { InstallKinds(); }

  // A resource module beside the executable whose string block 7 (strings 96 to 111) holds the
  // texts given by id.
  void WriteModule(const std::vector<std::pair<UINT, std::u16string>>& strings) {
    const fs::path module = CProjectManager::ResourceModulePath(executable_);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the update below opens it.
    std::ofstream(module, std::ios::binary) << "code";
    std::vector<BYTE> block;
    // A string block holds sixteen consecutive ids, and block n starts at (n - 1) * 16, so block 7
    // starts at 96. A text given with an id outside 96 to 111 is dropped without an error, and of
    // two texts with one id the later wins.
    for (UINT id = 96; id < 112; ++id) {
      std::u16string text;
      for (const auto& [key, value] : strings) {
        if (key == id) text = value;
      }
      // Each string is its length in UTF-16 units, low byte first, then the units with no
      // terminator: 3000 units give B8 0B. An id without text still writes its two zero bytes, as
      // later strings are found by counting from the start of the block.
      block.push_back(static_cast<BYTE>(text.size() & 0xFF));
      block.push_back(static_cast<BYTE>(text.size() >> 8));
      for (char16_t c : text) {
        block.push_back(static_cast<BYTE>(c & 0xFF));
        block.push_back(static_cast<BYTE>(c >> 8));
      }
    }
    platform::ResourceUpdate update;
    // A failed assertion here returns from WriteModule only; the calling test runs on and fails at
    // its own checks.
    ASSERT_TRUE(update.Begin(module, false));
    ASSERT_TRUE(update.Update(platform::ResourceId(platform::RT_STRING),
                              platform::ResourceId(WORD{7}), platform::kResourceLanguageEnUs,
                              block.data(), block.size()));
    ASSERT_TRUE(update.End(false));
  }

  test_common::TempFolder folder_;
  // Initialised from folder_, so it has to be declared after it. Only the path is used: no test
  // here creates the executable itself.
  fs::path executable_ = folder_ / "Setup.exe";
};

TEST_F(ProjectManagerTest, ResourceModuleIsBesideTheExecutable) {
  EXPECT_EQ(CProjectManager::ResourceModulePath(folder_ / "Setup.exe"), folder_ / "Setup.form");
  EXPECT_EQ(CProjectManager::ResourceModulePath(folder_ / "player"), folder_ / "player.form");
}

TEST_F(ProjectManagerTest, StringsOfTheResourceModule) {
  {
    // Constructed while no module exists, which must give a null module and empty texts rather
    // than a failure.
    CProjectManager missing(executable_);
    EXPECT_EQ(missing.GetResourceModule(), nullptr);
    EXPECT_EQ(missing.LoadResourceStringW(kProductFolderStringId), u"");
  }
  // The id has to lie in block 7, or WriteModule would leave the text out, and must differ from
  // 102, which is expected to be empty below.
  WriteModule({{kProductFolderStringId, u"Vantorel Menus"}});
  CProjectManager manager(executable_);
  ASSERT_NE(manager.GetResourceModule(), nullptr);
  EXPECT_EQ(manager.LoadResourceStringW(kProductFolderStringId), u"Vantorel Menus");
  EXPECT_EQ(manager.LoadResourceStringW(102), u"");  // in the block, empty
  EXPECT_EQ(manager.LoadResourceStringW(5000), u""); // no such block
}

TEST_F(ProjectManagerTest, OverlongStringIsCut) {
  WriteModule({{100, std::u16string(3000, u'x')}});
  CProjectManager manager(executable_);
  EXPECT_EQ(manager.LoadResourceStringW(100).size(), CProjectManager::kMaxResourceString);
}

TEST_F(ProjectManagerTest, PlugInsAreNotLoadedYet) {
  CProjectManager manager(executable_);
  EXPECT_EQ(manager.GetKind(), 0);
  EXPECT_EQ(manager.LoadPlugin((folder_ / "a.plm").string()), 0);
}

TEST_F(ProjectManagerTest, CreateProjectReplacesTheProjectWithAnEmptyOne) {
  CProjectManager manager(executable_);
  EXPECT_EQ(manager.GetProject(), nullptr);
  EXPECT_EQ(manager.CloseProject(), 1); // nothing to close
  EXPECT_EQ(manager.GetProject(), nullptr);

  ASSERT_EQ(manager.CreateProject(), 1);
  CProject* first = manager.GetProject();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(manager.OwnsProject());
  EXPECT_EQ(first->GetOwner(), &manager);
  EXPECT_EQ(first->GetManagerUpdateUI(), manager.GetProjectUpdateUI());
  // The window marks this project. Comparing the two pointers would prove nothing, because the
  // second project may be allocated at the address of the first.
  AddWindow(*first, u"Main");
  ASSERT_TRUE(first->HasWindows());

  ASSERT_EQ(manager.CreateProject(), 1);
  CProject* second = manager.GetProject();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->HasWindows());
  EXPECT_EQ(second->GetOwner(), &manager);
  EXPECT_TRUE(manager.GetProjectPath().empty());

  EXPECT_TRUE(manager.CloseProjectChecked());
  EXPECT_EQ(manager.GetProject(), nullptr);
}

TEST_F(ProjectManagerTest, OpenProjectKeepsAnEmptyProjectOnFailure) {
  const std::u16string path = platform::FromFsPath(folder_ / "menu.dat");
  {
    CProject saved;
    AddWindow(saved, u"Main");
    ASSERT_EQ(saved.Save(path, 0xffffff), 1);
  }
  CProjectManager manager(executable_);
  ASSERT_EQ(manager.OpenProject(path), 1);
  ASSERT_NE(manager.GetProject(), nullptr);
  EXPECT_TRUE(manager.GetProject()->HasWindows());
  EXPECT_EQ(manager.GetProjectPath(), path);

  // The failed open does not leave the earlier project in place: its window and its path are both
  // gone, and an empty project owned by the manager stands instead.
  EXPECT_EQ(manager.OpenProject(platform::FromFsPath(folder_ / "missing.dat")), 0);
  ASSERT_NE(manager.GetProject(), nullptr);
  EXPECT_FALSE(manager.GetProject()->HasWindows());
  EXPECT_EQ(manager.GetProject()->GetOwner(), &manager);
  EXPECT_TRUE(manager.GetProjectPath().empty());
}

} // namespace
