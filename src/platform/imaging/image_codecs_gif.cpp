// GIF pictures through giflib: the first frame on the logical screen, with its transparent
// index.

#include "platform/imaging/image_codecs.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>

namespace platform::imaging {

namespace {

// Decodes the first frame of a GIF held in memory into a Picture the size of the logical screen.
// ReadFromMemory feeds giflib from a MemorySource, whose position also tells DecodeGif how much of
// the file is left. DecodeGif walks the records in file order, remembering the transparent index
// from a graphics control extension until the image it applies to arrives. The frame is gathered
// as palette indices, and PictureFromIndices turns them into colour and alpha.
struct MemorySource {
  const BYTE* data;
  std::size_t size;
  std::size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* src = static_cast<MemorySource*>(gif->UserData);
  if (length < 0) return 0;
  // Near the end fewer bytes than asked are returned, which giflib takes as a read error.
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(length), src->size - src->pos);
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
  return static_cast<int>(n);
}

// Closes the giflib handle on every way out of DecodeGif; a failed open leaves it null.
struct GifHandle {
  GifFileType* gif = nullptr;
  ~GifHandle() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

} // namespace

bool DecodeGif(const BYTE* data, std::size_t size, Picture* out) {
  MemorySource source{data, size, 0};
  int error = 0;
  GifHandle handle;
  handle.gif = DGifOpen(&source, ReadFromMemory, &error);
  GifFileType* gif = handle.gif;
  if (!gif) return false;
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
    if (type == TERMINATE_RECORD_TYPE) return false; // no frame
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
        transparent = (ext[1] & 1) ? ext[4] : -1;
      // The remaining sub-blocks must be consumed before the next record type can be read.
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return false;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return false;
    const GifImageDesc& desc = gif->Image;
    if (!SizeAllowed(desc.Width, desc.Height)) return false;
    // One LZW code of at least 3 bits gives at most 4096 pixels: a frame larger than the rest of
    // the file could hold is refused before anything is allocated.
    if (static_cast<long long>(desc.Width) * desc.Height >
        static_cast<long long>(size - source.pos + 1) * 8 / 3 * 4096)
      return false;
    // The frame on the logical screen; a screen too small for it grows to hold it.
    long long screenW = std::max<long long>(gif->SWidth, desc.Left + desc.Width);
    long long screenH = std::max<long long>(gif->SHeight, desc.Top + desc.Height);
    // The screen is checked again because the frame's position can push it past the limits even
    // when the frame itself fits.
    if (!SizeAllowed(screenW, screenH)) return false;
    // A frame's own colour table takes precedence over the one of the whole file.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || map->ColorCount <= 0 || !map->Colors) return false;
    std::vector<PaletteEntry> palette(map->ColorCount);
    for (int i = 0; i < map->ColorCount; ++i)
      palette[i] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};
    if (transparent >= map->ColorCount) transparent = -1;
    const int w = static_cast<int>(screenW), h = static_cast<int>(screenH);
    // Shows wherever the frame does not cover the screen: transparent if there is such an index,
    // else the background colour.
    const BYTE fill = static_cast<BYTE>(transparent >= 0 ? transparent : gif->SBackGroundColor);
    std::vector<BYTE> indices(static_cast<std::size_t>(w) * h, fill);
    std::vector<GifPixelType> line(desc.Width);
    auto readRow = [&](int row) {
      if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) return false;
      std::memcpy(indices.data() + static_cast<std::size_t>(desc.Top + row) * w + desc.Left,
                  line.data(), desc.Width);
      return true;
    };
    if (desc.Interlace) {
      // Interlaced rows arrive in four passes. For a height of 10 they are 0, 8, then 4, then 2,
      // 6, then 1, 3, 5, 7, 9, so each row is placed directly at its final position.
      static constexpr int kStart[] = {0, 4, 2, 1};
      static constexpr int kStep[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int row = kStart[pass]; row < desc.Height; row += kStep[pass])
          if (!readRow(row)) return false;
    } else {
      for (int row = 0; row < desc.Height; ++row)
        if (!readRow(row)) return false;
    }
    return PictureFromIndices(out, w, h, indices.data(), palette, transparent);
  }
}

} // namespace platform::imaging
