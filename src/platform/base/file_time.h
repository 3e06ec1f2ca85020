#pragma once
// FILETIME: 100-nanosecond intervals since 1601-01-01 UTC, as the stored formats hold file times,
// and its conversions from and to the Unix clock.

#include "platform/base/types.h"

#include <cstdint>

namespace platform {

struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
  friend bool operator==(const FILETIME&, const FILETIME&) = default;
};
static_assert(sizeof(FILETIME) == 8, "FILETIME must be 8 bytes");

inline constexpr UINT64 FileTimeToUint64(FILETIME t) {
  return (static_cast<UINT64>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}
inline constexpr FILETIME Uint64ToFileTime(UINT64 v) {
  return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFFu), static_cast<DWORD>(v >> 32)};
}

// Seconds and nanoseconds since 1970-01-01 UTC to a FILETIME; times before 1601 become 0.
FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds);
// The other way round.
void FileTimeToUnix(FILETIME time, std::int64_t& seconds, std::int64_t& nanoseconds);
// The current time (UTC).
FILETIME CurrentFileTime();

} // namespace platform

using platform::FILETIME;
