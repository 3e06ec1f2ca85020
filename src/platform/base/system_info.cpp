#include "platform/base/system_info.h"

#include <optional>

namespace platform {

namespace {
std::optional<OsVersion>& OverrideVersion() {
  static std::optional<OsVersion> version;
  return version;
}
} // namespace

OsVersion GetOsVersion() {
  return OverrideVersion().value_or(OsVersion{});
}

void SetOsVersionForTesting(const OsVersion* version) {
  if (version)
    OverrideVersion() = *version;
  else
    OverrideVersion().reset();
}

} // namespace platform
