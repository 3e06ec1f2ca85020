/*
 * Fills an identity from stat for a path or fstat for an open file; on failure both return false
 * and leave the caller's identity as it was, so test the result before using it.
 */
#include "platform/base/file_identity.h"

#include <sys/stat.h>

namespace platform {

bool GetFileIdentity(const std::filesystem::path& path, FileIdentity& identity) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  identity.device = static_cast<UINT64>(st.st_dev);
  identity.inode = static_cast<UINT64>(st.st_ino);
  return true;
}

bool GetFileIdentity(const NativeFile& file, FileIdentity& identity) {
  struct stat st {};
  if (!file.IsOpen() || ::fstat(file.Descriptor(), &st) != 0) return false;
  identity.device = static_cast<UINT64>(st.st_dev);
  identity.inode = static_cast<UINT64>(st.st_ino);
  return true;
}

} // namespace platform
