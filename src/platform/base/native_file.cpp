/*
 * Wraps a POSIX file descriptor in an owning, movable object and adds helpers for copying, status,
 * permissions and syncing. Reads and writes share one loop that resumes partial transfers, so a
 * short count means end of file or an error. Writes also ask the platform integration how many
 * bytes may be written and report back how many were. A closed file holds descriptor -1, which the
 * methods check before they use it.
 */
#include "platform/base/native_file.h"

#include "platform/base/integration.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// How many of count bytes the platform integration lets a write put on the disk.
std::size_t AllowedByFault(std::size_t count) {
  // The min keeps an answer above count from stretching the write past the caller's buffer.
  return std::min(count, GetIntegration().WritableBytes(count));
}

// Tells the integration of a write of done bytes (of count, allowed of them by the integration);
// a write the integration cut short fails as a full disk would. Answers done.
std::size_t AfterFaultedWrite(std::size_t done, std::size_t count, std::size_t allowed) {
  GetIntegration().CountWrittenBytes(done);
  // With count 100 and 60 allowed, 60 bytes are written and errno says the disk is full. When
  // everything was allowed, errno stays as the system call left it.
  if (done < count && allowed < count) errno = ENOSPC;
  return done;
}

// Moves up to count bytes with step(moved), which answers what one system call moved (or -1),
// until all are moved, the call moves nothing or fails; interrupted calls are repeated. Answers
// the number of bytes moved.
template <class Step> std::size_t Transfer(std::size_t count, Step step) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = step(done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

FILETIME FromTimespec(const struct statx_timestamp& t) {
  return FileTimeFromUnix(t.tv_sec, t.tv_nsec);
}

// Leaves searchable unset, because the mode bits alone do not tell whether this process may enter
// a folder; the callers fill it in.
void FillStatus(const struct statx& sx, FileStatus& status) {
  const unsigned mode = sx.stx_mode;
  status.isDirectory = S_ISDIR(mode);
  status.isRegular = S_ISREG(mode);
  status.permissions = mode & 07777;
  // Looks at the owner's write bit only, not at whether this process may write.
  status.writable = (mode & S_IWUSR) != 0;
  status.size = sx.stx_size;
  status.lastAccess = FromTimespec(sx.stx_atime);
  status.lastWrite = FromTimespec(sx.stx_mtime);
  // Not every file system records a creation time; the mask tells whether the field was filled,
  // and the last write time stands in otherwise.
  status.creation = (sx.stx_mask & STATX_BTIME) ? FromTimespec(sx.stx_btime) : status.lastWrite;
}

bool ToTimespecs(const FILETIME* lastAccess, const FILETIME* lastWrite, timespec times[2]) {
  const FILETIME* in[2] = {lastAccess, lastWrite};
  for (int i = 0; i < 2; ++i) {
    if (!in[i]) {
      times[i].tv_sec = 0;
      // Makes futimens leave this time as it is; the seconds are ignored then. The array order,
      // access before write, is the one futimens expects.
      times[i].tv_nsec = UTIME_OMIT;
      continue;
    }
    std::int64_t s = 0, ns = 0;
    FileTimeToUnix(*in[i], s, ns);
    times[i].tv_sec = static_cast<time_t>(s);
    times[i].tv_nsec = static_cast<long>(ns);
  }
  return true;
}

} // namespace

NativeFile::~NativeFile() {
  Close();
}

