// The plain form of the alpha composition rows: one pixel at a time.

#include "platform/gdi/alpha_blend_rows_p.h"

namespace platform {

void AlphaBlendRowScalar(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s, std::size_t n) {
  const int db = plan.destinationBytes, sb = plan.sourceBytes;
  for (std::size_t i = 0; i < n; ++i, d += db, s += sb) {
    unsigned source[4] = {s[0], s[1], s[2], sb == 4 ? s[3] : 0u};
    const unsigned destination[4] = {d[0], d[1], d[2], db == 4 ? d[3] : 0u};
    unsigned out[4];
    ComposePixel(source, destination, plan.perPixel, plan.constantAlpha & 0xFFu, out);
    for (int c = 0; c < db; ++c) d[c] = static_cast<BYTE>(out[c]);
  }
}

} // namespace platform
