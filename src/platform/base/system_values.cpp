/*
 * Derives the state folder from the environment, else from the home folder.
 */
#include "platform/base/system_values.h"

#include "platform/base/shell.h"

#include <cstdlib>

namespace platform {

std::filesystem::path UserStateFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) {
    std::filesystem::path folder(state);
    // A relative value is ignored and the home folder is used instead.
    if (folder.is_absolute()) return folder / "vantorel";
  }
  const std::filesystem::path home = HomeFolder();
  if (home.empty()) return std::filesystem::path();
  return home / ".local" / "state" / "vantorel";
}

} // namespace platform
