/*
 * Turns encoded image bytes into a Picture and manages the row order of an Image that holds one.
 * DecodePicture and Image::Decode both go through DecodeAny, which calls DetectImageFormat when no
 * format is given and then has TryDecode reach the matching decoder through Dispatch.
 * AllocatePicture, PictureFromIndices and DropOpaqueAlpha help to fill a Picture. Image keeps two
 * flags, the row order callers see and the order in memory; Flip changes just the first, and
 * SyncRows moves the rows once a pointer or the picture is asked for.
 */
#include "platform/imaging/imaging.h"

#include "platform/imaging/image_codecs.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace platform {

namespace imaging {

// SizeAllowed sees the long long sizes before the casts to int, so an oversized header value is
// refused instead of narrowed. A refused size leaves *picture untouched, while running out of
// memory resets it to an empty one. On success the pixels are zero (black) and a requested alpha
// layer is 255 (opaque); the transparent index and colour keep their old values.
bool AllocatePicture(Picture* picture, long long width, long long height, bool withAlpha) {
  if (!SizeAllowed(width, height)) return false;
  try {
    picture->width = static_cast<int>(width);
    picture->height = static_cast<int>(height);
    picture->pixels.assign(static_cast<std::size_t>(Picture::Stride(picture->width)) *
                               static_cast<std::size_t>(height),
                           0);
    if (withAlpha)
      picture->alpha.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                            255);
    else
      picture->alpha.clear();
  } catch (const std::bad_alloc&) {
    *picture = Picture();
    return false;
  }
  return true;
}

// Expects one byte per index and exactly width bytes per row, without padding. The palette is
// scanned first because the alpha layer has to be decided before the memory is allocated.
bool PictureFromIndices(Picture* picture, int width, int height, const BYTE* indices,
                        const std::vector<PaletteEntry>& palette, int transparentIndex) {
  if (palette.empty()) return false;
  bool partialAlpha = false; // some entry other than the transparent one is not opaque
  bool sharedKey = false;    // the transparent colour also stands for another entry
  const int count = static_cast<int>(palette.size());
  // An index beyond the palette counts as no transparency, which keeps the
  // palette[transparentIndex] lookups below in range.
  if (transparentIndex >= count) transparentIndex = -1;
  for (int i = 0; i < count; ++i) {
    if (i == transparentIndex) continue;
    const PaletteEntry& e = palette[i];
    if (e.a != 255) partialAlpha = true;
    if (transparentIndex >= 0) {
      const PaletteEntry& t = palette[transparentIndex];
      if (e.r == t.r && e.g == t.g && e.b == t.b) sharedKey = true;
    }
  }
  // Without alpha, transparency is told by colour alone, which fails if another entry has the same
  // colour. With the palette white, black, white and transparentIndex 0, entry 2 sets sharedKey,
  // and the alpha layer then gives 0 for index 0 but 255 for an opaque index 2.
  const bool withAlpha = partialAlpha || sharedKey;
  if (!AllocatePicture(picture, width, height, withAlpha)) return false;
  for (int y = 0; y < height; ++y) {
    BYTE* row = PixelRow(*picture, y);
    BYTE* alpha = withAlpha ? AlphaRow(*picture, y) : nullptr;
    const BYTE* in = indices + static_cast<std::size_t>(width) * y;
    for (int x = 0; x < width; ++x) {
      // Indices past the palette show its first entry.
      const int index = in[x] < count ? in[x] : 0;
      const PaletteEntry& e = palette[index];
      row[3 * x] = e.b;
      row[3 * x + 1] = e.g;
      row[3 * x + 2] = e.r;
      // The transparent entry gets 0 whatever its own alpha says. Indices past the palette have
      // become 0 by now, so they turn transparent too when transparentIndex is 0.
      if (alpha) alpha[x] = index == transparentIndex ? 0 : e.a;
    }
  }
  if (transparentIndex >= 0) {
    const PaletteEntry& t = palette[transparentIndex];
    picture->transparentIndex = transparentIndex;
    picture->transparentColor = RGB(t.r, t.g, t.b);
  }
  return true;
}

