#pragma once
// The Qt icon behind an icon handle. Inside the ui room only.

#include "platform/ui/icon.h"

#include <QIcon>

namespace platform {

// The icon's picture; a null icon for a dead handle.
QIcon QtIconOf(HICON icon);

} // namespace platform
