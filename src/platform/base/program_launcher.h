#pragma once
// Starting programs for the player's actions: the program gets its arguments as a vector (no
// shell reads them), may run with the administrator's rights through pkexec, and is waited for
// only when the caller asks. A program that is not waited for, or that is still running when
// the wait ends, is collected once it ends without anyone blocking on it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ProgramLaunch {
  std::filesystem::path program;
  std::vector<std::string> arguments;  // after the program's own name
  std::filesystem::path workingFolder; // empty: the player's own
  // Run through pkexec when it is installed (which asks for the administrator's password);
  // without it the program runs with the player's rights.
  bool elevated = false;
  bool wait = false;
  std::uint32_t waitMilliseconds = 0; // 0: until the program ends
};

struct LaunchedProgram {
  bool started = false;
  int processId = 0;
  bool ended = false; // waited for until it ended
  int exitCode = -1;  // when it ended normally
};

LaunchedProgram LaunchProgram(const ProgramLaunch& launch);

// Whether the path names a regular file that this process may run.
bool IsRunnableFile(const std::filesystem::path& path);
// A name with a "/" when it is runnable; else the first runnable file of that name in the
// folders of PATH. Empty when there is none.
std::filesystem::path FindProgram(std::string_view name);

} // namespace platform
