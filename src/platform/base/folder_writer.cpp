/*
 * Creates files below a root folder that Open holds as a descriptor, so Open must succeed first.
 * CreateFile walks the folder names one by one through OpenSubfolder, opening each relative to the
 * one before and refusing links, and hands the new file's descriptor to the caller's NativeFile.
 */
#include "platform/base/folder_writer.h"

#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes.
struct FdCloser {
  int fd = -1;
  explicit FdCloser(int f) : fd(f) {}
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
};

} // namespace

FolderWriter::~FolderWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderWriter::Open(const fs::path& folder) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  std::error_code ec;
  fs::create_directories(folder, ec);
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd_ >= 0;
}

int FolderWriter::OpenSubfolder(int parent, const std::string& name) {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(parent, name.c_str(), flags);
  if (fd >= 0 || errno != ENOENT) return fd;

  // No folder of exactly that name: one that differs only in case is the same folder on Windows.
  const int listFd = ::openat(parent, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd >= 0) {
    // On success the directory stream owns listFd and closedir closes it; only a failed fdopendir
    // leaves it to be closed here.
    if (DIR* dir = ::fdopendir(listFd)) {
      const std::u16string wanted = Utf8ToUtf16(name);
      std::string match;
      while (const dirent* e = ::readdir(dir)) {
        if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) continue;
        if (EqualsNoCase(Utf8ToUtf16(e->d_name), wanted)) {
          match = e->d_name;
          break;
        }
      }
      ::closedir(dir);
      if (!match.empty()) {
        fd = ::openat(parent, match.c_str(), flags);
        if (fd >= 0) return fd;
      }
    } else {
      ::close(listFd);
    }
  }
  if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
  return ::openat(parent, name.c_str(), flags);
}

bool FolderWriter::CreateFile(const std::vector<std::u16string>& components, NativeFile& out) {
  out.Close();
  if (fd_ < 0 || components.empty()) return false;
  // All names are checked before the first folder is made, so a refused path leaves nothing
  // behind.
  for (const auto& c : components) {
    if (!IsPlainName(c)) return false;
  }
  int dir = fd_;
  FdCloser owned(-1);
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    const int next = OpenSubfolder(dir, Utf16ToUtf8(components[i]));
    if (next < 0) return false;
    // The previous folder is closed only once the next is open. The root's fd_ is never put in
    // owned, so it stays open for later files.
    if (owned.fd >= 0) ::close(owned.fd);
    owned.fd = next;
    dir = next;
  }
  const std::string name = Utf16ToUtf8(components.back());
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no reader. Whatever is not a regular
  // file is then turned away, and the flag is cleared before the descriptor is handed over.
  const int fd = ::openat(dir, name.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  out.Adopt(fd);
  return true;
}

} // namespace platform