// An alpha layer that is 255 throughout carries no information, so it is removed and HasAlpha()
// turns false; a single lower value keeps the whole layer.
void DropOpaqueAlpha(Picture* picture) {
  if (picture->alpha.empty()) return;
  if (std::all_of(picture->alpha.begin(), picture->alpha.end(), [](BYTE a) { return a == 255; }))
    picture->alpha.clear();
}

namespace {

// The length is passed explicitly because some signatures contain zero bytes, where strlen would
// stop early. Checking size first keeps memcmp inside the data.
bool StartsWith(const BYTE* data, std::size_t size, const char* sig, std::size_t n) {
  return size >= n && std::memcmp(data, sig, n) == 0;
}

// Two letters are a weak signature, so the header size at offset 14 must also be a known one. The
// minimum of 26 bytes is the 14-byte file header plus the smallest info header, 12 bytes.
bool LooksLikeBmp(const BYTE* data, std::size_t size) {
  if (!StartsWith(data, size, "BM", 2) || size < 26) return false;
  ByteReader r(data, size);
  r.Skip(14);
  const DWORD headerSize = r.U32();
  return headerSize == 12 || headerSize == 16 || headerSize == 40 || headerSize == 52 ||
         headerSize == 56 || headerSize == 64 || headerSize == 108 || headerSize == 124;
}

bool LooksLikeIco(const BYTE* data, std::size_t size) {
  if (size < 22 || data[0] != 0 || data[1] != 0 || (data[2] != 1 && data[2] != 2) || data[3] != 0)
    return false;
  ByteReader r(data, size);
  r.Skip(4);
  const WORD count = r.U16();
  // The directory is 6 bytes plus 16 per entry and must fit the data. For two entries it ends at
  // 38, so the first image may not start before offset 38.
  if (count == 0 || 6 + static_cast<std::size_t>(count) * 16 > size) return false;
  r.Skip(8);
  const DWORD bytes = r.U32();
  const DWORD offset = r.U32();
  return bytes > 0 && offset >= 6 + static_cast<std::size_t>(count) * 16 && offset < size;
}

// Accepts the four-byte key of a placeable metafile, or a bare header whose own length field says
// 9 words, the 18 bytes required here.
bool LooksLikeWmf(const BYTE* data, std::size_t size) {
  if (StartsWith(data, size, "\xD7\xCD\xC6\x9A", 4)) return true;
  if (size < 18) return false;
  ByteReader r(data, size);
  const WORD type = r.U16();
  const WORD headerWords = r.U16();
  const WORD version = r.U16();
  return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0300 || version == 0x0100);
}

// Record type 1 alone would match too much, so the signature at offset 40 is checked as well; 44
// bytes are needed to read it.
bool LooksLikeEmf(const BYTE* data, std::size_t size) {
  if (size < 44) return false;
  ByteReader r(data, size);
  if (r.U32() != 1) return false;
  r.Seek(40);
  return r.U32() == 0x464D4520; // " EMF"
}

bool Dispatch(const BYTE* data, std::size_t size, ImageFormat format, Picture* out) {
  using namespace imaging;
  switch (format) {
  case ImageFormat::Bmp:
    return DecodeBmp(data, size, out);
  case ImageFormat::Gif:
    return DecodeGif(data, size, out);
  case ImageFormat::Jpeg:
    return DecodeJpeg(data, size, out);
  case ImageFormat::Png:
    return DecodePng(data, size, out);
  case ImageFormat::Ico:
    return DecodeIco(data, size, out);
  case ImageFormat::Tiff:
    return DecodeTiff(data, size, out);
  case ImageFormat::Tga:
    return DecodeTga(data, size, out);
  case ImageFormat::Pcx:
    return DecodePcx(data, size, out);
  case ImageFormat::Wbmp:
    return DecodeWbmp(data, size, out);
  case ImageFormat::Wmf:
    return DecodeWmf(data, size, out);
  case ImageFormat::Jpeg2000:
    return DecodeJpeg2000(data, size, out);
  case ImageFormat::Mng:
    return DecodeMng(data, size, out);
  case ImageFormat::Ska:
    return DecodeSka(data, size, out);
  case ImageFormat::Raw:
    return DecodeRaw(data, size, out);
  case ImageFormat::Emf:
  case ImageFormat::Unknown:
    return false;
  }
  return false;
}

