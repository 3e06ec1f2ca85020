#pragma once
// AlphaBlend (alpha_blend.h) with its 8-bpp targets composed pixel by pixel and every colour
// searched in the target's colour table: the reference of the row form for grey ramps and of the
// kept entries for other tables. Inside the gdi room and its tests only.

#include "platform/gdi/alpha_blend.h"

namespace platform {

BOOL AlphaBlendScalar(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw,
                      int sh, BLENDFUNCTION blend);

} // namespace platform
