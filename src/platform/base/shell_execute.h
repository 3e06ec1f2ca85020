#pragma once
// The shell's "execute" for the player's actions: a program starts with its line of parameters
// split into arguments (never read by a shell); a document or a folder, and an address, go to
// the desktop's opener.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct ShellExecuteRequest {
  // A program, a document, a folder (stored paths, "\" or "/", in any case) or an address.
  std::u16string file;
  // The command line of a program (Windows rules, see command_line.h); documents take none.
  std::u16string parameters;
  // A program's working folder; empty: the player's own.
  std::u16string directory;
  bool runAs = false; // a program runs with the administrator's rights (see program_launcher.h)
  bool wait = false;  // wait for a program to end
  std::uint32_t waitMilliseconds = 0; // 0: without limit
};

// An address names its scheme: a letter, then letters, digits, "+", "-" or "." (two characters
// at least, so that a drive letter is no scheme), then ":".
bool IsShellAddress(std::u16string_view text);

// True when the program was started or the desktop took the document, folder or address. A
// file with a separator is a path; a bare name is looked up in PATH first and then taken as a
// path. A runnable file starts as a program; any other file or folder that exists, and an
// address, goes to the desktop's opener; anything else fails.
bool ShellExecute(const ShellExecuteRequest& request);

} // namespace platform
