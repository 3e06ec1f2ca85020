#pragma once
// Kinds of values of the running system that the built-in variables show (the platform
// integration object answers them, integration.h), and the folder of the player's state.

#include "platform/base/types.h"

#include <filesystem>
#include <string>

namespace platform {

// The user's folders that the built-in variables name.
enum class SpecialFolder : int {
  Documents,    // the XDG documents folder
  LocalAppData, // $XDG_DATA_HOME, ~/.local/share by default
  Desktop,      // the XDG desktop folder
  Music,        // the XDG music folder
  Pictures,     // the XDG pictures folder
};

// A local date and time as the clock reads it.
struct LocalDateTime {
  int year = 0;
  int month = 0;     // 1..12
  int day = 0;       // 1..31
  int dayOfWeek = 0; // 0 Sunday .. 6 Saturday
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};

// The folder of the player's state that survives a reboot (saved variable values):
// $XDG_STATE_HOME/vantorel when that is set and absolute, else ~/.local/state/vantorel. The
// folder is not created.
std::filesystem::path UserStateFolder();

} // namespace platform
