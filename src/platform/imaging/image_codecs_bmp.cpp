// BMP files (every depth, RLE4 and RLE8, bit fields, OS/2 headers), icons and cursors.

#include "platform/imaging/image_codecs.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::imaging {

namespace {

// Turns BMP files, bitmaps without a file header and icon files into a Picture with B, G, R rows
// and an optional alpha layer. The entry points lead to DecodeDibAt, except that embedded PNG and
// JPEG data goes to those decoders. DecodeDibAt reads the header, settles the channel masks or the
// palette, finds the pixel rows and expands them: up to 8 bits per pixel through an index buffer,
// deeper ones straight into the picture. Header, masks and colour table must be read in that order
// from one ByteReader, because its final position locates the rows when no offset is given.
constexpr DWORD kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5,
                kAlphaBitFields = 6;

// Run-length data may repeat a byte into many pixels, but no file of ours needs more than this
// many pixels per byte; larger claims are refused before anything is allocated.
constexpr long long kMaxRlePixelsPerByte = 1024;

// One colour channel of a 16- or 32-bit pixel. Set derives shift and bits from the mask, so the
// three must change together: 0x03E0 gives shift 5 and bits 5. A zero mask stands for an absent
// channel and is tested first, since shifting a DWORD by its 32 trailing zeros would be undefined.
struct Mask {
  DWORD mask = 0;
  int shift = 0;
  int bits = 0;
  void Set(DWORD m) {
    mask = m;
    shift = m ? std::countr_zero(m) : 0;
    bits = m ? std::popcount(m >> shift) : 0;
  }
  // The field's value scaled to 0..255.
  BYTE Get(DWORD pixel) const {
    if (!mask) return 0;
    const DWORD v = (pixel & mask) >> shift;
    // Wide channels keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
    if (bits >= 8) return static_cast<BYTE>(v >> (bits - 8));
    const DWORD max = (1u << bits) - 1;
    // Adding half of max rounds to the nearest value, so a 5-bit 16 becomes (4080 + 15) / 31 = 132
    // and 31 becomes exactly 255.
    return static_cast<BYTE>((v * 255 + max / 2) / max);
  }
};

struct DibHeader {
  long long width = 0;
  long long height = 0; // absolute
  bool topDown = false;
  int bpp = 0;
  DWORD compression = kRgb;
  // Zero means a full table of 2 to the power bpp entries.
  DWORD colorsUsed = 0;
  std::size_t headerSize = 0;
  bool core = false; // 12-byte header: palette entries of 3 bytes
  Mask r, g, b, a;
  // True while the masks come from the file; plain pixels clear it and get the fixed masks
  // instead.
  bool haveMasks = false;
};

// Reads the fields in stored order, each one only if the declared header size reaches that far, so
// fields of shorter headers keep their defaults. Longer headers may leave bytes unread, which is
// why DecodeDibAt seeks to headerSize afterwards. Depth and compression are mostly left for the
// caller to check.
bool ReadHeader(ByteReader& in, DibHeader* h) {
  const DWORD size = in.U32();
  h->headerSize = size;
  if (size == 12) {
    h->core = true;
    h->width = in.U16();
    const auto height = static_cast<std::int16_t>(in.U16());
    h->height = height;
    in.U16(); // planes
    h->bpp = in.U16();
  } else if (size >= 16 && size <= 124) {
    h->width = static_cast<LONG>(in.U32());
    h->height = static_cast<LONG>(in.U32());
    in.U16();
    h->bpp = in.U16();
    if (size >= 20) h->compression = in.U32();
    if (size >= 24) in.U32(); // image size
    if (size >= 32) in.U32(), in.U32();
    if (size >= 36) h->colorsUsed = in.U32();
    if (size >= 40) in.U32();
    if (size == 16 || size == 64) {
      // OS/2 2.x: its compression 3 and 4 (Huffman, RLE24) are not the Windows ones.
      if (h->compression == 3 || h->compression == 4) return false;
    } else if (size >= 52) {
      h->r.Set(in.U32());
      h->g.Set(in.U32());
      h->b.Set(in.U32());
      if (size >= 56) h->a.Set(in.U32());
      h->haveMasks = true;
    }
  } else {
    return false;
  }
  // Reads past the end answer 0, so one test here covers all the fields above.
  if (!in.Ok()) return false;
  if (h->height < 0) {
    h->topDown = true;
    // The height is held in 64 bits, so even the lowest 32-bit value can be negated without
    // overflow.
    h->height = -h->height;
  }
  if (h->width < 0) return false;
  return true;
}

// The DIB at data (header first). bitsOffset is where the pixel rows start, counted from data;
// 0 means right after the colour table (and bit-field masks).
bool DecodeDibAt(const BYTE* data, std::size_t size, std::size_t bitsOffset, bool icon,
                 Picture* out) {
  ByteReader in(data, size);
  DibHeader h;
  if (!ReadHeader(in, &h)) return false;
  if (!in.Seek(h.headerSize)) return false;
  // An icon's stored height counts the colour rows and the mask rows: 64 means a picture 32 pixels
  // high. Halving has to come before the size check and the row arithmetic.
  if (icon) h.height /= 2;
  if (!SizeAllowed(h.width, h.height)) return false;
  const int w = static_cast<int>(h.width);
  const int height = static_cast<int>(h.height);

  // This precedes the depth checks because the embedded file describes its own pixels. It needs an
  // explicit offset, so a bitmap passed in without one is refused.
  if (h.compression == kJpeg || h.compression == kPng) {
    if (bitsOffset == 0 || bitsOffset >= size) return false;
    return h.compression == kJpeg ? DecodeJpeg(data + bitsOffset, size - bitsOffset, out)
                                  : DecodePng(data + bitsOffset, size - bitsOffset, out);
  }
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (h.compression == kRle8 && h.bpp != 8) return false;
  if (h.compression == kRle4 && h.bpp != 4) return false;
  if ((h.compression == kBitFields || h.compression == kAlphaBitFields) && h.bpp != 16 &&
      h.bpp != 32)
    return false;
  if (h.compression > kAlphaBitFields) return false;
  if (h.bpp != 1 && h.bpp != 2 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 &&
      h.bpp != 32)
    return false;

  // Bit-field masks after a 40-byte header.
  if ((h.compression == kBitFields || h.compression == kAlphaBitFields) && !h.haveMasks) {
    h.r.Set(in.U32());
    h.g.Set(in.U32());
    h.b.Set(in.U32());
    if (h.compression == kAlphaBitFields) h.a.Set(in.U32());
    h.haveMasks = true;
  } else if (h.compression == kRgb || rle) {
    // Plain 16 and 32 bpp: 5-5-5 and 8-8-8 without alpha, whatever the header's masks say.
    h.haveMasks = false;
    // Clearing the alpha mask matters because its being nonzero is what later requests an alpha
    // layer.
    h.a.Set(0);
  }
  if (h.bpp == 16 && !h.haveMasks) {
    h.r.Set(0x7C00), h.g.Set(0x03E0), h.b.Set(0x001F);
  } else if (h.bpp == 32 && !h.haveMasks) {
    h.r.Set(0x00FF0000), h.g.Set(0x0000FF00), h.b.Set(0x000000FF);
    // Icons may keep alpha in the fourth byte; whether it is really used is decided once the
    // pixels are read.
    if (icon) h.a.Set(0xFF000000);
  }

  std::vector<PaletteEntry> palette;
  if (h.bpp <= 8) {
    std::size_t count = h.colorsUsed ? h.colorsUsed : (std::size_t{1} << h.bpp);
    // Limiting the count to what the depth can address also bounds the allocation: 8 bits per
    // pixel never take more than 256 entries.
    if (count > (std::size_t{1} << h.bpp)) count = std::size_t{1} << h.bpp;
    const std::size_t entry = h.core ? 3 : 4;
    const BYTE* p = in.Take(count * entry);
    if (!p) return false;
    palette.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      palette[i] = {p[i * entry + 2], p[i * entry + 1], p[i * entry], 255};
  }
  if (bitsOffset == 0) bitsOffset = in.Pos();
  if (bitsOffset >= size) return false;
  const BYTE* bits = data + bitsOffset;
  const std::size_t bitsSize = size - bitsOffset;

  // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, giving (120 + 31)
  // / 32 = 4 words or 16 bytes.
  const std::size_t stride = ((static_cast<std::size_t>(w) * h.bpp + 31) / 32) * 4;
  if (rle) {
    if (h.width * h.height > static_cast<long long>(bitsSize) * kMaxRlePixelsPerByte) return false;
  } else if (stride * static_cast<std::size_t>(height) > bitsSize) {
    return false; // truncated rows
  }
  // Row y of the file (0 = first stored) is picture row FileRow(y).
  auto pictureRow = [&](int fileRow) { return h.topDown ? fileRow : height - 1 - fileRow; };

  if (h.bpp <= 8) {
    // Starting from 0 gives palette entry 0 to pixels that run-length data jumps over or leaves
    // out.
    std::vector<BYTE> indices(static_cast<std::size_t>(w) * height, 0);
    if (rle) {
      ByteReader r(bits, bitsSize);
      int x = 0, y = 0; // y counts file rows
      bool done = false;
      // Pixels beyond the row or the picture are dropped while x keeps counting, so an overlong
      // run cannot spill into the next row.
      auto put = [&](int index) {
        if (x < w && y < height)
          indices[static_cast<std::size_t>(pictureRow(y)) * w + x] = static_cast<BYTE>(index);
        ++x;
      };
      while (!done) {
        if (r.Left() < 2) return false; // no end-of-bitmap code: truncated
        const BYTE count = r.U8();
        const BYTE value = r.U8();
        // A nonzero count repeats the value. With RLE4 the two nibbles alternate, high one first:
        // count 3 and value 0x1A give 1, 10, 1.
        if (count > 0) {
          for (int i = 0; i < count; ++i)
            put(h.bpp == 8 ? value : (i & 1 ? value & 0x0F : value >> 4));
        } else if (value == 0) {
          x = 0, ++y;
        } else if (value == 1) {
          done = true;
        } else if (value == 2) {
          // A delta code moves the position right and further along the stored rows without
          // writing pixels.
          x += r.U8();
          y += r.U8();
          if (!r.Ok()) return false;
        } else {
          // Literal pixels are padded to an even number of bytes: 5 RLE4 pixels take 3 bytes, and
          // one more is skipped below.
          const std::size_t bytes = h.bpp == 8 ? value : (value + 1u) / 2;
          const BYTE* p = r.Take(bytes);
          if (!p) return false;
          for (int i = 0; i < value; ++i)
            put(h.bpp == 8 ? p[i] : (i & 1 ? p[i / 2] & 0x0F : p[i / 2] >> 4));
          if (bytes & 1) r.Skip(1);
        }
        // Once the last row has been passed, no end-of-bitmap code is required.
        if (y >= height) done = true;
      }
    } else {
      for (int fy = 0; fy < height; ++fy) {
        const BYTE* row = bits + stride * fy;
        BYTE* dst = indices.data() + static_cast<std::size_t>(pictureRow(fy)) * w;
        for (int x = 0; x < w; ++x) {
          const std::size_t bit = static_cast<std::size_t>(x) * h.bpp;
          // The leftmost pixel sits in the highest bits. At 4 bits per pixel x = 0 gives shift 4
          // and x = 1 gives shift 0; at 1 bit x = 10 reads byte 1 with shift 5.
          const int shift = 8 - h.bpp - static_cast<int>(bit % 8);
          dst[x] = static_cast<BYTE>((row[bit / 8] >> shift) & ((1 << h.bpp) - 1));
        }
      }
    }
    if (!PictureFromIndices(out, w, height, indices.data(), palette, -1)) return false;
  } else {
    const bool alpha = h.a.mask != 0;
    if (!AllocatePicture(out, w, height, alpha)) return false;
    for (int fy = 0; fy < height; ++fy) {
      const BYTE* row = bits + stride * fy;
      const int py = pictureRow(fy);
      BYTE* dst = PixelRow(*out, py);
      BYTE* dstAlpha = alpha ? AlphaRow(*out, py) : nullptr;
      for (int x = 0; x < w; ++x) {
        if (h.bpp == 24) {
          // 24-bit pixels are already stored as B, G, R, the order of the picture's rows, so they
          // need no masks.
          std::memcpy(dst + 3 * x, row + 3 * x, 3);
          continue;
        }
        const DWORD pixel =
            h.bpp == 16
                ? static_cast<DWORD>(row[2 * x] | (row[2 * x + 1] << 8))
                : static_cast<DWORD>(row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) |
                                     (static_cast<DWORD>(row[4 * x + 3]) << 24));
        dst[3 * x] = h.b.Get(pixel);
        dst[3 * x + 1] = h.g.Get(pixel);
        dst[3 * x + 2] = h.r.Get(pixel);
        if (dstAlpha) dstAlpha[x] = h.a.Get(pixel);
      }
    }
    // A 32-bpp icon whose alpha bytes are all zero carries its transparency in the AND mask.
    if (alpha && icon) {
      bool any = false;
      for (BYTE v : out->alpha) any |= v != 0;
      // An empty alpha layer is the signal for the block below to build one from the mask.
      if (!any) out->alpha.clear();
    }
  }

