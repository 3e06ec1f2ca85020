#pragma once
// What the drawn kinds share to put their images on the page.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"

// Blends a premultiplied 32-bpp image onto the bitmap the target context holds, its top-left
// corner at (x, y), with per-pixel alpha (source over, constant alpha 255). False when nothing
// could be blended.
bool BlendImageOnto(HDC target, HBITMAP image, int x, int y);
// Whether the area meets the clip rectangle (any area meets no clip rectangle).
bool MeetsClip(const RECT& area, const RECT* clip);
