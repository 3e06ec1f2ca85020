#pragma once
// The values of the running system that the built-in variables show: the Windows version
// profile, the user's special folders, the screen size and the local date and time. They all
// come from one provider, which a test replaces by one of its own.

#include "platform/base/system_info.h"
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

class ISystemValues {
public:
  virtual ~ISystemValues() = default;

  // The Windows version the player reports (see system_info.h).
  virtual OsVersion GetOsVersion() = 0;
  // The folder as a "/" path; empty when the system names none.
  virtual std::u16string GetSpecialFolder(SpecialFolder folder) = 0;
  // The size of the primary screen in pixels; {0, 0} without a display.
  virtual SIZE GetScreenSize() = 0;
  virtual LocalDateTime GetLocalDateTime() = 0;
};

// The provider in use: the one set for testing, else the system's own.
ISystemValues& GetSystemValues();
// The system's own provider (the Windows version of system_info.h, the XDG folders through
// QStandardPaths, the primary screen of the running QGuiApplication, the local clock).
ISystemValues& GetDefaultSystemValues();
// Replaces the provider (null restores the system's own). For tests; the caller keeps the
// provider alive while it is set.
void SetSystemValuesForTesting(ISystemValues* values);

// The folder of the player's state that survives a reboot (saved variable values):
// $XDG_STATE_HOME/vantorel when that is set and absolute, else ~/.local/state/vantorel. The
// folder is not created.
std::filesystem::path UserStateFolder();

} // namespace platform
