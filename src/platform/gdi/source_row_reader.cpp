/*
 * Turns rows of one source bitmap into dwords: 32 bpp pixels are copied or picked as they are,
 * others are picked in their own size and then expanded.
 */
#include "platform/gdi/source_row_reader_p.h"

#include "platform/gdi/format_rows_p.h"
#include "platform/gdi/nearest_rows_p.h"
#include "platform/gdi/pixel_writer_p.h"

#include <cstring>

namespace platform {

SourceRowReader::SourceRowReader(const BitmapObject& s, std::size_t n)
    : bits_(s.bitsPerPixel), n_(n) {
  if (bits_ == 8)
    for (unsigned k = 0; k < table_.size(); ++k) table_[k] = Convert(FromTable(s, k), s);
  if (bits_ != 32) gathered_.resize(n * static_cast<std::size_t>(bits_ / 8));
}

void SourceRowReader::Read(BYTE* out, const BYTE* row, const std::int32_t* columns) {
  if (bits_ == 32) {
    if (columns)
      NearestRow(out, row, columns, n_, 4);
    else
      std::memcpy(out, row, n_ * 4);
    return;
  }
  // gathered_ is overwritten by each such call, so one reader must not serve two threads at once.
  if (columns) {
    NearestRow(gathered_.data(), row, columns, n_, bits_ / 8);
    row = gathered_.data();
  }
  ExpandRow(out, row, n_, bits_, table_.data());
}

} // namespace platform