// Runs one decoder; any failure (or exception) leaves *out empty.
bool TryDecode(const BYTE* data, std::size_t size, ImageFormat format, Picture* out) {
  bool ok = false;
  try {
    *out = Picture();
    // A decoder's success is not enough: the pixels must cover the whole picture, and an alpha
    // layer must be absent or complete. A short alpha layer fails the decode.
    ok = Dispatch(data, size, format, out) && out->IsValid() &&
         (out->alpha.empty() || out->HasAlpha());
  } catch (...) {
    ok = false;
  }
  if (!ok) *out = Picture();
  return ok;
}

} // namespace

} // namespace imaging

// The first match wins, so the order matters: distinctive signatures come early and the looser
// header checks come last, where they can no longer claim a file with a clear signature.
ImageFormat DetectImageFormat(const BYTE* data, std::size_t size) {
  using namespace imaging;
  if (!data || size < 2) return ImageFormat::Unknown;
  if (StartsWith(data, size, "\x89PNG\r\n\x1A\n", 8)) return ImageFormat::Png;
  if (StartsWith(data, size, "\x8AMNG\r\n\x1A\n", 8) ||
      StartsWith(data, size, "\x8BJNG\r\n\x1A\n", 8))
    return ImageFormat::Mng;
  if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) return ImageFormat::Jpeg;
  if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6))
    return ImageFormat::Gif;
  if (LooksLikeBmp(data, size)) return ImageFormat::Bmp;
  if (StartsWith(data, size, "\x00\x00\x00\x0CjP  \r\n\x87\n", 12) ||
      StartsWith(data, size, "\xFF\x4F\xFF\x51", 4))
    return ImageFormat::Jpeg2000;
  if (LooksLikeWmf(data, size)) return ImageFormat::Wmf;
  if (LooksLikeEmf(data, size)) return ImageFormat::Emf;
  // Must stay ahead of the TIFF test, since a raw file built on TIFF starts with the same four
  // bytes and would be reported as Tiff.
  if (LooksLikeCameraRaw(data, size)) return ImageFormat::Raw;
  if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4))
    return ImageFormat::Tiff;
  if (LooksLikeIco(data, size)) return ImageFormat::Ico;
  if (LooksLikePcx(data, size)) return ImageFormat::Pcx;
  if (LooksLikeSka(data, size)) return ImageFormat::Ska;
  if (LooksLikeTga(data, size)) return ImageFormat::Tga;
  if (LooksLikeWbmp(data, size)) return ImageFormat::Wbmp;
  return ImageFormat::Unknown;
}

namespace {

// On success *used names the decoder that worked, which can differ from the requested format: a
// failed Tiff is retried as Raw, whether Tiff was detected or named by the caller. On failure *out
// is empty and *used is Unknown.
bool DecodeAny(const BYTE* data, std::size_t size, ImageFormat format, Picture* out,
               ImageFormat* used) {
  *out = Picture();
  *used = ImageFormat::Unknown;
  if (!data || size == 0 || size > kMaxImageFileBytes) return false;
  if (format == ImageFormat::Unknown) format = DetectImageFormat(data, size);
  if (imaging::TryDecode(data, size, format, out)) {
    *used = format;
    return true;
  }
  // Raw files of many cameras are TIFF files that the TIFF reader cannot show.
  if (format == ImageFormat::Tiff && imaging::TryDecode(data, size, ImageFormat::Raw, out)) {
    *used = ImageFormat::Raw;
    return true;
  }
  return false;
}

} // namespace

bool DecodePicture(const BYTE* data, std::size_t size, ImageFormat format, Picture* out) {
  ImageFormat used;
  return DecodeAny(data, size, format, out, &used);
}

Image::Image(ImageFormat format) : format_(format) {}

Image::~Image() = default;

