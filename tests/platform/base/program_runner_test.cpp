/*
 * Runs real programs and checks the exit code, the arguments, the working folder and the -1 given
 * for a path that names no program.
 */
#include "platform/base/program_runner.h"

#include <gtest/gtest.h>

namespace {

TEST(RunProgramAndWait, PassesArgumentsWholeAndAnswersTheExitCode) {
  EXPECT_EQ(platform::RunProgramAndWait("/bin/sh", {"-c", "exit 3"}, "/"), 3);
  // With -c, sh takes the next argument as $0, so its spaces and quotes must arrive unsplit.
  EXPECT_EQ(
      platform::RunProgramAndWait("/bin/sh", {"-c", "test \"$0\" = 'a \"b\" c'", "a \"b\" c"}, "/"),
      0);
  EXPECT_EQ(platform::RunProgramAndWait("/bin/sh", {"-c", "test \"$(pwd)\" = /tmp"}, "/tmp"), 0);
  EXPECT_EQ(platform::RunProgramAndWait("/nonexistent/tool", {}, "/"), -1);
  EXPECT_FALSE(platform::GetRunningModulePath().empty());
}

} // namespace
