#pragma once
// An advisory lock that processes of this player take on a lock file before they read, change and
// write back a file they share, so that one process never overwrites what another has just
// written. The lock is exclusive, held from construction until the object goes, and released by
// the system when the process ends. It guards only against processes that take it too.

#include <filesystem>

namespace platform {

class FileLock {
public:
  // Opens (making it when needed, with its folder) the lock file and waits until the lock is
  // held. Held() tells whether that worked.
  explicit FileLock(const std::filesystem::path& lockFile);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }

  // The lock file of a shared file: its name with ".lock" appended, in the same folder.
  static std::filesystem::path LockFileOf(const std::filesystem::path& file);

private:
  int fd_ = -1;
};

} // namespace platform