bool Image::Decode(std::FILE* file, ImageFormat format) {
  Destroy();
  if (!file) return false;
  std::vector<BYTE> bytes;
  try {
    BYTE chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
      // Checked before the insert, so the buffer never grows past the limit even for an endless
      // stream.
      if (bytes.size() + n > kMaxImageFileBytes) return false;
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (std::ferror(file)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return Decode(bytes.data(), bytes.size(), format);
}

bool Image::Decode(const BYTE* data, std::size_t size, ImageFormat format) {
  Destroy();
  // The format given to the constructor is a fallback for calls that name none; if that is Unknown
  // too, the content decides.
  if (format == ImageFormat::Unknown) format = format_;
  Picture picture;
  if (!DecodeAny(data, size, format, &picture, &decoded_)) return false;
  picture_ = std::move(picture);
  topDown_ = false;
  memoryTopDown_ = true;
  return true;
}

void Image::Destroy() {
  picture_ = Picture();
  decoded_ = ImageFormat::Unknown;
  topDown_ = false;
  memoryTopDown_ = true;
}

// Only toggles a flag, so two flips in a row move no memory. Pointers from Bits() or
// AlphaPointer() show the new order after the next call of either.
bool Image::Flip() {
  if (!IsValid()) return false;
  topDown_ = !topDown_;
  return true;
}

namespace {

// Swaps rows from both ends in place. Of 5 rows, 0 and 4 then 1 and 3 change places, and row 2
// stays.
void ReverseRows(std::vector<BYTE>& bytes, std::size_t rowBytes, int rows) {
  std::vector<BYTE> tmp(rowBytes);
  for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
    BYTE* a = bytes.data() + rowBytes * top;
    BYTE* b = bytes.data() + rowBytes * bottom;
    std::memcpy(tmp.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, tmp.data(), rowBytes);
  }
}

} // namespace

// Colour and alpha are reversed together under one flag, each with its own row length:
// Stride(width) for colour, plain width for alpha.
void Image::SyncRows() {
  if (!IsValid() || topDown_ == memoryTopDown_) return;
  ReverseRows(picture_.pixels, static_cast<std::size_t>(Picture::Stride(picture_.width)),
              picture_.height);
  if (picture_.HasAlpha())
    ReverseRows(picture_.alpha, static_cast<std::size_t>(picture_.width), picture_.height);
  memoryTopDown_ = topDown_;
}

BYTE* Image::AlphaPointer() {
  if (!HasAlpha()) return nullptr;
  SyncRows();
  return picture_.alpha.data();
}

BYTE* Image::Bits() {
  if (!IsValid()) return nullptr;
  SyncRows();
  return picture_.pixels.data();
}

RGBQUAD Image::TransparentColor() const {
  RGBQUAD q;
  if (picture_.transparentIndex >= 0) {
    q.rgbRed = GetRValue(picture_.transparentColor);
    q.rgbGreen = GetGValue(picture_.transparentColor);
    q.rgbBlue = GetBValue(picture_.transparentColor);
  }
  return q;
}

HBITMAP Image::MakeBitmap() const {
  if (!IsValid()) return nullptr;
  // The test is on the memory order, not on topDown_, so a pending Flip() does not affect the
  // bitmap.
  if (memoryTopDown_) return CreateDibFromPicture(picture_);
  BITMAPINFOHEADER header;
  header.biWidth = picture_.width;
  header.biHeight = -picture_.height;
  header.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &header, nullptr, &bits);
  if (!bitmap || !bits) return bitmap;
  const std::size_t stride = static_cast<std::size_t>(Picture::Stride(picture_.width));
  // Memory is bottom-up here and the DIB top-down, so rows are copied in reverse: with height 3,
  // row 0 comes from row 2.
  for (int y = 0; y < picture_.height; ++y)
    std::memcpy(static_cast<BYTE*>(bits) + stride * y,
                picture_.pixels.data() + stride * (picture_.height - 1 - y), stride);
  return bitmap;
}

// Asking for top-down order first makes SyncRows undo any earlier reversal. Destroy is needed
// after the move because width and height are plain ints that would keep their values.
Picture Image::TakePicture() {
  topDown_ = true;
  SyncRows();
  Picture out = std::move(picture_);
  Destroy();
  return out;
}

} // namespace platform
