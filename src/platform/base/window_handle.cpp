/*
 * Asks the platform integration on each call and stores no handle.
 */
#include "platform/base/window_handle.h"

#include "platform/base/integration.h"

namespace platform {

HWND GetMainWindowHandle() {
  return GetIntegration().GetMainWindow();
}

} // namespace platform
