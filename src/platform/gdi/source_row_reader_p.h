#pragma once
// The pixels of a source row as BGRA dwords, read as pixel_writer_p.h reads them (a source
// without alpha gives alpha 0), a whole row at a time with the kernels of format_rows_p.h. For
// sources of 8, 16, 24 or 32 bpp. Inside the gdi room only.

#include "platform/gdi/bitmap_object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class SourceRowReader {
public:
  // Rows of n pixels of s.
  SourceRowReader(const BitmapObject& s, std::size_t n);

  // The n dwords of the source pixels row[columns[k]], or with no columns the n pixels from row
  // on, to out.
  void Read(BYTE* out, const BYTE* row, const std::int32_t* columns);

private:
  int bits_;
  std::size_t n_;
  std::array<DWORD, 256> table_{};
  std::vector<BYTE> gathered_;
};

} // namespace platform
