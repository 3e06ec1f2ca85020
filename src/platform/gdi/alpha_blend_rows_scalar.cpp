// The plain form of the alpha composition rows: one pixel at a time.

#include "platform/gdi/alpha_blend_rows_p.h"
#include "platform/gdi/pixel_writer_p.h"

namespace platform {

void AlphaBlendRowScalar(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s, std::size_t n) {
  const int db = plan.destinationBytes, sb = plan.sourceBytes;
  for (std::size_t i = 0; i < n; ++i, d += db, s += sb) {
    // A local copy, because ComposePixel scales its source array in place when k is not 255.
    unsigned source[4] = {s[0], s[1], s[2], sb == 4 ? s[3] : 0u};
    const unsigned destination[4] = {d[0], d[1], d[2], db == 4 ? d[3] : 0u};
    unsigned out[4];
    ComposePixel(source, destination, plan.perPixel, plan.constantAlpha & 0xFFu, out);
    // With 3-byte targets the composed alpha in out[3] is dropped.
    for (int c = 0; c < db; ++c) d[c] = static_cast<BYTE>(out[c]);
  }
}

void AlphaBlendGreyRowScalar(const AlphaBlendRowSpec& plan, BYTE* d, const BYTE* s,
                             std::size_t n) {
  for (std::size_t i = 0; i < n; ++i, s += 4) {
    unsigned source[4] = {s[0], s[1], s[2], s[3]};
    // The index serves as all three colours, which holds only for a grey ramp, where entry i is
    // the grey i.
    const unsigned destination[4] = {d[i], d[i], d[i], 0};
    unsigned out[4];
    ComposePixel(source, destination, plan.perPixel, plan.constantAlpha & 0xFFu, out);
    // Composed colours 10, 20 and 31 give entry (61 + 1) / 3 = 20.
    d[i] = static_cast<BYTE>(GreyEntry(out[0], out[1], out[2]));
  }
}

} // namespace platform
