/*
 * Checks that the overwrite question is asked for an existing file and skipped for a missing one,
 * with 1 meaning go ahead and 0 meaning stop.
 */
#include "platform/ui/file_dialogs.h"

#include "common/test_integration.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace platform;

TEST(FileDialogs, ConfirmOverwriteAsksOnlyForExistingFiles) {
  const std::filesystem::path missing =
      std::filesystem::temp_directory_path() / "vantorel-no-such-folder" / "missing.txt";
  EXPECT_EQ(ConfirmOverwriteA(nullptr, missing.c_str()), 1);
  EXPECT_TRUE(TestPlatform().MessageBoxes().empty());
  const std::filesystem::path existing = std::filesystem::path(VANTOREL_TEST_DATA) / "audio" / "tone.wav";
  // The test platform gives this answer in place of a user: IDYES becomes 1, IDNO becomes 0.
  TestPlatform().SetMessageBoxAnswer(IDYES);
  EXPECT_EQ(ConfirmOverwriteA(nullptr, existing.c_str()), 1);
  TestPlatform().SetMessageBoxAnswer(IDNO);
  EXPECT_EQ(ConfirmOverwriteA(nullptr, existing.c_str()), 0);
  // Two boxes for the existing file, none from the missing one.
  ASSERT_EQ(TestPlatform().MessageBoxes().size(), 2u);
  EXPECT_EQ(TestPlatform().MessageBoxes()[0].caption, u"Warning");
  EXPECT_EQ(TestPlatform().MessageBoxes()[0].text,
            u"File already exists\n" + existing.u16string() + u"\nOverwrite ?");
  EXPECT_EQ(TestPlatform().MessageBoxes()[0].type, MB_YESNO | MB_ICONWARNING);
}

} // namespace
