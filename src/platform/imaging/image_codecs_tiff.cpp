// TIFF pictures through libtiff: the first directory, any photometric interpretation that
// libtiff's RGBA reader handles, with an alpha layer when the file has one.

#include "platform/imaging/image_codecs.h"

#include <cstring>
#include <tiffio.h>

namespace platform::imaging {

namespace {

struct MemorySource {
  const BYTE* data;
  toff_t size;
  toff_t pos;
};

tmsize_t Read(thandle_t h, void* out, tmsize_t n) {
  auto* src = static_cast<MemorySource*>(h);
  if (n <= 0 || src->pos >= src->size) return 0;
  const toff_t left = src->size - src->pos;
  const toff_t count = static_cast<toff_t>(n) < left ? static_cast<toff_t>(n) : left;
  std::memcpy(out, src->data + src->pos, count);
  src->pos += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t Write(thandle_t, void*, tmsize_t) {
  return 0;
}

toff_t Seek(thandle_t h, toff_t off, int whence) {
  auto* src = static_cast<MemorySource*>(h);
  toff_t base = whence == SEEK_CUR ? src->pos : whence == SEEK_END ? src->size : 0;
  if (off > ~toff_t{0} - base) return static_cast<toff_t>(-1);
  src->pos = base + off;
  return src->pos;
}

int Close(thandle_t) {
  return 0;
}

toff_t Size(thandle_t h) {
  return static_cast<MemorySource*>(h)->size;
}

int Map(thandle_t h, void** base, toff_t* size) {
  auto* src = static_cast<MemorySource*>(h);
  *base = const_cast<BYTE*>(src->data);
  *size = src->size;
  return 1;
}

void Unmap(thandle_t, void*, toff_t) {}

// Warnings are not shown either; one about data that could not be read (libtiff then drops the
// tag, a colour map say, and carries on with another picture) counts as an error.
int NoteWarning(TIFF*, void* failed, const char*, const char* format, va_list) {
  if (format && std::strstr(format, "IO error")) *static_cast<bool*>(failed) = true;
  return 1;
}

// Errors are not shown, but a file that caused one (a tag or strip past its end, say) is refused
// even where libtiff carries on.
int NoteError(TIFF*, void* failed, const char*, const char*, va_list) {
  *static_cast<bool*>(failed) = true;
  return 1;
}

struct Handle {
  TIFFOpenOptions* options = nullptr;
  TIFF* tif = nullptr;
  ~Handle() {
    if (tif) TIFFClose(tif);
    if (options) TIFFOpenOptionsFree(options);
  }
};

} // namespace

bool DecodeTiff(const BYTE* data, std::size_t size, Picture* out) {
  if (size < 8) return false;
  MemorySource source{data, static_cast<toff_t>(size), 0};
  Handle handle;
  bool failed = false;
  handle.options = TIFFOpenOptionsAlloc();
  if (!handle.options) return false;
  TIFFOpenOptionsSetMaxSingleMemAlloc(handle.options, static_cast<tmsize_t>(kMaxImagePixels) * 4);
  TIFFOpenOptionsSetErrorHandlerExtR(handle.options, NoteError, &failed);
  TIFFOpenOptionsSetWarningHandlerExtR(handle.options, NoteWarning, &failed);
  handle.tif = TIFFClientOpenExt("memory", "rm", &source, Read, Write, Seek, Close, Size, Map,
                                 Unmap, handle.options);
  TIFF* tif = handle.tif;
  if (!tif || failed) return false;
  uint32_t width = 0, height = 0;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
    return false;
  if (!SizeAllowed(width, height)) return false;
  char message[1024];
  if (!TIFFRGBAImageOK(tif, message)) return false;
  uint16_t extraCount = 0;
  uint16_t* extra = nullptr;
  bool alpha = false;
  if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount > 0 && extra)
    alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  std::vector<uint32_t> raster(static_cast<std::size_t>(w) * h);
  if (!TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 1) ||
      failed)
    return false;
  if (!AllocatePicture(out, w, h, alpha)) return false;
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = raster.data() + static_cast<std::size_t>(w) * y;
    BYTE* dst = PixelRow(*out, y);
    BYTE* a = alpha ? AlphaRow(*out, y) : nullptr;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = src[x];
      unsigned r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p), av = TIFFGetA(p);
      // libtiff's RGBA reader hands out premultiplied colour; ours is straight.
      if (alpha && av != 0 && av != 255) {
        r = r * 255 / av, g = g * 255 / av, b = b * 255 / av;
        r = r > 255 ? 255 : r, g = g > 255 ? 255 : g, b = b > 255 ? 255 : b;
      }
      dst[3 * x] = static_cast<BYTE>(b);
      dst[3 * x + 1] = static_cast<BYTE>(g);
      dst[3 * x + 2] = static_cast<BYTE>(r);
      if (a) a[x] = static_cast<BYTE>(av);
    }
  }
  return true;
}

} // namespace platform::imaging
