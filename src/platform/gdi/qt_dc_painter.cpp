#include "platform/gdi/qt_dc_painter.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/qt_bitmap.h"
#include "platform/gdi/qt_region.h"

#include <cstring>

namespace platform {

bool PaintOnDc(HDC dc, const QRect& area, const std::function<void(QPainter&)>& paint) {
  QImage target = WrapDibAsQImage(GetCurrentBitmap(dc));
  if (target.isNull() || target.format() == QImage::Format_Mono ||
      target.format() == QImage::Format_Indexed8)
    return false;
  QRegion reach(area & target.rect());
  if (const std::optional<QRegion> clip = DcClipRegion(dc)) reach &= *clip;
  if (reach.isEmpty()) return true;
  const QRect box = reach.boundingRect();

  if (target.format() == QImage::Format_ARGB32) {
    // Qt leaves the edge pixels of shapes premultiplied in straight-alpha images: paint on a
    // premultiplied copy of the area and put it back as straight alpha.
    QImage work = target.copy(box).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
      QPainter painter(&work);
      painter.translate(-box.topLeft());
      painter.setClipRegion(reach);
      paint(painter);
    }
    const QImage back = work.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < box.height(); ++y)
      std::memcpy(target.scanLine(box.top() + y) + box.left() * 4, back.constScanLine(y),
                  static_cast<std::size_t>(box.width()) * 4);
    return true;
  }
  // The painter must draw on the bitmap's own memory, not on a copy.
  const uchar* memory = target.constBits();
  QPainter painter(&target);
  if (!painter.isActive() || target.constBits() != memory) return false;
  painter.setClipRegion(reach);
  paint(painter);
  return true;
}

} // namespace platform
