#pragma once
// Regions as QRegion, for platform code that hands them to Qt (window shape, clipping).

#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"

#include <QRegion>

#include <optional>

namespace platform {

// The region's pixels; an empty QRegion for a handle that is not a region.
QRegion ToQRegion(HRGN region);
// A new region handle holding the given pixels.
HRGN FromQRegion(const QRegion& region);
// The clip region of a device context (dc.h); none for a context without one or a dead handle.
std::optional<QRegion> DcClipRegion(HDC dc);

} // namespace platform
