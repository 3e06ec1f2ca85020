/*
 * Passes the index on unchanged; the platform integration picks the colour.
 */
#include "platform/gdi/sys_colors.h"

#include "platform/base/integration.h"

namespace platform {

COLORREF GetSysColor(int index) {
  return GetIntegration().GetSysColor(index);
}

} // namespace platform
