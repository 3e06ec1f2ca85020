#pragma once
// AlphaBlend (alpha_blend.h) with its 8-bpp targets and its 8- and 16-bpp sources composed pixel
// by pixel, each colour searched for in the target's colour table one entry at a time: the
// reference of the row forms for those depths. Inside the gdi room, its tests and benchmarks only.

#include "platform/gdi/alpha_blend.h"

namespace platform {

BOOL AlphaBlendScalar(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                      BLENDFUNCTION blend);

} // namespace platform
