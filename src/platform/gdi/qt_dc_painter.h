#pragma once
// Qt painting into the bitmap a memory device context holds, for platform code that draws with
// QPainter (themed parts, frame controls, text).

#include "platform/gdi/gdi_object.h"

#include <QPainter>
#include <QRect>

#include <functional>

namespace platform {

// Runs paint with a painter in the context's coordinates that reaches only area and the
// context's clip region. A 32 bpp bitmap (straight alpha) is painted through a premultiplied copy
// of the area that is put back afterwards. False when the context holds no bitmap Qt can paint
// on (1 and 8 bpp with a colour table, 4 bpp, a device bitmap).
bool PaintOnDc(HDC dc, const QRect& area, const std::function<void(QPainter&)>& paint);

} // namespace platform
