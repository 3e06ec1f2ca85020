// Windows metafiles (placeable or not) rendered at 96 DPI through libwmf's GD device.

#include "platform/image_codecs.h"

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

} // namespace

bool DecodeWmf(const BYTE* data, std::size_t size, Picture* out) {
  if (size < 18 || size > 0x7FFFFFFF) return false;
  // libwmf reads from a writable buffer; give it a copy of its own.
  std::vector<unsigned char> copy(data, data + size);
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_gd_function;
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  Api a;
  if (wmf_api_create(&a.api, flags, &options) != wmf_E_None || !a.api) return false;
  if (wmf_mem_open(a.api, copy.data(), static_cast<long>(copy.size())) != wmf_E_None) return false;
  a.opened = true;
  wmfD_Rect bbox;
  if (wmf_scan(a.api, 0, &bbox) != wmf_E_None) return false;
  unsigned int width = 0, height = 0;
  if (wmf_display_size(a.api, &width, &height, 96, 96) != wmf_E_None) return false;
  if (!SizeAllowed(width, height)) return false;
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
