// The plain form of the nearest-pixel stretch rows: one pixel at a time.

#include "platform/gdi/nearest_rows_p.h"

#include <cstring>

namespace platform {

void NearestRowScalar(BYTE* d, const BYTE* s, const std::int32_t* columns, std::size_t n,
                      int bytes) {
  const auto size = static_cast<std::size_t>(bytes);
  for (std::size_t i = 0; i < n; ++i, d += size)
    std::memcpy(d, s + static_cast<std::size_t>(columns[i]) * size, size);
}

} // namespace platform
