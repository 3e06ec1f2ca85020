#include "platform/base/user_folders.h"

#include "platform/base/shell.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The value of an environment variable when it is an absolute path.
fs::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return fs::path();
  return fs::path(value);
}

// A folder of this user's alone, not reached through a symbolic link.
bool IsPrivateFolder(const fs::path& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace

fs::path PrivateTempFolder() {
  fs::path folder = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
  if (folder.empty()) {
    fs::path base = AbsoluteFromEnvironment("TMPDIR");
    if (base.empty()) base = "/tmp";
    folder = base / ("vantorel-" + std::to_string(::getuid()));
    // Made in one step with its mode: a folder that is there already is checked below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return fs::path();
  }
  return IsPrivateFolder(folder) ? folder : fs::path();
}

fs::path UserConfigFolder() {
  fs::path folder = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  return folder.empty() ? HomeFolder() / ".config" : folder;
}

fs::path SharedDataFolder() {
  if (const char* dirs = std::getenv("XDG_DATA_DIRS")) {
    std::string_view list(dirs);
    while (!list.empty()) {
      const std::size_t end = list.find(':');
      const std::string_view entry = list.substr(0, end);
      if (!entry.empty() && entry.front() == '/') return fs::path(std::string(entry));
      if (end == std::string_view::npos) break;
      list.remove_prefix(end + 1);
    }
  }
  return "/usr/local/share";
}

} // namespace platform
