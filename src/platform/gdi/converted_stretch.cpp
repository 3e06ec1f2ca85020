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
  const int targetBits = d.bitsPerPixel;
  SourceRowReader reader(s, n);
  // An 8-bpp target whose colour table is not the grey ramp: each colour is searched for.
  const bool table = targetBits == 8 && !IsGreyRamp(d.colors);
  std::vector<BYTE> dwords(targetBits == 32 ? 0 : n * 4);
  ForEachNearestRow(d, s, a, first, n, [&](BYTE* out, const BYTE* srow) {
    if (targetBits == 32) {
      reader.Read(out, srow, columns.data());
      return;
    }
    reader.Read(dwords.data(), srow, columns.data());
    if (table)
      NearestEntryRow(out, dwords.data(), n, d.colors.data(), d.colors.size());
    else
      NarrowRow(out, dwords.data(), n, targetBits);
  });
}

} // namespace platform
