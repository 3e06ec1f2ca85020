#include "model/new_guid.h"

#include <cstring>
#include <random>

GUID CreateNewGuid() {
  // One generator for the process, seeded once from the system's entropy source.
  static std::mt19937_64 generator{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  GUID id;
  do {
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    BYTE bytes[16];
    std::memcpy(bytes, &high, 8);
    std::memcpy(bytes + 8, &low, 8);
    bytes[7] = static_cast<BYTE>((bytes[7] & 0x0F) | 0x40); // version 4 (high nibble of Data3)
    bytes[8] = static_cast<BYTE>((bytes[8] & 0x3F) | 0x80); // variant 1
    std::memcpy(&id, bytes, sizeof(id));
  } while (IsEqualGuid(id, platform::GUID_NULL));
  return id;
}
