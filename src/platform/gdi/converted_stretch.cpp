// The fast form of the nearest-pixel stretch between formats (converted_stretch_p.h): a row is a
// gather of the source columns as BGRA dwords, narrowed to the target's depth or to the nearest
// entries of its colour table; a 32-bpp target takes the dwords straight.

#include "platform/gdi/converted_stretch_p.h"

#include "platform/gdi/format_rows_p.h"
#include "platform/gdi/nearest_stretch_p.h"
#include "platform/gdi/pixel_writer_p.h"
#include "platform/gdi/source_row_reader_p.h"

#include <vector>

namespace platform {
namespace {

bool HasRowForm(const BitmapObject& d, const BitmapObject& s) {
  const int sb = s.bitsPerPixel, db = d.bitsPerPixel;
  const bool source = sb == 8 || sb == 16 || sb == 24 || sb == 32;
  const bool target = (db == 8 && d.colors.size() <= 256) || db == 16 || db == 24 || db == 32;
  return source && target && &d != &s;
}

// Rows of n source pixels (gathered by columns, or taken in order) written in the target's format.
class ConvertedRows {
public:
  ConvertedRows(const BitmapObject& d, const BitmapObject& s, std::size_t n)
      : d_(d), n_(n), reader_(s, n), table_(d.bitsPerPixel == 8 && !IsGreyRamp(d.colors)),
        dwords_(d.bitsPerPixel == 32 ? 0 : n * 4) {}

  void Write(BYTE* out, const BYTE* row, const std::int32_t* columns) {
    if (d_.bitsPerPixel == 32) {
      reader_.Read(out, row, columns);
      return;
    }
    reader_.Read(dwords_.data(), row, columns);
    // An 8-bpp target whose colour table is not the grey ramp: each colour is searched for.
    if (table_)
      NearestEntryRow(out, dwords_.data(), n_, d_.colors.data(), d_.colors.size());
    else
      NarrowRow(out, dwords_.data(), n_, d_.bitsPerPixel);
  }

private:
  const BitmapObject& d_;
  std::size_t n_;
  SourceRowReader reader_;
  bool table_;
  std::vector<BYTE> dwords_;
};

} // namespace

void StretchNearestConverted(BitmapObject& d, const BitmapObject& s, const StretchArea& a) {
  if (!HasRowForm(d, s)) {
    StretchNearestConvertedScalar(d, s, a);
    return;
  }
  std::int64_t first = 0;
  const std::vector<std::int32_t> columns = NearestColumns(a, s.width, &first);
  if (columns.empty()) return;
  const std::size_t n = columns.size();
  ConvertedRows rows(d, s, n);
  ForEachNearestRow(d, s, a, first, n,
                    [&](BYTE* out, const BYTE* srow) { rows.Write(out, srow, columns.data()); });
}

void CopyConverted(BitmapObject& d, const BitmapObject& s, std::int64_t x, std::int64_t y,
                   std::int64_t sx, std::int64_t sy, std::int64_t i0, std::int64_t i1,
                   std::int64_t j0, std::int64_t j1) {
  if (i1 <= i0 || j1 <= j0) return;
  if (!HasRowForm(d, s)) {
    // Offset i of the block onto a block of its own size takes source offset i.
    StretchNearestConvertedScalar(d, s, StretchArea{x, y, i1, j1, sx, sy, i1, j1, i0, i1, j0, j1});
    return;
  }
  const auto n = static_cast<std::size_t>(i1 - i0);
  ConvertedRows rows(d, s, n);
  const int targetBytes = d.bitsPerPixel / 8, sourceBytes = s.bitsPerPixel / 8;
  for (std::int64_t j = j0; j < j1; ++j) {
    rows.Write(d.Row(static_cast<LONG>(y + j)) + (x + i0) * targetBytes,
               s.Row(static_cast<LONG>(sy + j)) + (sx + i0) * sourceBytes, nullptr);
  }
}

} // namespace platform
