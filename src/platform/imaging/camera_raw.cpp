/*
 * Develops a raw file held in memory into packed RGB with LibRaw. The steps run in the order
 * LibRaw needs: settings, open, unpack, process, make image; a failing step returns false at once
 * and Processor frees what was acquired. Sizes are checked after opening and again on the finished
 * image.
 */
#include "platform/imaging/camera_raw.h"

#include <cstring>
#include <libraw/libraw.h>
#include <new>

namespace platform::imaging {

namespace {

struct Processor {
  libraw_data_t* raw = nullptr;
  libraw_processed_image_t* image = nullptr;
  // The image is a separate allocation that libraw_close does not free.
  ~Processor() {
    if (image) libraw_dcraw_clear_mem(image);
    if (raw) libraw_close(raw);
  }
};

bool Allowed(long long w, long long h, int maxSide, long long maxPixels) {
  // Both sides are bounded before the product, which long long then holds for any int maxSide.
  return w > 0 && h > 0 && w <= maxSide && h <= maxSide && w * h <= maxPixels;
}

} // namespace

bool DevelopCameraRaw(const unsigned char* data, std::size_t size, int maxSide, long long maxPixels,
                      std::vector<unsigned char>* rgb, int* width, int* height) {
  if (!data || size < 16) return false;
  Processor p;
  p.raw = libraw_init(LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
  if (!p.raw) return false;
  p.raw->params.output_bps = 8;
  p.raw->params.use_camera_wb = 1;
  p.raw->params.max_raw_memory_mb = 1024;
  // LibRaw reads from the buffer without changing it.
  if (libraw_open_buffer(p.raw, const_cast<unsigned char*>(data), size) != LIBRAW_SUCCESS)
    return false;
  // Opening has read only the metadata, so an oversized picture is refused before its pixels are
  // unpacked.
  if (!Allowed(p.raw->sizes.raw_width, p.raw->sizes.raw_height, maxSide, maxPixels) ||
      !Allowed(p.raw->sizes.width, p.raw->sizes.height, maxSide, maxPixels))
    return false;
  if (libraw_unpack(p.raw) != LIBRAW_SUCCESS) return false;
  if (libraw_dcraw_process(p.raw) != LIBRAW_SUCCESS) return false;
  int error = 0;
  p.image = libraw_dcraw_make_mem_image(p.raw, &error);
  if (!p.image || error != LIBRAW_SUCCESS) return false;
  const libraw_processed_image_t& img = *p.image;
  if (img.type != LIBRAW_IMAGE_BITMAP || img.bits != 8 || (img.colors != 3 && img.colors != 1))
    return false;
  const std::size_t pixels = static_cast<std::size_t>(img.width) * img.height;
  // The copy below reads pixels * colors bytes: 100 by 50 with 3 colours needs 15000 in data_size.
  if (!Allowed(img.width, img.height, maxSide, maxPixels) || pixels * img.colors > img.data_size)
    return false;
  try {
    rgb->resize(pixels * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::size_t i = 0; i < pixels; ++i) {
    const unsigned char* s = img.data + i * img.colors;
    unsigned char* d = rgb->data() + i * 3;
    d[0] = s[0];
    // A one-colour pixel repeats its value: 90 becomes 90, 90, 90.
    d[1] = s[img.colors == 3 ? 1 : 0];
    d[2] = s[img.colors == 3 ? 2 : 0];
  }
  *width = img.width;
  *height = img.height;
  return true;
}

} // namespace platform::imaging
