// Windows metafiles (placeable or not) rendered at 96 DPI through libwmf's GD device.

#include "platform/imaging/image_codecs.h"

#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

namespace platform::imaging {

namespace {

struct Api {
  wmfAPI* api = nullptr;
  bool opened = false;
  void Close() {
    if (api) {
      if (opened) wmf_mem_close(api);
      wmf_api_destroy(api);
    }
    api = nullptr;
  }
  ~Api() { Close(); }
};

int Sink(void* context, char* buffer, int length) {
  auto* png = static_cast<std::vector<BYTE>*>(context);
  if (length < 0) return 0;
  try {
    png->insert(png->end(), buffer, buffer + length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return length;
}

// libwmf's blocks go through these, so that no header field can make it ask for more than a
// picture of the allowed size needs.
struct AllocLimit {
  std::size_t limit;
};
void* LimitedMalloc(void* context, std::size_t n) {
  return n <= static_cast<AllocLimit*>(context)->limit ? std::malloc(n) : nullptr;
}
void* LimitedRealloc(void* context, void* p, std::size_t n) {
  return n <= static_cast<AllocLimit*>(context)->limit ? std::realloc(p, n) : nullptr;
}
void LimitedFree(void*, void* p) {
  std::free(p);
}

} // namespace

bool DecodeWmf(const BYTE* data, std::size_t size, Picture* out) {
  if (size < 18 || size > 0x7FFFFFFF) return false;
  // The largest record, which the player reads into one buffer, must fit the file. (libwmf's
  // headers define U16 and U32 as macros: the fields are read by hand.)
  auto dword = [&](std::size_t at) {
    return static_cast<DWORD>(data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) |
                              (static_cast<DWORD>(data[at + 3]) << 24));
  };
  const std::size_t start = dword(0) == 0x9AC6CDD7 ? 22 : 0;
  if (start + 18 > size) return false;
  const DWORD maxRecordWords = dword(start + 12);
  if (static_cast<unsigned long long>(maxRecordWords) * 2 > size) return false;
  // libwmf reads from a writable buffer; give it a copy of its own.
  std::vector<unsigned char> copy(data, data + size);
  AllocLimit limit{size * 16 + (std::size_t{16} << 20)};
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_gd_function;
  options.context = &limit;
  options.malloc = LimitedMalloc;
  options.realloc = LimitedRealloc;
  options.free = LimitedFree;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_ALLOC | WMF_OPT_IGNORE_NONFATAL |
                              WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  Api a;
  if (wmf_api_create(&a.api, flags, &options) != wmf_E_None || !a.api) return false;
  if (wmf_mem_open(a.api, copy.data(), static_cast<long>(copy.size())) != wmf_E_None) return false;
  a.opened = true;
  wmfD_Rect bbox;
  if (wmf_scan(a.api, 0, &bbox) != wmf_E_None) return false;
  unsigned int width = 0, height = 0;
  if (wmf_display_size(a.api, &width, &height, 96, 96) != wmf_E_None) return false;
  if (!SizeAllowed(width, height)) return false;
  limit.limit += static_cast<std::size_t>(width) * height * 8;
  // The GD device hands over a PNG of the picture through its sink (a GD image of its own could
  // not be freed from outside libwmf); the PNG is decoded like any other.
  std::vector<BYTE> png;
  wmf_gd_t* device = WMF_GD_GetData(a.api);
  if (!(device->flags & WMF_GD_SUPPORTS_PNG)) return false;
  device->type = wmf_gd_png;
  device->width = width;
  device->height = height;
  device->bbox = bbox;
  // Memory output into a buffer of our own: libwmf then hands each piece to the sink.
  device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
  device->sink.context = &png;
  device->sink.function = Sink;
  if (wmf_play(a.api, 0, &bbox) != wmf_E_None) return false;
  if (png.empty()) return false;
  if (!DecodePng(png.data(), png.size(), out)) return false;
  DropOpaqueAlpha(out);
  return out->width == static_cast<int>(width) && out->height == static_cast<int>(height);
}

} // namespace platform::imaging
