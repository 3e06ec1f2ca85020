#pragma once
// Regions as QRegion, for platform code that hands them to Qt (window shape, clipping).

#include "platform/gdi/region.h"

#include <QRegion>

namespace platform {

// The region's pixels; an empty QRegion for a handle that is not a region.
QRegion ToQRegion(HRGN region);
// A new region handle holding the given pixels.
HRGN FromQRegion(const QRegion& region);

} // namespace platform
