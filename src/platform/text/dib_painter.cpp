#include "platform/text/dib_painter_p.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/qt_bitmap.h"
#include "platform/gdi/qt_region.h"

#include <QImage>
#include <QRegion>

#include <cstring>
#include <optional>

namespace platform {

namespace {

QImage DrawableImage(HDC dc) {
  QImage image = WrapDibAsQImage(GetCurrentBitmap(dc));
  if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_Indexed8) {
    return QImage();
  }
  return image;
}

bool Paint(QImage& image, const QRegion& clip, QPoint origin,
           const std::function<void(QPainter&)>& paint) {
  image.setDotsPerMeterX(kTextDotsPerMeter);
  image.setDotsPerMeterY(kTextDotsPerMeter);
  QPainter painter;
  if (!painter.begin(&image)) return false;
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(origin);
  painter.setClipRegion(clip);
  paint(painter);
  return painter.end();
}

} // namespace

bool CanPaintOnContextBitmap(HDC dc, QRect* bounds) {
  const QImage image = DrawableImage(dc);
  if (image.isNull()) return false;
  if (bounds) *bounds = image.rect();
  return true;
}

bool PaintOnContextBitmap(HDC dc, const QRect& area, const std::function<void(QPainter&)>& paint) {
  QImage target = DrawableImage(dc);
  if (target.isNull()) return false;
  // The context's clip region holds too.
  QRegion reach(area.intersected(target.rect()));
  if (const std::optional<QRegion> dcClip = DcClipRegion(dc)) reach &= *dcClip;
  const QRect cut = reach.boundingRect();
  if (reach.isEmpty()) return true;

  if (target.format() == QImage::Format_ARGB32) {
    // Qt leaves the edge pixels of glyphs premultiplied in straight-alpha images: draw on a
    // premultiplied copy of the area and put it back as straight alpha.
    QImage work = target.copy(cut).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (work.isNull() || !Paint(work, reach, -cut.topLeft(), paint)) return false;
    const QImage back = work.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cut.height(); ++y) {
      std::memcpy(target.scanLine(cut.top() + y) + cut.left() * 4, back.constScanLine(y),
                  static_cast<std::size_t>(cut.width()) * 4);
    }
    return true;
  }
  // The painter must draw on the bitmap's own memory, not on a copy.
  const uchar* memory = target.constBits();
  target.setDotsPerMeterX(kTextDotsPerMeter);
  if (target.constBits() != memory) return false;
  return Paint(target, reach, QPoint(0, 0), paint);
}

} // namespace platform
