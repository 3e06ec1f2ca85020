#pragma once
// Damages the project-data block of a package made by our writer: its magic, which follows the
// settings block after the marker, is overwritten with zero bytes. False when the file holds no
// package.

#include "platform/base/fs_path.h"
#include "storage/resource_package.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace test_common {

inline bool DamageProjectDataBlock(const std::filesystem::path& file) {
  CResourcePackage reader;
  const DWORD marker = reader.FindMarker(platform::FromFsPath(file));
  if (marker == 0) return false;
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekg(static_cast<std::streamoff>(marker) + 4);
  unsigned char length[4] = {};
  bytes.read(reinterpret_cast<char*>(length), 4);
  if (!bytes) return false;
  const std::uint32_t n = length[0] | (length[1] << 8) | (length[2] << 16) |
                          (static_cast<std::uint32_t>(length[3]) << 24);
  bytes.seekp(static_cast<std::streamoff>(marker) + 8 + n);
  bytes.write("\0\0\0\0", 4);
  return static_cast<bool>(bytes);
}

} // namespace test_common
