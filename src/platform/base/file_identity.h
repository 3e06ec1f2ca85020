#pragma once
// The identity of a file on this system: its device and inode. Two paths name the same file
// exactly when their identities are equal (links and different spellings included).

#include "platform/base/native_file.h"
#include "platform/base/types.h"

#include <filesystem>

namespace platform {

struct FileIdentity {
  UINT64 device = 0;
  UINT64 inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// False when nothing is at the path (a link is followed).
bool GetFileIdentity(const std::filesystem::path& path, FileIdentity& identity);
bool GetFileIdentity(const NativeFile& file, FileIdentity& identity);

} // namespace platform
