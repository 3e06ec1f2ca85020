#pragma once
// The running executable and the run of an external tool.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The path of the running executable; empty when it cannot be found.
std::filesystem::path GetRunningModulePath();

// Starts the program with the arguments (each passed as one argument, never re-split) in the
// working folder and waits for it to end without limit. Answers its exit code, or -1 when it
// could not be started or did not end normally.
int RunProgramAndWait(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& workingFolder);

} // namespace platform