  if (icon) {
    const std::size_t maskOffset = bitsOffset + stride * static_cast<std::size_t>(height);
    // The mask has 1 bit per pixel and its own 4-byte padding: 32 pixels take 4 bytes a row, 33
    // take 8.
    const std::size_t maskStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    const bool haveMask = maskOffset + maskStride * height <= size;
    if (out->alpha.empty()) {
      if (!haveMask) return false; // the mask is part of every icon without an alpha layer
      try {
        out->alpha.assign(static_cast<std::size_t>(w) * height, 255);
      } catch (const std::bad_alloc&) {
        return false;
      }
      // The layer starts opaque and each set mask bit makes its pixel transparent. Mask rows are
      // stored in the same direction as the colour rows, hence the same row mapping.
      for (int fy = 0; fy < height; ++fy) {
        const BYTE* row = data + maskOffset + maskStride * fy;
        BYTE* dst = AlphaRow(*out, pictureRow(fy));
        for (int x = 0; x < w; ++x)
          if ((row[x / 8] >> (7 - x % 8)) & 1) dst[x] = 0;
      }
    }
  }
  return true;
}

} // namespace

bool DecodeDib(const BYTE* data, std::size_t size, bool icon, Picture* out) {
  return DecodeDibAt(data, size, 0, icon, out);
}

