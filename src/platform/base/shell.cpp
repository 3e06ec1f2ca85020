/*
 * Both file writers here take the same path: a TempFile in the target's folder receives the bytes,
 * then the permission bits, and CommitTo renames it over the target. A return before the rename
 * leaves the TempFile to its destructor, which removes it, so the target keeps its old content.
 * The copy commits without flushing to disk, the atomic write with it. The functions report
 * failure only as false or an empty path, never with a reason.
 */
#include "platform/base/shell.h"

#include "platform/base/native_file.h"
#include "platform/base/temp_file.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The name start of the temporary files that replace a file.
constexpr std::string_view kTempPrefix = ".vantorel-tmp-";

} // namespace

bool MoveToTrash(const fs::path& path) {
  std::error_code ec;
  // symlink_status looks at a link itself, so a link whose target is gone still counts as present.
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
  // The result of create_directories is false for a folder that was already there, so the answer
  // comes from this check.
  return fs::is_directory(path, ec);
}

bool CopyFileReplacing(const fs::path& from, const fs::path& to) {
  // Opened without blocking, so that a pipe or a device in place of the file is refused at once
  // instead of waiting for a writer.
  NativeFile source;
  int fd = -1;
  do {
    fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  source.Adopt(fd);
  struct stat info {};
  // Checking the open descriptor instead of the path ensures that the file tested is the one read
  // below.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::error_code ec;
  // The link itself is tested, so a link to a folder passes and is replaced.
  if (fs::is_directory(fs::symlink_status(to, ec))) return false;

  TempFile temporary;
  if (!temporary.Create(to.parent_path(), kTempPrefix, "")) return false;
  NativeFile& out = temporary.File();
  std::vector<BYTE> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(source.Descriptor(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    const auto size = static_cast<std::size_t>(got);
    if (out.Write(buffer.data(), size) != size) return false;
  }
  // The times to the nanosecond, so that the copy compares equal to its source.
  const struct timespec times[2] = {info.st_atim, info.st_mtim};
  // The times come after the last write, which would change them again; the mask drops the setuid,
  // setgid and sticky bits.
  return out.SetPermissions(info.st_mode & 0777) && ::futimens(out.Descriptor(), times) == 0 &&
         temporary.CommitTo(to, false);
}

bool WriteFileAtomically(const fs::path& path, std::span<const BYTE> bytes, unsigned mode) {
  TempFile temporary;
  if (!temporary.Create(path.parent_path(), kTempPrefix, "")) return false;
  NativeFile& out = temporary.File();
  return out.Write(bytes.data(), bytes.size()) == bytes.size() && out.SetPermissions(mode & 0777) &&
         temporary.CommitTo(path, true);
}

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home);
  struct passwd entry {};
  struct passwd* result = nullptr;
  std::vector<char> buffer(16384);
  // getpwuid_r also returns 0 when the user has no entry, and then only the null result tells.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir)
    return fs::path(result->pw_dir);
  return fs::path();
}

} // namespace platform