NativeFile::NativeFile(NativeFile&& other) noexcept : fd_(other.fd_) {
  // Leaves one owner, otherwise both destructors would close the same descriptor.
  other.fd_ = -1;
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept {
  // Without this test a self-assignment would close the file and lose its descriptor.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

// The previous file is closed first, so after a failure the object is closed, not back on its old
// file. Access without either flag opens for reading.
bool NativeFile::Open(const std::filesystem::path& path, unsigned access,
                      FileDisposition disposition) {
  Close();
  int flags = O_CLOEXEC;
  const bool read = (access & kFileRead) != 0;
  const bool write = (access & kFileWrite) != 0;
  if (read && write)
    flags |= O_RDWR;
  else if (write)
    flags |= O_WRONLY;
  else
    flags |= O_RDONLY;
  switch (disposition) {
  case FileDisposition::CreateNew:
    flags |= O_CREAT | O_EXCL;
    break;
  case FileDisposition::CreateAlways:
    flags |= O_CREAT | O_TRUNC;
    break;
  case FileDisposition::OpenExisting:
    break;
  case FileDisposition::OpenAlways:
    flags |= O_CREAT;
    break;
  case FileDisposition::TruncateExisting:
    flags |= O_TRUNC;
    break;
  }
  // Checked before the open call, because the effect of O_TRUNC on a read-only open is
  // unspecified.
  if ((flags & O_TRUNC) && !write) return false;
  int fd = -1;
  do {
    // The mode matters only when a file is created, and the process's umask narrows it.
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st {};
  // Opening a folder for reading succeeds on Linux, so folders are turned away here.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

// Takes ownership of the descriptor. A negative one leaves the object closed, which lets a caller
// pass on the result of a failed open and notice it at the next call.
void NativeFile::Adopt(int descriptor) {
  Close();
  fd_ = descriptor;
}

bool NativeFile::Close() {
  if (fd_ < 0) return false;
  const int rc = ::close(fd_);
  // Forgotten even when close reports an error: Linux has released the number by then, and a
  // second close could hit a file opened since.
  fd_ = -1;
  return rc == 0;
}

std::size_t NativeFile::Read(void* buffer, std::size_t count) {
  if (fd_ < 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  return Transfer(count,
                  [&](std::size_t moved) { return ::read(fd_, out + moved, count - moved); });
}

std::size_t NativeFile::ReadAt(UINT64 offset, void* buffer, std::size_t count) {
  // off_t is signed, so larger offsets would turn negative in the cast.
  if (fd_ < 0 || offset > static_cast<UINT64>(INT64_MAX)) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  return Transfer(count, [&](std::size_t moved) {
    return ::pread(fd_, out + moved, count - moved, static_cast<off_t>(offset + moved));
  });
}

std::size_t NativeFile::Write(const void* buffer, std::size_t count) {
  if (fd_ < 0) return 0;
  const std::size_t allowed = AllowedByFault(count);
  const auto* in = static_cast<const unsigned char*>(buffer);
  const std::size_t done = Transfer(
      allowed, [&](std::size_t moved) { return ::write(fd_, in + moved, allowed - moved); });
  return AfterFaultedWrite(done, count, allowed);
}

// Does not move the file position, so a Write after it continues from the old position, not behind
// these bytes.
std::size_t NativeFile::WriteAt(UINT64 offset, const void* buffer, std::size_t count) {
  if (fd_ < 0 || offset > static_cast<UINT64>(INT64_MAX)) return 0;
  const std::size_t allowed = AllowedByFault(count);
  const auto* in = static_cast<const unsigned char*>(buffer);
  const std::size_t done = Transfer(allowed, [&](std::size_t moved) {
    return ::pwrite(fd_, in + moved, allowed - moved, static_cast<off_t>(offset + moved));
  });
  return AfterFaultedWrite(done, count, allowed);
}

// The methods 0, 1 and 2 count from the start, the current position and the end. position is set
// only on success.
bool NativeFile::Seek(std::int64_t distance, int method, UINT64* position) {
  if (fd_ < 0) return false;
  int whence = SEEK_SET;
  if (method == 1)
    whence = SEEK_CUR;
  else if (method == 2)
    whence = SEEK_END;
  else if (method != 0)
    return false;
  const off_t pos = ::lseek(fd_, static_cast<off_t>(distance), whence);
  if (pos < 0) return false;
  if (position) *position = static_cast<UINT64>(pos);
  return true;
}

UINT64 NativeFile::Tell() const {
  if (fd_ < 0) return 0;
  const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  // 0 also stands for a closed file or one that cannot seek.
  return pos < 0 ? 0 : static_cast<UINT64>(pos);
}

bool NativeFile::Truncate(UINT64 size) {
  if (fd_ < 0 || size > static_cast<UINT64>(INT64_MAX)) return false;
  int rc = 0;
  do {
    rc = ::ftruncate(fd_, static_cast<off_t>(size));
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool NativeFile::GetSize(UINT64& size) const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
  size = static_cast<UINT64>(st.st_size);
  return true;
}

bool NativeFile::Sync() {
  return fd_ >= 0 && ::fsync(fd_) == 0;
}

bool NativeFile::GetStatus(FileStatus& status) const {
  if (fd_ < 0) return false;
  struct statx sx {};
  // The empty path with AT_EMPTY_PATH asks about the descriptor itself, so the answer holds even
  // if the file was renamed.
  if (::statx(fd_, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
  FillStatus(sx, status);
  status.searchable = false;
  return true;
}

// The first time is ignored; a null for either of the others keeps that time unchanged.
bool NativeFile::SetTimes(const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  if (fd_ < 0) return false;
  timespec times[2];
  ToTimespecs(lastAccess, lastWrite, times);
  return ::futimens(fd_, times) == 0;
}

bool NativeFile::SetPermissions(unsigned permissions) {
  return fd_ >= 0 && ::fchmod(fd_, static_cast<mode_t>(permissions & 07777)) == 0;
}

// Works in pieces of at most 1 MiB, so 2.5 MiB goes as 1, 1 and 0.5. A source that ends early or a
// short write gives false, with the earlier pieces already in target. Neither file's position
// moves.
bool CopyFileBytes(NativeFile& source, UINT64 from, NativeFile& target, UINT64 to, UINT64 size) {
  constexpr UINT64 kChunk = 1u << 20;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(size, kChunk)));
  for (UINT64 done = 0; done < size;) {
    const auto chunk = static_cast<std::size_t>(std::min(size - done, kChunk));
    if (source.ReadAt(from + done, buffer.data(), chunk) != chunk ||
        target.WriteAt(to + done, buffer.data(), chunk) != chunk)
      return false;
    done += chunk;
  }
  return true;
}

bool QueryPathStatus(const std::filesystem::path& path, FileStatus& status) {
  struct statx sx {};
  // Flags of 0 follow symbolic links, so the status is that of the link's target.
  if (path.empty() || ::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return false;
  FillStatus(sx, status);
  status.searchable = status.isDirectory && ::access(path.c_str(), X_OK) == 0;
  return true;
}

unsigned DefaultFilePermissions() {
  // umask tells the old mask only while setting a new one, hence the second call that puts it
  // back. A mask of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

bool SyncFolder(const std::filesystem::path& folder) {
  // An empty path, as parent_path gives for a bare file name, means the current folder. Syncing a
  // folder makes creations and renames in it durable.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Runs body in a forked child, so the limit and any memory changes stay out of this process. The
// answer is the low 8 bits of body's result, 255 also when the limit could not be set, and -1 when
// forking or waiting failed or a signal ended the child. SIGXFSZ is ignored so that a write past
// the limit fails with an error instead of killing the child.
int RunWithFileSizeLimit(UINT64 limitBytes, int (*body)(void*), void* context) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    limit.rlim_cur = static_cast<rlim_t>(limitBytes);
    limit.rlim_max = static_cast<rlim_t>(limitBytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(255);
    ::_exit(body(context) & 0xFF);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace platform
