#pragma once
// The rows of a nearest-pixel stretch between bitmaps of one format: each destination pixel is a
// copy of the source pixel its column names. The plain form is the reference; the SIMD form
// (Highway, chosen at run time) gathers 4-byte pixels many at a time.

#include "platform/base/types.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// d[i] = s[columns[i]] for n pixels of `bytes` bytes (1 to 4); the rows do not overlap and every
// column lies inside the source row.
void NearestRowScalar(BYTE* d, const BYTE* s, const std::int32_t* columns, std::size_t n,
                      int bytes);
void NearestRow(BYTE* d, const BYTE* s, const std::int32_t* columns, std::size_t n, int bytes);

} // namespace platform
