/*
 * Orders the reported version by major, then minor number, against 4.90.
 */
#include "player/windows_version.h"

#include "platform/base/system_info.h"

bool IsOlderThanWindowsMe() {
  const platform::OsVersion version = platform::GetOsVersion();
  return version.major < 4 || (version.major == 4 && version.minor < 90);
}
