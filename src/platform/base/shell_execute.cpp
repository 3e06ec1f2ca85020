/*
 * Sorts a request by what its file text turns out to be. An address goes to the desktop's opener
 * before any path lookup, a runnable file is launched, and any other path that exists is handed to
 * the opener. The parameters, directory, runAs and wait settings reach only a launched program.
 */
#include "platform/base/shell_execute.h"

#include "platform/base/command_line.h"
#include "platform/base/desktop_opener.h"
#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"
#include "platform/base/program_launcher.h"

#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

fs::path LocateFile(std::u16string_view file) {
  if (file.find_first_of(u"/\\") == std::u16string_view::npos) {
    if (fs::path program = FindProgram(Utf16ToUtf8(file)); !program.empty()) return program;
  }
  return ResolveFsPath(file);
}

} // namespace

bool IsShellAddress(std::u16string_view text) {
  const std::size_t colon = text.find(u':');
  // The colon must stand at index 2 or later: "C:\x" has it at 1 and stays a path, while "ab:"
  // passes.
  if (colon == std::u16string_view::npos || colon < 2 || !IsAsciiLetter(text[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char16_t c = text[i];
    if (!IsAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
      return false;
  }
  return true;
}

bool ShellExecute(const ShellExecuteRequest& request) {
  if (request.file.empty()) return false;
  if (IsShellAddress(request.file)) return GetDesktopOpener().OpenAddress(request.file);
  const fs::path path = LocateFile(request.file);
  if (IsRunnableFile(path)) {
    ProgramLaunch launch;
    launch.program = path;
    for (const std::u16string& argument : SplitCommandLine(request.parameters))
      launch.arguments.push_back(Utf16ToUtf8(argument));
    if (!request.directory.empty()) launch.workingFolder = ResolveFsPath(request.directory);
    launch.elevated = request.runAs;
    launch.wait = request.wait;
    launch.waitMilliseconds = request.waitMilliseconds;
    // Only the started flag is passed on, so true says nothing about how the program ended, even
    // with wait set.
    return LaunchProgram(launch).started;
  }
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  return GetDesktopOpener().OpenPath(path);
}

} // namespace platform
