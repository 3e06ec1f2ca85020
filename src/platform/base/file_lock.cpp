/*
 * Takes an exclusive flock on a separate lock file: the constructor makes a missing folder, opens
 * the file and blocks until the lock is granted, and a failure on the way returns early with fd_
 * still -1.
 */
#include "platform/base/file_lock.h"

#include "platform/base/shell.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

FileLock::FileLock(const fs::path& lockFile) {
  std::error_code ec;
  const fs::path folder = lockFile.parent_path();
  if (!folder.empty() && !fs::exists(folder, ec)) {
    if (!CreateDirectories(folder)) return;
    fs::permissions(folder, fs::perms::owner_all, ec);
  }
  int fd = -1;
  do {
    fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  int locked = -1;
  // A signal can interrupt the wait, which is no failure, so the call is repeated on EINTR.
  do {
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  // Closing the file releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

fs::path FileLock::LockFileOf(const fs::path& file) {
  fs::path lock = file;
  lock += ".lock";
  return lock;
}

} // namespace platform
