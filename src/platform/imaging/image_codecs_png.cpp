// PNG pictures through libpng: every colour type and depth (16-bit samples reduced to 8),
// interlacing, alpha and palette transparency.

#include "platform/imaging/image_codecs.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

namespace platform::imaging {

namespace {

// Decodes a PNG held in memory into a Picture. DecodePng checks the signature, gives libpng
// ReadFromMemory as its source and tests the header's dimensions before it reads pixels. Palette
// pictures are unpacked to one index per byte and handed to PictureFromIndices. The others are
// converted by libpng to 8-bit BGR or BGRA and stored as colour rows plus, where needed, separate
// alpha rows. A libpng error lands at the setjmp in DecodePng, which returns false while
// ReadStruct frees libpng's state.
struct MemorySource {
  const BYTE* data;
  std::size_t size;
  std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<MemorySource*>(png_get_io_ptr(png));
  // pos stays at or below size, so the subtraction cannot wrap. png_error does not return, so a
  // short read never reaches the memcpy.
  if (length > src->size - src->pos) png_error(png, "truncated");
  std::memcpy(out, src->data + src->pos, length);
  src->pos += length;
}

void Silent(png_structp, png_const_charp) {}

// libpng requires an error handler that does not return; the jump gives setjmp in DecodePng the
// value 1.
void FailLoudly(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

struct ReadStruct {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadStruct() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

} // namespace

bool DecodePng(const BYTE* data, std::size_t size, Picture* out) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  MemorySource source{data, size, 0};
  ReadStruct rs;
  rs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailLoudly, Silent);
  if (!rs.png) return false;
  rs.info = png_create_info_struct(rs.png);
  if (!rs.info) return false;
  // Buffers live outside the jump region so that a failure only has to return.
  std::vector<png_bytep> rows;
  std::vector<BYTE> scratch;
  std::vector<PaletteEntry> palette;
  if (setjmp(png_jmpbuf(rs.png))) return false;

  png_set_read_fn(rs.png, &source, ReadFromMemory);
  png_set_user_limits(rs.png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(rs.png, 64u << 20);
  png_read_info(rs.png, rs.info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(rs.png, rs.info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  if (!SizeAllowed(width, height)) return false;
  // Deflate expands at most 1032 times: rows larger than the file could hold are refused.
  const unsigned long long rowBytes =
      (static_cast<unsigned long long>(width) * png_get_channels(rs.png, rs.info) * depth + 7) / 8 +
      1;
  // Example: 100 x 100 RGB at 8 bits needs 301 bytes a row with the filter byte, 30100 in all, so
  // a file under 30 bytes is refused.
  if (rowBytes * height > static_cast<unsigned long long>(size) * 1032) return false;
  const int w = static_cast<int>(width), h = static_cast<int>(height);

  // Has to precede png_read_update_info; png_read_image then runs all the passes over the same
  // rows.
  if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(rs.png);

  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    png_set_packing(rs.png); // one index per byte
    png_read_update_info(rs.png, rs.info);
    png_colorp colors = nullptr;
    int count = 0;
    if (!png_get_PLTE(rs.png, rs.info, &colors, &count) || count <= 0) return false;
    palette.resize(count);
    for (int i = 0; i < count; ++i) palette[i] = {colors[i].red, colors[i].green, colors[i].blue};
    png_bytep trans = nullptr;
    int transCount = 0;
    // -1 means no single transparent index. Alphas {255, 0} give index 1; {0, 128} go back to -1
    // because of the partial entry, and the alphas stay in the palette.
    int transparent = -1;
    if (png_get_tRNS(rs.png, rs.info, &trans, &transCount, nullptr) && trans) {
      int clear = 0, partial = 0;
      for (int i = 0; i < transCount && i < count; ++i) {
        palette[i].a = trans[i];
        if (trans[i] == 0) {
          if (clear++ == 0) transparent = i;
        } else if (trans[i] != 255) {
          ++partial;
        }
      }
      // One fully clear entry is a transparent index; anything else is an alpha layer.
      if (clear != 1 || partial != 0) transparent = -1;
    }
    scratch.resize(static_cast<std::size_t>(w) * h);
    rows.resize(h);
    for (int y = 0; y < h; ++y) rows[y] = scratch.data() + static_cast<std::size_t>(w) * y;
    png_read_image(rs.png, rows.data());
    if (!PictureFromIndices(out, w, h, scratch.data(), palette, transparent)) return false;
    return true;
  }

  png_set_strip_16(rs.png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(rs.png);
  if (png_get_valid(rs.png, rs.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(rs.png);
  // Grey becomes three equal channels, so that 3 or 4 channels remain for the code below.
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(rs.png);
  png_set_bgr(rs.png);
  png_read_update_info(rs.png, rs.info);
  const int channels = png_get_channels(rs.png, rs.info);
  if (channels != 3 && channels != 4) return false;
  const bool alpha = channels == 4;
  if (!AllocatePicture(out, w, h, alpha)) return false;
  rows.resize(h);
  // Without alpha the layout already matches the picture's rows, so libpng writes straight into
  // them.
  if (!alpha) {
    for (int y = 0; y < h; ++y) rows[y] = PixelRow(*out, y);
    png_read_image(rs.png, rows.data());
    return true;
  }
  // The picture keeps alpha apart from colour, so BGRA goes through scratch and is split: pixel 1
  // moves from bytes 4 to 7 into dst[3] to dst[5] and a[1].
  scratch.resize(static_cast<std::size_t>(w) * 4 * h);
  for (int y = 0; y < h; ++y) rows[y] = scratch.data() + static_cast<std::size_t>(w) * 4 * y;
  png_read_image(rs.png, rows.data());
  for (int y = 0; y < h; ++y) {
    const BYTE* src = rows[y];
    BYTE* dst = PixelRow(*out, y);
    BYTE* a = AlphaRow(*out, y);
    for (int x = 0; x < w; ++x) {
      dst[3 * x] = src[4 * x];
      dst[3 * x + 1] = src[4 * x + 1];
      dst[3 * x + 2] = src[4 * x + 2];
      a[x] = src[4 * x + 3];
    }
  }
  return true;
}

} // namespace platform::imaging
