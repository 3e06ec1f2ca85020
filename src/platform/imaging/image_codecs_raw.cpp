// Camera raw files: recognised by their signatures, developed by LibRaw (camera_raw.cpp).

#include "platform/imaging/camera_raw.h"
#include "platform/imaging/image_codecs.h"

#include <cstring>

namespace platform::imaging {

namespace {

// Recognises camera raw files by fixed bytes near their start or, for DNG, by a tag in the first
// TIFF directory, and turns LibRaw's developed output into a Picture. LooksLikeCameraRaw answers
// from the signatures alone; DecodeRaw does not repeat that test but relies on DevelopCameraRaw to
// fail.
bool Has(const BYTE* data, std::size_t size, std::size_t at, const char* sig, std::size_t n) {
  return size >= at + n && std::memcmp(data + at, sig, n) == 0;
}

// True for a TIFF file whose first directory carries the DNG version tag.
bool IsDng(const BYTE* data, std::size_t size) {
  // "II" marks little-endian and "MM" big-endian files; the two lambdas below read every later
  // field in that order.
  const bool little = Has(data, size, 0, "II*\0", 4);
  if (!little && !Has(data, size, 0, "MM\0*", 4)) return false;
  ByteReader r(data, size);
  auto u16 = [&] { return little ? r.U16() : r.U16Be(); };
  auto u32 = [&] { return little ? r.U32() : r.U32Be(); };
  r.Skip(4);
  if (!r.Seek(u32())) return false;
  const int count = u16();
  for (int i = 0; i < count && r.Ok(); ++i) {
    if (u16() == 0xC612) return true; // DNGVersion
    // A directory entry has 12 bytes: the 2-byte tag just read and 10 more.
    r.Skip(10);
  }
  return false;
}

} // namespace

bool LooksLikeCameraRaw(const BYTE* data, std::size_t size) {
  // Lengths are passed explicitly because some signatures contain zero bytes.
  return (Has(data, size, 0, "II*\0", 4) && Has(data, size, 8, "CR\x02", 3)) ||
         Has(data, size, 0, "IIRO", 4) || Has(data, size, 0, "IIRS", 4) ||
         Has(data, size, 0, "MMOR", 4) || Has(data, size, 0, "IIU\0", 4) ||
         Has(data, size, 0, "FUJIFILMCCD-RAW", 15) || Has(data, size, 0, "\0MRM", 4) ||
         Has(data, size, 0, "FOVb", 4) || Has(data, size, 6, "HEAPCCDR", 8) ||
         Has(data, size, 4, "ftypcrx ", 8) || IsDng(data, size);
}

bool DecodeRaw(const BYTE* data, std::size_t size, Picture* out) {
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  if (!DevelopCameraRaw(data, size, kMaxImageSide, kMaxImagePixels, &rgb, &w, &h)) return false;
  if (!AllocatePicture(out, w, h, false)) return false;
  for (int y = 0; y < h; ++y) {
    const unsigned char* src = rgb.data() + static_cast<std::size_t>(w) * 3 * y;
    BYTE* dst = PixelRow(*out, y);
    for (int x = 0; x < w; ++x) {
      // The developed rows are R, G, B; the picture wants B, G, R.
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  return true;
}

} // namespace platform::imaging
