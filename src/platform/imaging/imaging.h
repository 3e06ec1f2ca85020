#pragma once
// The imaging kit: picture files decoded by their content into 24-bit colour with an optional
// alpha layer or transparent palette index.
//
// An Image holds one decoded picture. Like BMP files, a freshly decoded image keeps its rows
// bottom-up (row 0 of Bits() and AlphaPointer() is the bottom row); Flip() reverses the rows of
// the colour and the alpha layer together, so that both run top-down as the memory of our DIB
// sections does. MakeBitmap() always gives an upright picture whatever the row order.
//
// Every decoder refuses pictures larger than kMaxImageSide on a side or kMaxImagePixels in all,
// and formats without compression refuse headers that ask for more pixels than the file holds.

#include "platform/gdi/bitmap.h"
#include "platform/imaging/picture.h"
#include "platform/base/types.h"

#include <cstddef>
#include <cstdio>

namespace platform {

enum class ImageFormat : int {
  Unknown = 0, // as an argument: detect the format from the content
  Bmp = 1,
  Gif = 2,
  Jpeg = 3,
  Png = 4,
  Ico = 5, // icons and cursors
  Tiff = 6,
  Tga = 7,
  Pcx = 8,
  Wbmp = 9,
  Wmf = 10,
  Jpeg2000 = 11, // JP2 files and bare code streams
  Mng = 12,      // MNG and JNG
  Ska = 13,
  Raw = 14, // camera raw files
  Emf = 15, // recognised, not decoded
};

inline constexpr int kMaxImageSide = 32767;
inline constexpr long long kMaxImagePixels = 100'000'000;
// Files larger than this are not read at all.
inline constexpr std::size_t kMaxImageFileBytes = std::size_t{512} << 20;

// The format of the bytes, or Unknown. Formats whose files carry no signature (TGA, WBMP, SKA)
// are recognised by a plausible header whose pixel data fits the size.
ImageFormat DetectImageFormat(const BYTE* data, std::size_t size);

// Decodes into *out (top-down rows, Picture's layout); false and *out emptied on any failure.
// format Unknown detects it from the content.
bool DecodePicture(const BYTE* data, std::size_t size, ImageFormat format, Picture* out);

class Image {
public:
  explicit Image(ImageFormat format = ImageFormat::Unknown);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  Image(Image&&) = default;
  Image& operator=(Image&&) = default;

  // Decodes the rest of an open stream (read from its current position) or a memory buffer.
  // format Unknown detects it from the content; otherwise only that format is tried (or, when
  // the image was made with a format, that one). Any picture held before is dropped first.
  bool Decode(std::FILE* file, ImageFormat format = ImageFormat::Unknown);
  bool Decode(const BYTE* data, std::size_t size, ImageFormat format = ImageFormat::Unknown);
  // Drops the picture.
  void Destroy();

  bool IsValid() const { return picture_.IsValid(); }
  int Width() const { return picture_.width; }
  int Height() const { return picture_.height; }
  // 24 for a decoded picture, 0 for none.
  int BitsPerPixel() const { return IsValid() ? 24 : 0; }
  // The format the picture was decoded from (Unknown when none).
  ImageFormat Format() const { return decoded_; }

  // Pictures are held with 24 bits per pixel once decoded: true when there is one.
  bool ConvertTo24Bits() { return IsValid(); }
  // Reverses the row order of the colour rows and the alpha layer; false without a picture.
  bool Flip();
  bool RowsTopDown() const { return topDown_; }

  // A new 24-bpp DIB section of the picture (upright, owned by the caller); null without one.
  HBITMAP MakeBitmap() const;

  bool HasAlpha() const { return picture_.HasAlpha(); }
  // width * height alpha bytes in the image's row order; null without an alpha layer.
  BYTE* AlphaPointer();
  // The colour rows (Picture::Stride(width) bytes each) in the image's row order.
  BYTE* Bits();

  // The palette index of the file that stands for transparency, negative when none.
  int TransparentIndex() const { return picture_.transparentIndex; }
  // The colour of that index (blue, green, red; reserved 0).
  RGBQUAD TransparentColor() const;

  // The picture, upright (top-down rows); the image is left empty.
  Picture TakePicture();

private:
  // Brings the memory into the row order that the caller sees.
  void SyncRows();

  ImageFormat format_;
  ImageFormat decoded_ = ImageFormat::Unknown;
  Picture picture_;
  bool topDown_ = false;      // row order as the caller sees it
  bool memoryTopDown_ = true; // row order of picture_'s memory
};

} // namespace platform
