#include "platform/ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace platform;

TEST(FileDialogs, ConfirmOverwriteAsksOnlyForExistingFiles) {
  const std::filesystem::path missing =
      std::filesystem::temp_directory_path() / "vantorel-no-such-folder" / "missing.txt";
  EXPECT_EQ(ConfirmOverwriteA(nullptr, missing.c_str()), 1);
}

} // namespace
