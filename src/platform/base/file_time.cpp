/*
 * Converts between Unix seconds with nanoseconds and 100-ns ticks counted from 1601, by adding or
 * subtracting the distance between the two epochs.
 */
#include "platform/base/file_time.h"

#include <ctime>

namespace platform {

namespace {
// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;
} // namespace

FILETIME FileTimeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
  const std::int64_t minSeconds = -kUnixEpochInFileTime / kTicksPerSecond;
  // Checked before the multiplication, so that it cannot overflow; the one second taken off leaves
  // room for the nanosecond part.
  const std::int64_t maxSeconds = (INT64_MAX - kUnixEpochInFileTime) / kTicksPerSecond - 1;
  if (seconds < minSeconds) return FILETIME{};
  if (seconds > maxSeconds) seconds = maxSeconds;
  const std::int64_t ticks = kUnixEpochInFileTime + seconds * kTicksPerSecond + nanoseconds / 100;
  return Uint64ToFileTime(ticks < 0 ? 0 : static_cast<UINT64>(ticks));
}

void FileTimeToUnix(FILETIME time, std::int64_t& seconds, std::int64_t& nanoseconds) {
  const std::int64_t ticks = static_cast<std::int64_t>(FileTimeToUint64(time) & INT64_MAX);
  std::int64_t rel = ticks - kUnixEpochInFileTime;
  seconds = rel / kTicksPerSecond;
  std::int64_t rest = rel % kTicksPerSecond;
  // Division rounds toward zero, so times before 1970 need a step down: a rel of -1 gives second 0
  // and rest -1, then second -1 and 999999900 nanoseconds.
  if (rest < 0) {
    rest += kTicksPerSecond;
    --seconds;
  }
  nanoseconds = rest * 100;
}

FILETIME CurrentFileTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return FileTimeFromUnix(now.tv_sec, now.tv_nsec);
}

} // namespace platform
