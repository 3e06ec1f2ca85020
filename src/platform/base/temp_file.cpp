/*
 * The stored path decides ownership: while it holds a name, Discard unlinks that file, and the
 * destructor calls Discard. CommitTo and Release clear it, so the file then stays on disk. A
 * failed commit keeps the name, and the file is still removed later.
 */
#include "platform/base/temp_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace platform {

TempFile::~TempFile() {
  Discard();
}

bool TempFile::Create(const std::filesystem::path& folder, std::string_view prefix,
                      std::string_view suffix) {
  Discard();
  std::string name = (folder.empty() ? std::filesystem::path(".") : folder).native();
  if (name.empty() || name.back() != '/') name.push_back('/');
  name.append(prefix);
  name.append("XXXXXX");
  name.append(suffix);
  int fd = -1;
  do {
    // mkostemps replaces the six X's in place, so name then holds the real file name; the suffix
    // length tells it where they end.
    fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  file_.Adopt(fd);
  path_ = name;
  return true;
}

bool TempFile::CommitTo(const std::filesystem::path& target, bool sync) {
  if (!file_.IsOpen() || path_.empty()) return false;
  if (sync && !file_.Sync()) return false;
  if (::rename(path_.c_str(), target.c_str()) != 0) return false;
  // The old name is forgotten right after the rename, so a later Discard cannot unlink it.
  path_.clear();
  if (sync) SyncFolder(target.parent_path());
  return true;
}

bool TempFile::ReplaceKeepingPermissions(const std::filesystem::path& target) {
  FileStatus status;
  const unsigned permissions = QueryPathStatus(target, status) && status.isRegular
                                   ? status.permissions
                                   : DefaultFilePermissions();
  // Permissions are set before the rename, so the target never appears with the temporary file's
  // own mode.
  return file_.SetPermissions(permissions) && CommitTo(target, true);
}

NativeFile TempFile::Release() {
  path_.clear();
  return std::move(file_);
}

void TempFile::Discard() {
  file_.Close();
  if (!path_.empty()) {
    ::unlink(path_.c_str());
    path_.clear();
  }
}

} // namespace platform
