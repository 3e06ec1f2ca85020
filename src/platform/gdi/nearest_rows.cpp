// The SIMD form of the nearest-pixel stretch rows (nearest_rows_p.h), written once with Highway
// for every instruction set it targets: 4-byte pixels are gathered a vector at a time, the other
// sizes go pixel by pixel, each a copy of its known size.

#include "platform/gdi/simd_targets.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "platform/gdi/nearest_rows.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "platform/gdi/nearest_rows_p.h"

#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace platform {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Pixels of a size known here, one at a time: each copy is a load and a store.
template <int Bytes>
void NearestRowOfSize(BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT s,
                      const std::int32_t* HWY_RESTRICT columns, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    std::memcpy(d + Bytes * i, s + static_cast<std::size_t>(columns[i]) * Bytes, Bytes);
}

void NearestRowSimd(BYTE* HWY_RESTRICT d, const BYTE* HWY_RESTRICT s,
                    const std::int32_t* HWY_RESTRICT columns, std::size_t n, int bytes) {
  switch (bytes) {
  case 1:
    return NearestRowOfSize<1>(d, s, columns, n);
  case 2:
    return NearestRowOfSize<2>(d, s, columns, n);
  case 3:
    return NearestRowOfSize<3>(d, s, columns, n);
  default:
    break;
  }
  std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
  if (bytes == 4) {
    const hn::ScalableTag<uint32_t> du;
    const hn::RebindToSigned<decltype(du)> di;
    const std::size_t lanes = hn::Lanes(du);
    const auto* source = reinterpret_cast<const uint32_t*>(s);
    for (; i + lanes <= n; i += lanes) {
      const auto pixels = hn::GatherIndex(du, source, hn::LoadU(di, columns + i));
      hn::StoreU(pixels, du, reinterpret_cast<uint32_t*>(d) + i);
    }
  }
#endif
  NearestRowScalar(d + static_cast<std::size_t>(bytes) * i, s, columns + i, n - i, bytes);
}

} // namespace HWY_NAMESPACE
} // namespace platform
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace platform {
HWY_EXPORT(NearestRowSimd);

void NearestRow(BYTE* d, const BYTE* s, const std::int32_t* columns, std::size_t n, int bytes) {
  HWY_DYNAMIC_DISPATCH(NearestRowSimd)(d, s, columns, n, bytes);
}
} // namespace platform
#endif
