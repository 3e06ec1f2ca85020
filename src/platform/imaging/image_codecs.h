#pragma once
// Shared pieces of the picture decoders of the imaging kit (not for use outside it).

#include "platform/gdi/bitmap.h"
#include "platform/imaging/imaging.h"
#include "platform/imaging/picture.h"
#include "platform/base/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::imaging {

// Sizes the picture (colour rows zeroed, alpha layer all 255 when asked for) after checking the
// size limits; false when refused or out of memory.
bool AllocatePicture(Picture* picture, long long width, long long height, bool withAlpha);

inline bool SizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

inline BYTE* PixelRow(Picture& picture, int y) {
  return picture.pixels.data() + static_cast<std::size_t>(Picture::Stride(picture.width)) * y;
}
inline BYTE* AlphaRow(Picture& picture, int y) {
  return picture.alpha.data() + static_cast<std::size_t>(picture.width) * y;
}

// Palette pictures: colour (and alpha) of every pixel from its index; `indices` holds width *
// height bytes, top-down. A transparent index (negative for none) is recorded with its colour;
// when that colour also stands for another palette entry, which a colour key could not tell
// apart, the picture gets an alpha layer (0 on the transparent index) as well.
struct PaletteEntry {
  BYTE r = 0, g = 0, b = 0, a = 255;
};
bool PictureFromIndices(Picture* picture, int width, int height, const BYTE* indices,
                        const std::vector<PaletteEntry>& palette, int transparentIndex);

// Drops an alpha layer in which every pixel is opaque.
void DropOpaqueAlpha(Picture* picture);

// Little- and big-endian readers of a byte range that never read past its end: a read past the
// end answers 0 and clears ok.
class ByteReader {
public:
  ByteReader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Size() const { return size_; }
  std::size_t Pos() const { return pos_; }
  std::size_t Left() const { return pos_ <= size_ ? size_ - pos_ : 0; }
  bool Ok() const { return ok_; }
  bool Seek(std::size_t pos) {
    if (pos > size_) return ok_ = false;
    pos_ = pos;
    return true;
  }
  bool Skip(std::size_t n) { return n <= Left() ? (pos_ += n, true) : (ok_ = false); }
  const BYTE* Take(std::size_t n) {
    if (n > Left()) {
      ok_ = false;
      return nullptr;
    }
    const BYTE* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  BYTE U8() {
    const BYTE* p = Take(1);
    return p ? p[0] : 0;
  }
  WORD U16() {
    const BYTE* p = Take(2);
    return p ? static_cast<WORD>(p[0] | (p[1] << 8)) : 0;
  }
  DWORD U32() {
    const BYTE* p = Take(4);
    return p ? static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                  (static_cast<DWORD>(p[3]) << 24))
             : 0;
  }
  WORD U16Be() {
    const BYTE* p = Take(2);
    return p ? static_cast<WORD>((p[0] << 8) | p[1]) : 0;
  }
  DWORD U32Be() {
    const BYTE* p = Take(4);
    return p ? (static_cast<DWORD>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3] : 0;
  }

private:
  const BYTE* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// Decoders: each fills *out with top-down rows and answers true, or answers false (leaving *out
// in any state; the caller empties it).
bool DecodeBmp(const BYTE* data, std::size_t size, Picture* out);
// A BMP without its 14-byte file header (as icons hold it). With icon set, the height covers
// the colour rows and the AND mask, which becomes the alpha layer.
bool DecodeDib(const BYTE* data, std::size_t size, bool icon, Picture* out);
bool DecodeIco(const BYTE* data, std::size_t size, Picture* out);
bool DecodeGif(const BYTE* data, std::size_t size, Picture* out);
bool DecodeJpeg(const BYTE* data, std::size_t size, Picture* out);
bool DecodePng(const BYTE* data, std::size_t size, Picture* out);
bool DecodeTiff(const BYTE* data, std::size_t size, Picture* out);
bool DecodeTga(const BYTE* data, std::size_t size, Picture* out);
bool DecodePcx(const BYTE* data, std::size_t size, Picture* out);
bool DecodeWbmp(const BYTE* data, std::size_t size, Picture* out);
bool DecodeSka(const BYTE* data, std::size_t size, Picture* out);
bool DecodeJpeg2000(const BYTE* data, std::size_t size, Picture* out);
bool DecodeMng(const BYTE* data, std::size_t size, Picture* out);
bool DecodeWmf(const BYTE* data, std::size_t size, Picture* out);
bool DecodeRaw(const BYTE* data, std::size_t size, Picture* out);

// Header checks of the formats without a signature.
bool LooksLikeTga(const BYTE* data, std::size_t size);
bool LooksLikeWbmp(const BYTE* data, std::size_t size);
bool LooksLikeSka(const BYTE* data, std::size_t size);
bool LooksLikePcx(const BYTE* data, std::size_t size);
// Camera raw files recognised by their own signatures (TIFF-based ones included).
bool LooksLikeCameraRaw(const BYTE* data, std::size_t size);

} // namespace platform::imaging
