// JPEG-2000 pictures (JP2 files and bare code streams) through OpenJPEG: grey, grey with alpha,
// colour and colour with alpha, any precision, subsampled components.

#include "platform/imaging/image_codecs.h"

#include <cstring>
#include <openjpeg.h>

namespace platform::imaging {

namespace {

// Decodes a JPEG-2000 picture held in memory into 8-bit B, G, R rows with optional alpha. OpenJPEG
// pulls its input through Read, Skip and SeekTo, which share the position in one MemorySource.
// DecodeJpeg2000 picks the codec from the signature, reads the header, checks the size and only
// then decodes the samples. Sample then maps each picture pixel to a component value, evening out
// subsampling, sign and precision.
struct MemorySource {
  const BYTE* data;
  OPJ_UINT64 size;
  OPJ_UINT64 pos;
};

OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* src = static_cast<MemorySource*>(user);
  // OpenJPEG expects -1, not 0, at the end of the data.
  if (src->pos >= src->size) return static_cast<OPJ_SIZE_T>(-1);
  const OPJ_UINT64 left = src->size - src->pos;
  const OPJ_SIZE_T count = n < left ? n : static_cast<OPJ_SIZE_T>(left);
  std::memcpy(buffer, src->data + src->pos, count);
  src->pos += count;
  return count;
}

// Moves the position and answers the distance really moved. Going back past the start fails, while
// going forward stops at the end: from 90 of 100 bytes, a skip of 20 answers 10.
OPJ_OFF_T Skip(OPJ_OFF_T n, void* user) {
  auto* src = static_cast<MemorySource*>(user);
  if (n < 0) {
    if (static_cast<OPJ_UINT64>(-n) > src->pos) return -1;
  } else if (static_cast<OPJ_UINT64>(n) > src->size - src->pos) {
    n = static_cast<OPJ_OFF_T>(src->size - src->pos);
  }
  // A negative n wraps in the unsigned addition and so moves the position back.
  src->pos += n;
  return n;
}

OPJ_BOOL SeekTo(OPJ_OFF_T n, void* user) {
  auto* src = static_cast<MemorySource*>(user);
  if (n < 0 || static_cast<OPJ_UINT64>(n) > src->size) return OPJ_FALSE;
  src->pos = static_cast<OPJ_UINT64>(n);
  return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

// Owns the OpenJPEG objects and releases those that were made, whichever return is taken.
struct Decoder {
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;
  opj_image_t* image = nullptr;
  ~Decoder() {
    if (image) opj_image_destroy(image);
    if (stream) opj_stream_destroy(stream);
    if (codec) opj_destroy_codec(codec);
  }
};

// A component's sample at picture pixel (x, y), scaled to 0..255.
BYTE Sample(const opj_image_comp_t& c, const opj_image_t& image, int x, int y) {
  const OPJ_UINT32 dx = c.dx ? c.dx : 1, dy = c.dy ? c.dy : 1;
  // A component subsampled by 2 serves pixels 4 and 5 from its sample 2. The clamps below repeat
  // the last column or row where the component is too small.
  OPJ_UINT32 cx = x / dx, cy = y / dy;
  (void)image;
  if (cx >= c.w) cx = c.w - 1;
  if (cy >= c.h) cy = c.h - 1;
  long long v = c.data[static_cast<std::size_t>(cy) * c.w + cx];
  // Signed samples are shifted to start at 0: at 8 bits, -128 becomes 0 and 127 becomes 255.
  if (c.sgnd) v += 1LL << (c.prec - 1);
  const long long max = (1LL << c.prec) - 1;
  if (v < 0) v = 0;
  if (v > max) v = max;
  // Other precisions are scaled with rounding: a 12-bit 2048 becomes (522240 + 2047) / 4095 = 128.
  return static_cast<BYTE>(c.prec == 8 ? v : (v * 255 + max / 2) / max);
}

} // namespace

bool DecodeJpeg2000(const BYTE* data, std::size_t size, Picture* out) {
  OPJ_CODEC_FORMAT format;
  if (size >= 12 && std::memcmp(data, "\x00\x00\x00\x0CjP  \r\n\x87\n", 12) == 0)
    format = OPJ_CODEC_JP2;
  else if (size >= 4 && std::memcmp(data, "\xFF\x4F\xFF\x51", 4) == 0)
    format = OPJ_CODEC_J2K;
  else
    return false;
  MemorySource source{data, size, 0};
  Decoder d;
  d.codec = opj_create_decompress(format);
  if (!d.codec) return false;
  opj_set_error_handler(d.codec, Quiet, nullptr);
  opj_set_warning_handler(d.codec, Quiet, nullptr);
  opj_set_info_handler(d.codec, Quiet, nullptr);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  if (!opj_setup_decoder(d.codec, &params)) return false;
  d.stream = opj_stream_create(64 * 1024, OPJ_TRUE);
  if (!d.stream) return false;
  // No release function is given, because the source is a local that outlives the stream.
  opj_stream_set_user_data(d.stream, &source, nullptr);
  opj_stream_set_user_data_length(d.stream, size);
  opj_stream_set_read_function(d.stream, Read);
  opj_stream_set_skip_function(d.stream, Skip);
  opj_stream_set_seek_function(d.stream, SeekTo);
  if (!opj_read_header(d.stream, d.codec, &d.image) || !d.image) return false;
  const opj_image_t& img = *d.image;
  if (img.x1 <= img.x0 || img.y1 <= img.y0) return false;
  const long long w = static_cast<long long>(img.x1) - img.x0;
  const long long h = static_cast<long long>(img.y1) - img.y0;
  // The header alone gives the size, so an oversized picture is refused before its samples are
  // decoded.
  if (!SizeAllowed(w, h) || img.numcomps == 0) return false;
  if (!opj_decode(d.codec, d.stream, d.image) || !opj_end_decompress(d.codec, d.stream))
    return false;
  const OPJ_UINT32 n = img.numcomps;
  for (OPJ_UINT32 i = 0; i < n && i < 4; ++i) {
    const opj_image_comp_t& c = img.comps[i];
    // Only the first four components can be sampled. Sample relies on these checks: it divides by
    // a maximum that precision 0 would make zero, and its clamps need at least one row and column.
    if (!c.data || c.w == 0 || c.h == 0 || c.prec == 0 || c.prec > 31) return false;
  }
  const bool colour = n >= 3;
  // Two components are grey and alpha; with four or more, the fourth is alpha and later ones are
  // ignored.
  const bool alpha = n == 2 || n >= 4;
  if (!AllocatePicture(out, w, h, alpha)) return false;
  for (int y = 0; y < h; ++y) {
    BYTE* dst = PixelRow(*out, y);
    for (int x = 0; x < w; ++x) {
      if (colour) {
        dst[3 * x + 2] = Sample(img.comps[0], img, x, y);
        dst[3 * x + 1] = Sample(img.comps[1], img, x, y);
        dst[3 * x] = Sample(img.comps[2], img, x, y);
      } else {
        dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = Sample(img.comps[0], img, x, y);
      }
      if (alpha) AlphaRow(*out, y)[x] = Sample(img.comps[colour ? 3 : 1], img, x, y);
    }
  }
  return true;
}

} // namespace platform::imaging
