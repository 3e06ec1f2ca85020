/*
 * Limits a count to the possible keys, then steps down from the end to the last key present.
 */
#include "actions/stored_list.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kLastRecordKey = 0xFFFF;

} // namespace

int CapStoredCount(unfs::Settings& record, int count, int firstKey) {
  // With firstKey 1, a count of 70000 is cut to 65535 and -1 becomes 0.
  int n = std::clamp(count, 0, kLastRecordKey - firstKey + 1);
  while (n > 0 && !record.SelectKey(static_cast<std::uint32_t>(firstKey + n - 1)).HasKey()) --n;
  return n;
}
