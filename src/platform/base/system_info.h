#pragma once
// Facts about the running system as the player's callers expect them from Windows.

#include <string>

namespace platform {

inline constexpr int VER_PLATFORM_WIN32s = 0;
inline constexpr int VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr int VER_PLATFORM_WIN32_NT = 2;
inline constexpr int VER_NT_WORKSTATION = 1;
inline constexpr int VER_NT_DOMAIN_CONTROLLER = 2;
inline constexpr int VER_NT_SERVER = 3;

struct OsVersion {
  int platformId = VER_PLATFORM_WIN32_NT;
  int major = 10;
  int minor = 0;
  int productType = VER_NT_WORKSTATION;
  bool x64 = true;
};

// The version the player reports, as the platform integration answers it (integration.h): NT
// 10.0 workstation on x64 by default.
OsVersion GetOsVersion();

// The full path of the running executable ("/" separators); empty when the system does not
// tell it.
std::u16string GetModuleFileName();
// The id of the running process.
unsigned long GetCurrentProcessId();

} // namespace platform
