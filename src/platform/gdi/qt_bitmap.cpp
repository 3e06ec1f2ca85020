/*
 * Lays a QImage over a bitmap's pixels, with a format picked from its depth and, at 8 bpp, from
 * its colour table.
 */
#include "platform/gdi/qt_bitmap.h"

#include "platform/gdi/bitmap_object.h"

namespace platform {

QImage WrapDibAsQImage(HBITMAP bitmap) {
  BitmapObject* bmp = LookupBitmap(bitmap);
  if (!bmp || !bmp->bits) return QImage();
  QImage::Format format = QImage::Format_Invalid;
  // Grey needs all 256 entries with entry i equal to (i, i, i); one deviation, such as entry 7
  // holding 8, gives Indexed8, which PaintOnDc refuses to paint on.
  bool grey = bmp->bitsPerPixel == 8 && bmp->colors.size() == 256;
  for (unsigned i = 0; grey && i < 256; ++i) {
    const RGBQUAD& q = bmp->colors[i];
    grey = q.rgbBlue == i && q.rgbGreen == i && q.rgbRed == i;
  }
  switch (bmp->bitsPerPixel) {
  case 1:
    format = QImage::Format_Mono;
    break;
  case 8:
    format = grey ? QImage::Format_Grayscale8 : QImage::Format_Indexed8;
    break;
  case 16:
    format = QImage::Format_RGB555;
    break;
  case 24:
    format = QImage::Format_BGR888;
    break;
  case 32:
    format = QImage::Format_ARGB32;
    break;
  default:
    return QImage();
  }
  QImage image(bmp->bits.get(), bmp->width, bmp->height, bmp->stride, format);
  // These formats store indices, so Qt needs the table to turn them into colours.
  if (format == QImage::Format_Mono || format == QImage::Format_Indexed8) {
    QList<QRgb> table;
    for (const RGBQUAD& q : bmp->colors) table.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
    image.setColorTable(table);
  }
  return image;
}

} // namespace platform