bool DecodeBmp(const BYTE* data, std::size_t size, Picture* out) {
  // 26 bytes are the file header plus the shortest bitmap header, which also covers the offset
  // read at byte 10.
  if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
  ByteReader in(data, size);
  in.Skip(10);
  const DWORD offset = in.U32();
  // Some writers leave the offset 0; the rows then follow the colour table.
  if (offset != 0 && (offset < 14 + 12 || offset >= size)) return false;
  // The file counts its offset from its own start, DecodeDibAt from the bitmap header, so 54
  // becomes 40.
  return DecodeDibAt(data + 14, size - 14, offset ? offset - 14 : 0, false, out);
}

// Reads the directory, measures each image from its own header rather than from the directory's
// size fields, and decodes only the best one. There is no second try with another image if that
// one fails.
bool DecodeIco(const BYTE* data, std::size_t size, Picture* out) {
  ByteReader in(data, size);
  if (in.U16() != 0) return false;
  const WORD type = in.U16();
  if (type != 1 && type != 2) return false;
  const WORD count = in.U16();
  if (!in.Ok() || count == 0) return false;
  // The largest image wins; among equal sizes the deepest one.
  long long bestArea = -1;
  // Starting below any real area and depth lets the first measured image win.
  int bestBpp = -1;
  std::size_t bestOffset = 0, bestBytes = 0;
  for (int i = 0; i < count; ++i) {
    in.Skip(8);
    const DWORD bytes = in.U32();
    const DWORD offset = in.U32();
    if (!in.Ok()) return false;
    // An image that lies outside the file means a damaged file, not a smaller icon.
    if (offset >= size || bytes < 12 || bytes > size - offset) return false;
    const BYTE* p = data + offset;
    long long area = 0;
    int bpp = 0;
    if (bytes >= 24 && std::memcmp(p, "\x89PNG\r\n\x1A\n", 8) == 0) {
      // PNG sides are at most 2^31 - 1; larger stored values count as that.
      ByteReader ihdr(p + 16, 8);
      const long long width = std::min<DWORD>(ihdr.U32Be(), 0x7FFFFFFF);
      const long long height = std::min<DWORD>(ihdr.U32Be(), 0x7FFFFFFF);
      area = width * height;
      bpp = 32;
    } else if (bytes >= 16) {
      ByteReader dib(p, bytes);
      DibHeader h;
      // An image with an unreadable header is passed over, unlike one that lies outside the file.
      if (!ReadHeader(dib, &h)) continue;
      area = h.width * (h.height / 2);
      bpp = h.bpp;
    }
    if (area > bestArea || (area == bestArea && bpp > bestBpp)) {
      bestArea = area, bestBpp = bpp, bestOffset = offset, bestBytes = bytes;
    }
  }
  if (bestArea <= 0) return false;
  const BYTE* p = data + bestOffset;
  // The signature can be compared without a length test, since the loop refused images shorter
  // than 12 bytes.
  if (std::memcmp(p, "\x89PNG\r\n\x1A\n", 8) == 0) return DecodePng(p, bestBytes, out);
  return DecodeDibAt(p, bestBytes, 0, true, out);
}

} // namespace platform::imaging
