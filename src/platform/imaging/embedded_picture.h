#pragma once
// Pictures that documents embed as stored bytes of a named kind (rich text holds PNG, JPEG,
// device-independent bitmaps and metafiles this way), decoded for display as a QImage. Platform
// code only (it names Qt types).

#include <QByteArray>
#include <QImage>

namespace platform {

enum class EmbeddedPictureKind : unsigned char {
  None, // no kind named
  Png,
  Jpeg,
  PackedDib,    // a device-independent bitmap without its 14-byte file header
  DeviceBitmap, // a device-dependent bitmap: not decoded
  Wmf,          // a Windows metafile, played by the imaging kit at 96 dots per inch
  Emf,          // not decoded
  MacPict,      // not decoded
  Os2Metafile   // not decoded
};

// The largest picture that is decoded: its longer side and its pixels in all.
struct EmbeddedPictureLimits {
  int maxSide = 0;
  long long maxPixels = 0;
};

// The pixels a run of decodings (the pictures of one document) may still decode.
class PixelBudget {
public:
  explicit PixelBudget(long long pixels) : left_(pixels) {}
  // Takes the pixels from the budget; false, taking nothing, when fewer are left.
  bool Take(long long pixels) {
    if (pixels > left_) return false;
    left_ -= pixels;
    return true;
  }

private:
  long long left_;
};

// The picture of the stored bytes; a null image when the kind is not decoded, the bytes are
// damaged, or the picture exceeds the limits or what is left of the budget. The picture's pixels
// are taken from the budget as soon as its size is known: a PNG, JPEG or bitmap whose header
// passes the checks counts even when its pixel data then turns out damaged.
QImage DecodeEmbeddedPicture(EmbeddedPictureKind kind, const QByteArray& bytes,
                             const EmbeddedPictureLimits& limits, PixelBudget& budget);

} // namespace platform
