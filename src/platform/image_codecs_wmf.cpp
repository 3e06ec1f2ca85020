// Windows metafiles (placeable or not) rendered at 96 DPI through libwmf's GD device.

#include "platform/image_codecs.h"

#include <cstring>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

namespace platform::imaging {

namespace {

struct Api {
  wmfAPI* api = nullptr;
  bool opened = false;
  ~Api() {
    if (api) {
      if (opened) wmf_mem_close(api);
      wmf_api_destroy(api);
    }
  }
};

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
  wmf_gd_t* device = WMF_GD_GetData(a.api);
  device->type = wmf_gd_image;
  device->width = width;
  device->height = height;
  device->bbox = bbox;
  if (wmf_play(a.api, 0, &bbox) != wmf_E_None || !device->gd_image) return false;
  const int* pixels = wmf_gd_image_pixels(device->gd_image);
  if (!pixels) return false;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  if (!AllocatePicture(out, w, h, false)) return false;
  for (int y = 0; y < h; ++y) {
    BYTE* dst = PixelRow(*out, y);
    const int* src = pixels + static_cast<std::size_t>(w) * y;
    for (int x = 0; x < w; ++x) {
      const unsigned p = static_cast<unsigned>(src[x]);
      dst[3 * x] = static_cast<BYTE>(p & 0xFF);
      dst[3 * x + 1] = static_cast<BYTE>((p >> 8) & 0xFF);
      dst[3 * x + 2] = static_cast<BYTE>((p >> 16) & 0xFF);
    }
  }
  return true;
}

} // namespace platform::imaging
