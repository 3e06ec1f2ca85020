/*
 * Turns the platform id, product type and version numbers into one small code, and derives a name
 * and an NT test from it. GetWindowsVersionCode feeds the system's report to
 * ClassifyWindowsVersion and keeps the result; IsNtPlatform builds on that code and keeps its own
 * answer. Because the two answers are held in separate globals, a reset has to clear both.
 */
#include "storage/version_code.h"

using platform::OsVersion;

namespace {
int g_versionCode = 0;
// -1 marks the answer as not worked out yet, since 0 is a real answer here.
int g_isNt = -1;
} // namespace

int ClassifyWindowsVersion(const OsVersion& v) {
  const bool workstation = v.productType == platform::VER_NT_WORKSTATION;
  if (v.platformId == platform::VER_PLATFORM_WIN32_WINDOWS) {
    if (v.major != 4) return 0;
    switch (v.minor) {
    case 0:
      return 2;
    case 10:
      return 4;
    case 90:
      return 5;
    default:
      return 0;
    }
  }
  if (v.platformId != platform::VER_PLATFORM_WIN32_NT) return 0;
  switch (v.major) {
  case 3:
    return v.minor == 51 ? 1 : 0;
  case 4:
    return v.minor == 0 ? 3 : 0;
  case 5:
    if (v.minor == 0) return 6;
    if (v.minor == 1) return 7;
    // Minor versions from 2 up arrive here: 5.2 on an x64 workstation shares code 7 with 5.1,
    // while a server or a non-x64 system gets 8.
    return workstation && v.x64 ? 7 : 8;
  case 6:
    switch (v.minor) {
    case 0:
      return workstation ? 9 : 10;
    case 1:
      return workstation ? 11 : 12;
    case 2:
    case 3:
      return workstation ? 14 : 15;
    default:
      return 0;
    }
  default:
    return v.major > 6 ? 100 : 0;
  }
}

std::u16string GetWindowsVersionName(int code) {
  switch (code) {
  case 1:
    return u"NT351";
  case 2:
    return u"WIN95";
  case 3:
    return u"NT40";
  case 4:
    return u"WIN98";
  case 5:
    return u"WINME";
  case 6:
    return u"WIN2K";
  case 7:
    return u"WINXP";
  case 8:
    return u"WINSERVER2003";
  case 9:
    return u"WINVISTA";
  case 10:
    return u"WINSERVER2008";
  case 11:
    return u"WIN7";
  case 12:
    return u"WINSERVER2008SR2";
  case 14:
    return u"WIN8";
  case 15:
    return u"WINSERVER2012";
  default:
    return {};
  }
}

int GetWindowsVersionCode() {
  if (g_versionCode != 0) return g_versionCode;
  g_versionCode = ClassifyWindowsVersion(platform::GetOsVersion());
  return g_versionCode;
}

bool IsNtPlatform() {
  if (g_isNt == -1) {
    const int code = GetWindowsVersionCode();
    g_isNt = (code == 0 || code == 2 || code == 4 || code == 5) ? 0 : 1;
  }
  return g_isNt != 0;
}

void ResetWindowsVersionCache() {
  g_versionCode = 0;
  g_isNt = -1;
}
