// Decodes arbitrary bytes as native glyph outline data into a path, and draws it through the
// path's curve converter, as the outline text does with the outlines of a font.
#include "objects/menu_object_cool_text.h"

#include <agg_conv_curve.h>
#include <agg_rasterizer_scanline_aa.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  agg::path_storage path;
  CMenuObjectCoolText::AddGlyphOutline(data, size, path);
  // Every vertex decoded is a number of the 16.16 range.
  for (unsigned i = 0; i < path.total_vertices(); ++i) {
    double x = 0, y = 0;
    if (!agg::is_vertex(path.vertex(i, &x, &y))) continue;
    if (!(std::fabs(x) <= 32768.0) || !(std::fabs(y) <= 32768.0)) __builtin_trap();
  }
  agg::conv_curve<agg::path_storage> curves(path);
  agg::rasterizer_scanline_aa<> rasterizer;
  rasterizer.clip_box(0, 0, 64, 64);
  rasterizer.add_path(curves);
  return 0;
}
