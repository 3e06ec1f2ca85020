#pragma once
// Painting with Qt onto the bitmap a memory device context holds, for the text room's drawing
// code: the painter works on the bitmap's own memory, or, for a 32-bpp bitmap with straight
// alpha, on a premultiplied copy of the area that is put back afterwards.

#include "platform/gdi/gdi_object.h"

#include <QPainter>
#include <QRect>

#include <functional>

namespace platform {

// Dots per metre of 96 dots per inch, as QImage keeps its resolution (96.012 dpi, which Qt
// rounds to 96).
inline constexpr int kTextDotsPerMeter = 3780;

// Whether the context holds a bitmap Qt can draw on (8 bpp grey, 16, 24 or 32 bpp); its size
// goes to bounds when it does.
bool CanPaintOnContextBitmap(HDC dc, QRect* bounds);

// Runs paint with an antialiasing painter in the coordinates of the bitmap the context holds,
// clipped to area and to the context's clip region. False when the bitmap cannot be drawn on or
// the painter cannot start; true, without calling paint, when nothing of area is left to draw.
bool PaintOnContextBitmap(HDC dc, const QRect& area, const std::function<void(QPainter&)>& paint);

} // namespace platform
