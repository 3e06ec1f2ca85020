#pragma once
// Moving a region: the region layer keeps regions as rectangles and offers no offset of its own.

#include "platform/gdi/region.h"

// Moves every rectangle of the region by (dx, dy), in place; false for a handle that is not a
// region.
bool OffsetRegion(HRGN region, int dx, int dy);
