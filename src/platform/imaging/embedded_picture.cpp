/*
 * Decodes a picture embedded in other data to a QImage, or to a null one on failure. PNG, JPEG and
 * stored bitmaps go through Qt, the last after BmpFromPackedDib has made them a full BMP file;
 * metafiles go through DecodePicture and have their rows copied over. Both paths ask WithinLimits
 * first and then take width * height pixels from the caller's budget.
 */
#include "platform/imaging/embedded_picture.h"

#include "platform/imaging/imaging.h"

#include <QBuffer>
#include <QImageReader>
#include <cstring>

namespace platform {

namespace {

// Adds the 14-byte file header that a stored device-independent bitmap lacks.
QByteArray BmpFromPackedDib(const QByteArray& dib) {
  if (dib.size() < 16) return {};
  auto u32 = [&](int at) {
    // The inner cast stops a byte of 0x80 or more from sign-extending where char is signed.
    return static_cast<quint32>(static_cast<unsigned char>(dib[at])) |
           (static_cast<quint32>(static_cast<unsigned char>(dib[at + 1])) << 8) |
           (static_cast<quint32>(static_cast<unsigned char>(dib[at + 2])) << 16) |
           (static_cast<quint32>(static_cast<unsigned char>(dib[at + 3])) << 24);
  };
  const quint32 headerSize = u32(0);
  if (headerSize < 12 || headerSize > static_cast<quint32>(dib.size())) return {};
  quint32 colors = 0;
  int bitCount = 0;
  quint32 compression = 0;
  if (headerSize == 12) {
    bitCount = static_cast<unsigned char>(dib[10]) | (static_cast<unsigned char>(dib[11]) << 8);
    // colors counts table entries first and then bytes; this header form has 3-byte entries, so 8
    // bpp gives 256 * 3 = 768.
    if (bitCount <= 8) colors = 1u << bitCount;
    colors *= 3;
  } else {
    if (dib.size() < 40) return {};
    bitCount = static_cast<unsigned char>(dib[14]) | (static_cast<unsigned char>(dib[15]) << 8);
    compression = u32(16);
    quint32 used = u32(32);
    // A count of 0 means the full table for the depth: 16 entries at 4 bpp.
    if (used == 0 && bitCount <= 8) used = 1u << bitCount;
    if (used > 256) used = 256;
    colors = used * 4;
    // Only the 40-byte header has its masks behind it; longer headers contain them.
    if (headerSize == 40 && (compression == 3 || compression == 6))
      colors += compression == 3 ? 12 : 16; // the colour masks after the header
  }
  // A 40-byte header at 8 bpp with a full table puts the pixels at 14 + 40 + 1024 = 1078.
  const quint32 offBits = 14 + headerSize + colors;
  const quint32 total = 14 + static_cast<quint32>(dib.size());
  QByteArray bmp;
  bmp.reserve(static_cast<qsizetype>(total));
  auto put32 = [&](quint32 v) {
    for (int i = 0; i < 4; ++i) bmp.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  bmp.append('B');
  bmp.append('M');
  put32(total);
  put32(0);
  put32(offBits);
  bmp.append(dib);
  return bmp;
}

bool WithinLimits(long long width, long long height, const EmbeddedPictureLimits& limits) {
  return width <= limits.maxSide && height <= limits.maxSide && width * height <= limits.maxPixels;
}

// A Windows metafile, played by the imaging kit.
QImage DecodeMetafile(const QByteArray& bytes, const EmbeddedPictureLimits& limits,
                      PixelBudget& budget) {
  Picture picture;
  if (!DecodePicture(reinterpret_cast<const BYTE*>(bytes.constData()),
                     static_cast<std::size_t>(bytes.size()), ImageFormat::Wmf, &picture))
    return {};
  if (!WithinLimits(picture.width, picture.height, limits) ||
      !budget.Take(static_cast<long long>(picture.width) * picture.height))
    return {};
  QImage image(picture.width, picture.height, QImage::Format_BGR888);
  if (image.isNull()) return {};
  // The two row strides can differ, so rows are copied one by one, pixels without padding.
  const std::size_t stride = static_cast<std::size_t>(Picture::Stride(picture.width));
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(image.scanLine(y), picture.pixels.data() + stride * static_cast<std::size_t>(y),
                static_cast<std::size_t>(picture.width) * 3);
  return image;
}

// A PNG, JPEG or BMP file through Qt's image readers, its size checked before its pixels are
// read.
QImage DecodeWithQt(QByteArray bytes, const char* format, const EmbeddedPictureLimits& limits,
                    PixelBudget& budget) {
  if (bytes.isEmpty()) return {};
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // The kind decides the reader; content of another format fails instead of being sniffed.
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  // The budget is asked last, so a picture over the limits takes nothing from it.
  if (!size.isValid() || size.width() <= 0 || size.height() <= 0 ||
      !WithinLimits(size.width(), size.height(), limits) ||
      !budget.Take(static_cast<long long>(size.width()) * size.height()))
    return {};
  QImage image;
  if (!reader.read(&image)) return {};
  return image;
}

} // namespace

QImage DecodeEmbeddedPicture(EmbeddedPictureKind kind, const QByteArray& bytes,
                             const EmbeddedPictureLimits& limits, PixelBudget& budget) {
  switch (kind) {
  case EmbeddedPictureKind::Png:
    return DecodeWithQt(bytes, "png", limits, budget);
  case EmbeddedPictureKind::Jpeg:
    return DecodeWithQt(bytes, "jpeg", limits, budget);
  case EmbeddedPictureKind::PackedDib:
    // A bitmap that cannot be given a file header arrives empty and comes out as a null image.
    return DecodeWithQt(BmpFromPackedDib(bytes), "bmp", limits, budget);
  case EmbeddedPictureKind::Wmf:
    return DecodeMetafile(bytes, limits, budget);
  default:
    return {};
  }
}

} // namespace platform
