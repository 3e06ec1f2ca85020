/*
 * Moves files to the trash, checks and creates folders, copies and writes whole files, and finds
 * the home folder. Copying and writing share one path: the data goes into a temporary file beside
 * the target, which gets its mode and is then renamed over the target. A failure before the rename
 * leaves the old target as it was, and the temporary file is removed when its object goes.
 */
#include "platform/shell.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Closes a file descriptor when it goes.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  bool Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    // Forgotten even when close fails, so that a second Close cannot hit a descriptor number
    // reused in the meantime.
    fd_ = -1;
    return result == 0;
  }

private:
  int fd_;
};

// A temporary file next to a target; removed when it goes unless it was renamed into place.
class TemporaryFile {
public:
  // The same folder keeps the later rename within one file system. mkostemp writes the chosen name
  // over the six X's, hence the writable, null-terminated buffer. On failure path_ stays empty and
  // Valid is false; Fd and Commit must not be called then.
  explicit TemporaryFile(const fs::path& target) {
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string name = (folder / ".vantorel-tmp-XXXXXX").native();
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd >= 0) {
      fd_ = std::make_unique<FileDescriptor>(fd);
      path_ = buffer.data();
    }
  }
  ~TemporaryFile() {
    if (fd_) fd_->Close();
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Valid() const { return fd_ && fd_->Valid(); }
  int Fd() const { return fd_->Get(); }

  // Closes the file and renames it over the target.
  bool Commit(const fs::path& target) {
    // Closing may report a late write error, so it comes before the rename. On either failure
    // path_ stays set and the destructor deletes the file.
    if (!fd_->Close()) return false;
    if (::rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    return true;
  }

private:
  std::unique_ptr<FileDescriptor> fd_;
  std::string path_;
};

// A write may take only part of the data: of 100 bytes with 60 written, the next round starts at
// byte 60 with 40 left.
bool WriteAll(int fd, const BYTE* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void SyncFolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());
}

} // namespace

bool MoveToTrash(const fs::path& path) {
  std::error_code ec;
  // The link itself is looked at, not what it points to, so a dangling link can still be trashed.
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found || ec) return false;
  return QFile::moveToTrash(QString::fromStdString(path.native()));
}

bool IsEnterableDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

bool CreateDirectories(const fs::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that is already there, so the answer comes from
  // what now stands at the path.
  return fs::is_directory(path, ec);
}

bool CopyFileReplacing(const fs::path& from, const fs::path& to) {
  FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!source.Valid()) return false;
  struct stat info {};
  // Asked of the open descriptor, so the mode and times belong to the very file being read.
  if (::fstat(source.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(to, ec))) return false;

  TemporaryFile temporary(to);
  if (!temporary.Valid()) return false;
  std::vector<BYTE> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(source.Get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    if (!WriteAll(temporary.Fd(), buffer.data(), static_cast<std::size_t>(got))) return false;
  }
  // mkostemp creates the file for its owner only. The mask drops set-id and sticky bits: 04755
  // becomes 0755.
  if (::fchmod(temporary.Fd(), info.st_mode & 0777) != 0) return false;
  const struct timespec times[2] = {info.st_atim, info.st_mtim};
  // Set after the last write, which would otherwise move the modification time again.
  if (::futimens(temporary.Fd(), times) != 0) return false;
  return temporary.Commit(to);
}

bool WriteFileAtomically(const fs::path& path, std::span<const BYTE> bytes, unsigned mode) {
  TemporaryFile temporary(path);
  if (!temporary.Valid()) return false;
  if (!WriteAll(temporary.Fd(), bytes.data(), bytes.size())) return false;
  if (::fchmod(temporary.Fd(), static_cast<mode_t>(mode & 0777)) != 0) return false;
  // The data must reach the disk before the new name points to it, or a crash could leave a short
  // file there. Syncing the folder afterwards makes the rename itself last; its outcome does not
  // change the result.
  if (::fsync(temporary.Fd()) != 0) return false;
  if (!temporary.Commit(path)) return false;
  SyncFolderOf(path);
  return true;
}

fs::path HomeFolder() {
  // An empty HOME counts as unset. The user database is asked next, and its strings lie in buffer,
  // so the path is copied out before returning.
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home);
  struct passwd entry {};
  struct passwd* result = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir)
    return fs::path(result->pw_dir);
  return fs::path();
}

} // namespace platform
