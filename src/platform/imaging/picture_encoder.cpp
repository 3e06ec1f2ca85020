/*
 * Encodes a bitmap in memory as BMP, PNG, JPEG or TIFF by wrapping it as a QImage and writing it
 * through a QImageWriter into a byte buffer.
 */
#include "platform/imaging/picture_encoder.h"

#include "platform/gdi/qt_bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

namespace platform {

bool EncodeBitmap(HBITMAP bitmap, ImageFormat format, std::vector<BYTE>& out) {
  // Cleared before any check, so a failed call leaves no old bytes behind.
  out.clear();
  const char* name = nullptr;
  switch (format) {
  case ImageFormat::Bmp:
    name = "bmp";
    break;
  case ImageFormat::Png:
    name = "png";
    break;
  case ImageFormat::Jpeg:
    name = "jpeg";
    break;
  case ImageFormat::Tiff:
    name = "tiff";
    break;
  default:
    return false;
  }
  const QImage image = WrapDibAsQImage(bitmap);
  if (image.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  // A buffer has no file name to derive a format from, so it is named here; write() fails if Qt
  // has no handler for it.
  QImageWriter writer(&buffer, name);
  // JPEG holds no alpha: the channel is dropped.
  const QImage source = format == ImageFormat::Jpeg && image.hasAlphaChannel()
                            ? image.convertToFormat(QImage::Format_RGB32)
                            : image;
  if (!writer.write(source)) return false;
  out.assign(bytes.begin(), bytes.end());
  return !out.empty();
}

} // namespace platform
