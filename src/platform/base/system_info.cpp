#include "platform/base/system_info.h"

#include "platform/base/integration.h"

namespace platform {

OsVersion GetOsVersion() {
  return GetIntegration().GetOsVersion();
}

} // namespace platform
