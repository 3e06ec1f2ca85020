/*
 * Takes the version from the integration object, and the executable's path and process id from the
 * system.
 */
#include "platform/base/system_info.h"

#include "platform/base/fs_path.h"
#include "platform/base/integration.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace platform {

OsVersion GetOsVersion() {
  return GetIntegration().GetOsVersion();
}

std::u16string GetModuleFileName() {
  std::error_code error;
  // This link points to the running executable, so its target is the path.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::u16string() : FromFsPath(path);
}

unsigned long GetCurrentProcessId() {
  return static_cast<unsigned long>(::getpid());
}

} // namespace platform
