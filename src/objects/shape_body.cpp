/*
 * Turns an object's live records into one cached picture and puts it on the page. A draw measures
 * its areas, gathers the records in a recipe and passes both to DrawShapeBody, which calls
 * BuildShapeBody only when the cache is out of date. The body is built in layers, with the
 * object's own BuildPath supplying the outlines through RenderAntiAliased. BodyHitTest later reads
 * the alpha of the same cached picture.
 */
#include "objects/shape_body.h"

#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "graphics/mask.h"
#include "graphics/mem_dc.h"
#include "model/opacity.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_geometry.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"
#include "model/prt_shape.h"
#include "objects/menu_object_rect.h"
#include "platform/gdi/dc.h"

#include <agg_rounded_rect.h>

#include <algorithm>
#include <cmath>

namespace {

RECT Offset(const RECT& rect, LONG dx, LONG dy) {
  return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

} // namespace

ShapeAreas MeasureShapeAreas(CMenuObjectRect& object) {
  RECT plain;
  object.GetRect(&plain);
  CPrtLine* line = object.GetLine();
  const int pixels = line ? line->GetPixelWidth() : 0;
  return MeasureShapeAreas(object, InflatedRect(NormalizedRect(plain), pixels));
}

ShapeAreas MeasureShapeAreas(CMenuObjectRect& object, const RECT& outer) {
  ShapeAreas areas;
  RECT plain;
  object.GetRect(&plain);
  areas.rect = NormalizedRect(plain);
  CPrtLine* line = object.GetLine();
  areas.lineWidth = line ? line->GetWidth() : 0.0;
  areas.outer = outer;
  // The inset drops the fraction of the width: a border of 2.7 insets by 2, so the paint reaches
  // slightly under the border and leaves no gap beside it.
  areas.inner = InflatedRect(areas.rect, -static_cast<int>(std::trunc(areas.lineWidth)));
  CPrtShadow* shadow = object.GetShadow();
  areas.drawn = shadow ? UnionRects(outer, shadow->GetShadowRect(outer)) : outer;
  return areas;
}

HBITMAP BuildShapeBody(CMenuObjectRect& object, CMemDC& dc, const ShapeBodyRecipe& recipe) {
  const RECT& area = recipe.area;
  // The body starts as white with alpha 0, so whatever no later step paints stays transparent.
  CLxDib body(LxCreateDib32Filled(dc, area.Width(), area.Height(), 0x00FFFFFF));
  if (body.IsNull()) return nullptr;
  if (recipe.paint) {
    // The paint area is in page coordinates, while the picture starts at (0, 0), hence the shift
    // by the area's corner.
    const RECT inside = Offset(recipe.paintArea, -area.left, -area.top);
    const RECT* where = recipe.paintArea == area ? nullptr : &inside;
    if (recipe.fill) recipe.fill->Paint(body.GetHandle(), where);
    if (recipe.background) recipe.background->Paint(body.GetHandle(), where);
    if (recipe.effects) recipe.effects->Apply(body.GetHandle());
  }
  if (recipe.coverFill) {
    // The paint fills a plain rectangle; multiplying its alpha by the outline's coverage gives it
    // the shape and its soft edges. A mask that could not be made leaves the paint uncut.
    const std::unique_ptr<CLxDib> coverage = object.RenderAntiAliased(dc, 0);
    if (coverage) LxMultiplyAlphaByMask(body.GetHandle(), coverage->GetHandle());
  }
  if (recipe.shape) recipe.shape->CutToShape(body.GetHandle());
  if (recipe.line && recipe.line->IsSet()) {
    // The border comes after both cuts, so neither the fill's outline nor the shape mask trims it.
    const std::unique_ptr<CLxDib> border = object.RenderAntiAliased(dc, 1);
    if (border) {
      LxPaintColorThroughMask(body.GetHandle(), 0, 0, recipe.line->GetColor(), border->GetHandle(),
                              OpacityToAlpha(recipe.line->GetOpacity()));
    }
  }
  if (!recipe.shadow) return body.Detach();
  // Detach gives up the handle, so the local body no longer frees it. The shadow comes last
  // because it is made from the finished picture, border included.
  return recipe.shadow->Render(body.Detach(), 1);
}

void DrawShapeBody(CMenuObjectRect& object, CBodyCache& cache, HDC dc, HBITMAP target,
                   int direct, const ShapeBodyRecipe& recipe, const RECT& drawn,
                   std::vector<double> figure) {
  CBodyCache::Shape key;
  key.size = SIZE{drawn.Width(), drawn.Height()};
  key.premultiplied = direct != 0;
  key.figure = std::move(figure);
  // The key holds size, alpha form and figure but no position, so an object that has only moved
  // can keep its body.
  if (!cache.IsCurrent(object, key)) {
    cache.Rebuild(object, key);
    if (recipe.empty) return;
    CMemDC memory(platform::CreateCompatibleDC(dc));
    cache.SetBody(BuildShapeBody(object, memory, recipe));
    // The pixels are premultiplied once, when the body is made. Doing it at every draw would
    // darken the soft edges further each time.
    if (direct && cache.HasBody()) LxPremultiplyAlpha(cache.GetBody());
  }
  if (!cache.HasBody()) return;
  // The origin is set on each draw, also when the body is reused, because the object may have
  // moved since it was built.
  cache.origin = POINT{drawn.left, drawn.top};
  cache.Place(dc, target, direct);
}

void DrawOutlinedShape(CMenuObjectRect& object, CBodyCache& cache, HDC dc, HBITMAP target,
                       const RECT* clip, int direct) {
  if (object.IsHidden() || !object.IsAttached()) return;
  const ShapeAreas areas = MeasureShapeAreas(object);
  // The test uses the area with the shadow, so an object whose shadow alone reaches into the clip
  // is still drawn, and one outside it costs no rebuild.
  if (!MeetsClip(areas.drawn, clip)) return;
  ShapeBodyRecipe recipe;
  recipe.area = areas.outer;
  recipe.paintArea = areas.inner;
  recipe.fill = object.GetFlooding();
  recipe.background = object.GetBackground();
  recipe.effects = object.GetEffects();
  recipe.line = object.GetLine();
  recipe.shadow = object.GetShadow();
  DrawShapeBody(object, cache, dc, target, direct, recipe, areas.drawn);
}

int BodyHitTest(CMenuObjectRect& object, const CBodyCache& cache, POINT* point, int argument) {
  if (!point || object.IsInactive()) return 0;
  // The qualified name calls the base version directly. A virtual call would come back here
  // through the kind's own HitTest and never end.
  const int hit = object.CMenuObjectRect::HitTest(point, argument);
  if (!(hit & 1) || !cache.HasBody()) return hit;
  // Only bit 0 depends on the alpha: an answer of 5 over a transparent pixel becomes 4, and the
  // other bits are kept.
  return (hit & ~1) | (cache.AlphaAt(*point) != 0 ? 1 : 0);
}

void AddRoundedRectPath(CMenuObjectRect& object, agg::path_storage& path, int stroke) {
  RECT rect;
  object.GetRect(&rect);
  rect = NormalizedRect(rect);
  const double w = rect.Width();
  const double h = rect.Height();
  CPrtLine* line = object.GetLine();
  const double L = line ? line->GetWidth() : 0.0;
  CPrtRoundness* roundness = object.GetRoundness();
  // At a roundness of 100 the radius is half the shorter side of the border's centre line, so that
  // side becomes a full half circle. For 100 x 60, a border of 4 and a roundness of 50, c is 56 x
  // 50 / 200 = 14: the centre line runs from (6, 6) to (102, 62), and the fill from (8, 8) to
  // (100, 60) with radius 12.
  const double c = roundness && roundness->IsSet()
                       ? (std::min(w, h) - L) * roundness->GetRoundness() / 200.0
                       : 0.0;
  agg::rounded_rect outline = stroke ? agg::rounded_rect(L + L / 2, L + L / 2, w + L / 2,
                                                         h + L / 2, c)
                                     : agg::rounded_rect(2 * L, 2 * L, w, h,
                                                         std::max(c - L / 2, 0.0));
  outline.approximation_scale(1.0);
  path.concat_path(outline);
}

bool EndsWithVertex(const agg::path_storage& path) {
  double x = 0, y = 0;
  // An empty path answers a stop command and a closed one an end-of-polygon command; neither
  // counts as a vertex.
  return agg::is_vertex(path.last_vertex(&x, &y));
}

bool FillsShape(CMenuObjectRect& object) {
  CPrtFlooding* fill = object.GetFlooding();
  if (fill && fill->IsSet()) return true;
  CPrtBackground* background = object.GetBackground();
  // An id of -1 stands for no picture, so a background record that is on does not fill the shape
  // by itself.
  return background && background->IsSet() && background->GetId() != -1;
}

OwnedRegion RoundedRectRegion(CMenuObjectRect& object) {
  if (object.IsHidden() || !FillsShape(object)) return nullptr;
  RECT rect;
  object.GetRect(&rect);
  // The mapping comes before the corner size is worked out, so the corners scale with the device
  // rectangle.
  object.MapRectToDevice(&rect);
  CPrtRoundness* roundness = object.GetRoundness();
  if (roundness && roundness->IsSet() && roundness->GetRoundness() != 0) {
    const long long side = std::min(rect.Width(), rect.Height());
    // The ellipse takes the full diameter, not a radius: a roundness of 50 on a shorter side of 60
    // gives 30.
    const auto d = static_cast<int>(roundness->GetRoundness() * side / 100);
    return OwnedRegion(
        platform::CreateRoundRectRgn(rect.left, rect.top, rect.right + 1, rect.bottom + 1, d, d));
  }
  return OwnedRegion(platform::CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom));
}

HBITMAP DrawTargetOf(HDC dc, HBITMAP target) {
  return target ? target : platform::GetCurrentBitmap(dc);
}
