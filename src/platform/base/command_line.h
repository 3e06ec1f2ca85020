#pragma once
// Command lines as Windows programs read them, for the programs that the player starts with a
// line of parameters: the line becomes the argument vector that the program receives, and no
// shell ever sees it.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments of a command line. Spaces and tabs outside double quotes separate arguments; a
// double quote starts or ends a quoted part (which may hold spaces and may be empty); inside
// quotes two double quotes stand for one. Backslashes are literal unless they come before a
// double quote: then each pair gives one backslash, and an odd one left over makes the quote a
// literal one.
std::vector<std::u16string> SplitCommandLine(std::u16string_view line);

} // namespace platform
