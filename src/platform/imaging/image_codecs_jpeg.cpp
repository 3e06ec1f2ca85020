// JPEG pictures through libjpeg-turbo: grey, colour, CMYK and YCCK, baseline and progressive.

#include "platform/imaging/image_codecs.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <jerror.h>

namespace platform::imaging {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool truncated = false;
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0 && err->base.msg_code == JWRN_JPEG_EOF) err->truncated = true;
}

void OutputMessage(j_common_ptr) {}

struct Decompressor {
  jpeg_decompress_struct cinfo{};
  bool made = false;
  ~Decompressor() {
    if (made) jpeg_destroy_decompress(&cinfo);
  }
};

} // namespace

bool DecodeJpeg(const BYTE* data, std::size_t size, Picture* out) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  ErrorManager err;
  Decompressor d;
  d.cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = ErrorExit;
  err.base.emit_message = EmitMessage;
  err.base.output_message = OutputMessage;
  std::vector<BYTE> scratch; // CMYK rows, outside the jump region
  if (setjmp(err.jump)) return false;
  jpeg_create_decompress(&d.cinfo);
  d.made = true;
  // From here on a failure jumps back with the decompressor made.
  if (setjmp(err.jump)) return false;
  jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (!SizeAllowed(d.cinfo.image_width, d.cinfo.image_height)) return false;
  // Every 8 x 8 block of a full-resolution component costs at least one bit (a complete
  // file is required, see below): larger claims are refused before anything is allocated.
  if (static_cast<unsigned long long>(d.cinfo.image_width) * d.cinfo.image_height >
      static_cast<unsigned long long>(size) * 512)
    return false;
  const bool cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
  d.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&d.cinfo);
  const int w = static_cast<int>(d.cinfo.output_width);
  const int h = static_cast<int>(d.cinfo.output_height);
  if (!AllocatePicture(out, w, h, false)) return false;
  if (cmyk) scratch.resize(static_cast<std::size_t>(w) * 4);
  // Adobe writes CMYK inverted (0 = full ink); every CMYK file we meet does.
  const bool inverted = d.cinfo.saw_Adobe_marker;
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    const int y = static_cast<int>(d.cinfo.output_scanline);
    JSAMPROW row = cmyk ? scratch.data() : PixelRow(*out, y);
    if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1) return false;
    if (cmyk) {
      BYTE* dst = PixelRow(*out, y);
      for (int x = 0; x < w; ++x) {
        int c = scratch[4 * x], m = scratch[4 * x + 1], ye = scratch[4 * x + 2],
            k = scratch[4 * x + 3];
        if (!inverted) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
        dst[3 * x] = static_cast<BYTE>(ye * k / 255);
        dst[3 * x + 1] = static_cast<BYTE>(m * k / 255);
        dst[3 * x + 2] = static_cast<BYTE>(c * k / 255);
      }
    }
    if (err.truncated) return false;
  }
  jpeg_finish_decompress(&d.cinfo);
  return !err.truncated;
}

} // namespace platform::imaging
