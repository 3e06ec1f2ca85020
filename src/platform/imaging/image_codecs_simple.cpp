// The small formats read by our own code: TGA, PCX, WBMP and SKA.

#include "platform/imaging/image_codecs.h"

#include <cstring>

namespace platform::imaging {

namespace {

// ---- TGA ----

struct TgaHeader {
  int idLength = 0;
  int mapType = 0;
  // 1 is colour-mapped, 2 true colour and 3 grey; 8 is added for run-length data, so 10 is
  // run-length true colour.
  int type = 0;
  // Pixel index that the first stored map entry answers to; DecodeTga subtracts it.
  int mapFirst = 0;
  int mapLength = 0;
  int mapDepth = 0;
  int width = 0;
  int height = 0;
  int depth = 0;
  // Low four bits: number of alpha bits. 0x10: rows run right to left. 0x20: the top row comes
  // first.
  int descriptor = 0;
};

// TGA has no signature at its start, so the fields themselves must be plausible. LooksLikeTga and
// DecodeTga both rely on the depths and nonzero sizes checked here.
bool ReadTgaHeader(const BYTE* data, std::size_t size, TgaHeader* h) {
  if (size < 18) return false;
  ByteReader r(data, size);
  h->idLength = r.U8();
  h->mapType = r.U8();
  h->type = r.U8();
  h->mapFirst = r.U16();
  h->mapLength = r.U16();
  h->mapDepth = r.U8();
  r.U16(), r.U16(); // origin
  h->width = r.U16();
  h->height = r.U16();
  h->depth = r.U8();
  h->descriptor = r.U8();
  if (h->mapType > 1 || h->width == 0 || h->height == 0 || (h->descriptor & 0xC0)) return false;
  const int base = h->type & ~8;
  if (base < 1 || base > 3 || (h->type & ~0xB)) return false;
  if (base == 1) {
    if (h->mapType != 1 || (h->depth != 8 && h->depth != 16) || h->mapLength == 0) return false;
    if (h->mapDepth != 15 && h->mapDepth != 16 && h->mapDepth != 24 && h->mapDepth != 32)
      return false;
  } else if (base == 2) {
    if (h->depth != 15 && h->depth != 16 && h->depth != 24 && h->depth != 32) return false;
  } else if (h->depth != 8 && h->depth != 16) {
    return false;
  }
  // Types 2 and 3 may carry a map too. DecodeTga converts it whenever mapType is 1, so its depth
  // must be one that TgaColor can read.
  if (h->mapType == 1 && h->mapDepth != 15 && h->mapDepth != 16 && h->mapDepth != 24 &&
      h->mapDepth != 32)
    return false;
  return true;
}

std::size_t TgaDataStart(const TgaHeader& h) {
  // Depths round up to whole bytes, so a 15-bit entry takes 2. With no id and 256 entries of 24
  // bits the pixels start at 18 + 768 = 786.
  return 18 + static_cast<std::size_t>(h.idLength) +
         (h.mapType ? static_cast<std::size_t>(h.mapLength) * ((h.mapDepth + 7) / 8) : 0);
}

// One stored TGA pixel of `bytes` bytes as B, G, R, A.
void TgaColor(const BYTE* p, int bytes, bool grey, BYTE* bgra) {
  if (grey) {
    bgra[0] = bgra[1] = bgra[2] = p[0];
    // A 16-bit grey pixel is a grey byte followed by an alpha byte.
    bgra[3] = bytes == 2 ? p[1] : 255;
  } else if (bytes == 2) {
    const int v = p[0] | (p[1] << 8);
    const int b = v & 31, g = (v >> 5) & 31, r = (v >> 10) & 31;
    // Repeating the top three bits at the bottom stretches 5 bits over the full range: 31 becomes
    // 248 | 7 = 255 and 0 stays 0. Bit 15 of the pixel is ignored.
    bgra[0] = static_cast<BYTE>((b << 3) | (b >> 2));
    bgra[1] = static_cast<BYTE>((g << 3) | (g >> 2));
    bgra[2] = static_cast<BYTE>((r << 3) | (r >> 2));
    bgra[3] = 255;
  } else {
    bgra[0] = p[0], bgra[1] = p[1], bgra[2] = p[2];
    bgra[3] = bytes == 4 ? p[3] : 255;
  }
}

// ---- WBMP ----

bool ReadMultiByte(ByteReader& r, long long* value) {
  // Five bytes of 7 bits make at most 35 bits, which fit a long long; a longer number is refused.
  long long v = 0;
  for (int i = 0; i < 5; ++i) {
    const BYTE b = r.U8();
    if (!r.Ok()) return false;
    // The high groups come first and a set top bit announces another byte: 0x81 0x00 gives (1 <<
    // 7) | 0 = 128.
    v = (v << 7) | (b & 0x7F);
    if (!(b & 0x80)) {
      *value = v;
      return true;
    }
  }
  return false;
}

bool ReadWbmpHeader(const BYTE* data, std::size_t size, long long* w, long long* h,
                    std::size_t* start) {
  ByteReader r(data, size);
  long long type = 0;
  if (!ReadMultiByte(r, &type) || type != 0) return false;
  if (r.U8() != 0) return false; // fixed header: no extension headers
  if (!ReadMultiByte(r, w) || !ReadMultiByte(r, h)) return false;
  *start = r.Pos();
  return SizeAllowed(*w, *h);
}

// ---- SKA ----

constexpr std::size_t kSkaHeader = 9;
constexpr std::size_t kSkaPalette = 256 * 3;

bool ReadSkaHeader(const BYTE* data, std::size_t size, int* w, int* h) {
  if (size < kSkaHeader) return false;
  // The 9 header bytes are width, height, one depth byte and a 4-byte marker.
  ByteReader r(data, size);
  *w = r.U16();
  *h = r.U16();
  const BYTE bppExp = r.U8();
  const DWORD marker = r.U32();
  // Only 8-bit pictures exist in this format.
  return bppExp == 3 && marker == 0x01000000 && SizeAllowed(*w, *h);
}

// ---- PCX ----

struct PcxHeader {
  int version = 0;
  int bpp = 0;
  int planes = 0;
  int width = 0;
  int height = 0;
  // Stored bytes of one plane's row, which may include padding beyond the width.
  int bytesPerLine = 0;
};

bool ReadPcxHeader(const BYTE* data, std::size_t size, PcxHeader* h) {
  if (size < 128 || data[0] != 0x0A || data[2] != 1) return false;
  ByteReader r(data, size);
  r.Skip(1);
  h->version = r.U8();
  r.U8();
  h->bpp = r.U8();
  const int xmin = r.U16(), ymin = r.U16(), xmax = r.U16(), ymax = r.U16();
  r.Seek(65);
  h->planes = r.U8();
  h->bytesPerLine = r.U16();
  if (h->version != 0 && h->version != 2 && h->version != 3 && h->version != 4 && h->version != 5)
    return false;
  if (xmax < xmin || ymax < ymin) return false;
  // The corners are inclusive: xmin 0 and xmax 639 make 640 pixels.
  h->width = xmax - xmin + 1;
  h->height = ymax - ymin + 1;
  // The bit depths and plane counts the format defines: 1, 2, 4 or 8 bits in one plane, 1 bit
  // in 4 planes (16 colours), 8 bits in 3 or 4 planes (RGB, RGBA).
  const bool defined =
      (h->planes == 1 && (h->bpp == 1 || h->bpp == 2 || h->bpp == 4 || h->bpp == 8)) ||
      (h->planes == 4 && h->bpp == 1) || (h->bpp == 8 && (h->planes == 3 || h->planes == 4));
  // Each plane's row must hold a row of pixels.
  return defined && h->bytesPerLine > 0 && h->bytesPerLine * 8 >= h->width * h->bpp;
}

} // namespace

bool LooksLikeTga(const BYTE* data, std::size_t size) {
  TgaHeader h;
  if (!ReadTgaHeader(data, size, &h)) return false;
  const std::size_t start = TgaDataStart(h);
  if (start > size) return false;
  if (h.type & 8) return size - start >= 2; // some run-length data
  // Raw pixels must all be present: 100 x 50 at 24 bits needs 15000 bytes after the map.
  return static_cast<unsigned long long>(h.width) * h.height * ((h.depth + 7) / 8) <= size - start;
}

bool DecodeTga(const BYTE* data, std::size_t size, Picture* out) {
  TgaHeader h;
  if (!ReadTgaHeader(data, size, &h)) return false;
  const bool mapped = (h.type & 7) == 1;
  const bool grey = (h.type & 7) == 3;
  const bool rle = (h.type & 8) != 0;
  const int bytes = (h.depth + 7) / 8;
  const long long pixels = static_cast<long long>(h.width) * h.height;
  ByteReader r(data, size);
  r.Skip(18 + h.idLength);
  std::vector<BYTE> map; // B, G, R, A per entry
  // The map is read even when the pixels do not use it, because that moves r on to the pixel data.
  if (h.mapType == 1) {
    const int entryBytes = (h.mapDepth + 7) / 8;
    const BYTE* p = r.Take(static_cast<std::size_t>(h.mapLength) * entryBytes);
    if (!p) return false;
    map.resize(static_cast<std::size_t>(h.mapLength) * 4);
    for (int i = 0; i < h.mapLength; ++i)
      TgaColor(p + i * entryBytes, entryBytes, false, &map[4 * static_cast<std::size_t>(i)]);
  }
  // A run packet of 1 + bytes bytes yields at most 128 pixels.
  if (rle ? pixels > static_cast<long long>(r.Left()) * 128
          : pixels * bytes > static_cast<long long>(r.Left()))
    return false;
  // A 32-bit picture that declares no alpha bits has its fourth byte ignored and stays opaque.
  const int alphaBits = h.descriptor & 0x0F;
  const bool alpha = (!mapped && !grey && h.depth == 32 && alphaBits > 0) ||
                     (grey && h.depth == 16) || (mapped && h.mapDepth == 32);
  if (!AllocatePicture(out, h.width, h.height, alpha)) return false;
  const bool topDown = (h.descriptor & 0x20) != 0;
  const bool rightToLeft = (h.descriptor & 0x10) != 0;

  // Pixels stored so far, in file order. put derives the position from it: with width 4 and height
  // 10, n = 5 is file row 1, column 1, which lands in picture row 8 when the file is bottom-up.
  long long n = 0;
  auto put = [&](const BYTE* p) {
    BYTE bgra[4];
    if (mapped) {
      int index = bytes == 1 ? p[0] : (p[0] | (p[1] << 8));
      index -= h.mapFirst;
      // An index outside the map falls back to entry 0, which exists because the header check
      // refuses mapped pictures with an empty map.
      if (index < 0 || index >= h.mapLength) index = 0;
      std::memcpy(bgra, &map[4 * static_cast<std::size_t>(index)], 4);
    } else {
      TgaColor(p, bytes, grey, bgra);
    }
    const int fy = static_cast<int>(n / h.width);
    int x = static_cast<int>(n % h.width);
    if (rightToLeft) x = h.width - 1 - x;
    const int y = topDown ? fy : h.height - 1 - fy;
    BYTE* dst = PixelRow(*out, y) + 3 * x;
    dst[0] = bgra[0], dst[1] = bgra[1], dst[2] = bgra[2];
    if (alpha) AlphaRow(*out, y)[x] = bgra[3];
    ++n;
  };
  while (n < pixels) {
    if (!rle) {
      const BYTE* p = r.Take(bytes);
      if (!p) return false;
      put(p);
      continue;
    }
    const BYTE packet = r.U8();
    if (!r.Ok()) return false;
    // 0x83 repeats the next pixel 4 times; 0x03 is followed by 4 separate pixels. Packets may
    // cross row ends, since put works from n alone, and what exceeds the picture is dropped.
    const int count = (packet & 0x7F) + 1;
    if (packet & 0x80) {
      const BYTE* p = r.Take(bytes);
      if (!p) return false;
      for (int i = 0; i < count && n < pixels; ++i) put(p);
    } else {
      for (int i = 0; i < count && n < pixels; ++i) {
        const BYTE* p = r.Take(bytes);
        if (!p) return false;
        put(p);
      }
    }
  }
  return true;
}

bool LooksLikeWbmp(const BYTE* data, std::size_t size) {
  long long w = 0, h = 0;
  std::size_t start = 0;
  if (!ReadWbmpHeader(data, size, &w, &h, &start)) return false;
  // No signature: the pixel rows must fill the rest of the file exactly.
  return static_cast<unsigned long long>((w + 7) / 8) * h == size - start;
}

bool DecodeWbmp(const BYTE* data, std::size_t size, Picture* out) {
  long long w = 0, h = 0;
  std::size_t start = 0;
  if (!ReadWbmpHeader(data, size, &w, &h, &start)) return false;
  const std::size_t rowBytes = static_cast<std::size_t>((w + 7) / 8);
  // Bytes after the last row are accepted here, while LooksLikeWbmp demands an exact fit.
  if (rowBytes * static_cast<std::size_t>(h) > size - start) return false;
  if (!AllocatePicture(out, w, h, false)) return false;
  for (int y = 0; y < h; ++y) {
    const BYTE* row = data + start + rowBytes * y;
    BYTE* dst = PixelRow(*out, y);
    for (int x = 0; x < w; ++x) {
      // The leftmost pixel is the top bit and 1 is white. Pixel 10 is bit 5 of byte 1.
      const BYTE v = ((row[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
      dst[3 * x] = dst[3 * x + 1] = dst[3 * x + 2] = v;
    }
  }
  return true;
}

bool LooksLikeSka(const BYTE* data, std::size_t size) {
  int w = 0, h = 0;
  return ReadSkaHeader(data, size, &w, &h) &&
         size >= kSkaHeader + kSkaPalette + static_cast<std::size_t>(w) * h;
}

bool DecodeSka(const BYTE* data, std::size_t size, Picture* out) {
  int w = 0, h = 0;
  if (!ReadSkaHeader(data, size, &w, &h)) return false;
  if (size < kSkaHeader + kSkaPalette + static_cast<std::size_t>(w) * h) return false;
  std::vector<PaletteEntry> palette(256);
  const BYTE* p = data + kSkaHeader;
  for (int i = 0; i < 256; ++i) palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
  // The file already stores one index per pixel, so the rows are used in place, from byte 9 + 768
  // = 777; -1 means no transparent index.
  return PictureFromIndices(out, w, h, data + kSkaHeader + kSkaPalette, palette, -1);
}

// Tests the header alone; the size limit and the amount of pixel data are left to DecodePcx.
bool LooksLikePcx(const BYTE* data, std::size_t size) {
  PcxHeader h;
  return ReadPcxHeader(data, size, &h);
}

bool DecodePcx(const BYTE* data, std::size_t size, Picture* out) {
  PcxHeader h;
  if (!ReadPcxHeader(data, size, &h) || !SizeAllowed(h.width, h.height)) return false;
  // The planes of a row lie one after the other, so a picture row takes bytesPerLine bytes for
  // each plane.
  const std::size_t lineBytes = static_cast<std::size_t>(h.bytesPerLine) * h.planes;
  const std::size_t total = lineBytes * static_cast<std::size_t>(h.height);
  // A run of two bytes gives at most 63 bytes.
  if (total > (size - 128) * 63 / 2 + 63) return false;
  std::vector<BYTE> plain(total);
  ByteReader r(data, size);
  r.Seek(128);
  for (std::size_t n = 0; n < total;) {
    const BYTE b = r.U8();
    if (!r.Ok()) return false;
    // Two set top bits mark a run with its length in the low six: 0xC5 0x07 gives five bytes of 7.
    // A single byte of 0xC0 or more therefore has to be stored as a run of one. Runs may cross
    // planes and rows, because plain is filled as one stream.
    if ((b & 0xC0) == 0xC0) {
      const std::size_t count = b & 0x3F;
      const BYTE v = r.U8();
      if (!r.Ok()) return false;
      for (std::size_t i = 0; i < count && n < total; ++i) plain[n++] = v;
    } else {
      plain[n++] = b;
    }
  }
  const int w = h.width, height = h.height;
  // Byte i of plane p of a row; every read of a row stays inside its own bytes.
  auto at = [&](const BYTE* line, int p, std::size_t i) -> BYTE {
    // Bytes past the plane's row read as 0 instead of spilling into the next plane.
    return i < static_cast<std::size_t>(h.bytesPerLine)
               ? line[static_cast<std::size_t>(p) * h.bytesPerLine + i]
               : 0;
  };
  if (h.bpp == 8 && h.planes >= 3) {
    const bool alpha = h.planes == 4;
    if (!AllocatePicture(out, w, height, alpha)) return false;
    for (int y = 0; y < height; ++y) {
      const BYTE* line = plain.data() + lineBytes * y;
      BYTE* dst = PixelRow(*out, y);
      for (int x = 0; x < w; ++x) {
        // The planes come in the order red, green, blue, alpha.
        dst[3 * x + 2] = at(line, 0, x);
        dst[3 * x + 1] = at(line, 1, x);
        dst[3 * x] = at(line, 2, x);
        if (alpha) AlphaRow(*out, y)[x] = at(line, 3, x);
      }
    }
    return true;
  }
  // Palette pictures.
  std::vector<PaletteEntry> palette;
  // Just one-plane pictures get here with 8 bits. The read position must not have passed the 0x0C
  // byte, or palette bytes would have been taken for pixels.
  if (h.bpp == 8) {
    // 256 colours after a 0x0C byte at the end of the file; a file without them is cut short.
    if (size < 128 + 769 || data[size - 769] != 0x0C || r.Pos() > size - 769) return false;
    palette.resize(256);
    const BYTE* p = data + size - 768;
    for (int i = 0; i < 256; ++i) palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
  } else if (h.bpp == 1 && h.planes == 1) {
    // One-bit pictures are drawn in fixed black and white, whatever palette the header holds.
    palette = {{0, 0, 0}, {255, 255, 255}};
  } else {
    // The header keeps 16 RGB entries in bytes 16 to 63; 2-bit pictures use the first four.
    palette.resize(16);
    for (int i = 0; i < 16; ++i)
      palette[i] = {data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]};
  }
  std::vector<BYTE> indices(static_cast<std::size_t>(w) * height);
  for (int y = 0; y < height; ++y) {
    const BYTE* line = plain.data() + lineBytes * y;
    BYTE* dst = indices.data() + static_cast<std::size_t>(w) * y;
    for (int x = 0; x < w; ++x) {
      int index = 0;
      if (h.planes == 1) {
        // Pixels are packed from the top bit down. At 2 bits, pixel 5 starts at bit 10: byte 1,
        // shifted right by 8 - 2 - 2 = 4 and masked with 3.
        const int bit = x * h.bpp;
        index = (at(line, 0, bit / 8) >> (8 - h.bpp - bit % 8)) & ((1 << h.bpp) - 1);
      } else { // 1 bit in each of 4 planes
        // Plane p supplies bit p of the index, so a pixel set in planes 0 and 2 has index 5.
        for (int p = 0; p < h.planes; ++p) index |= ((at(line, p, x / 8) >> (7 - x % 8)) & 1) << p;
      }
      dst[x] = static_cast<BYTE>(index);
    }
  }
  return PictureFromIndices(out, w, height, indices.data(), palette, -1);
}

} // namespace platform::imaging
