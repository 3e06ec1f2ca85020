#pragma once
// What the drawn shape kinds (rectangles, ellipses, polylines, curves, images and cool buttons)
// share: the areas of one draw, the making of a body (fill, picture and colour effects painted
// into a transparent-white picture, cut to the shape's coverage and to a shape mask, the border
// painted through the stroke's coverage, the drop shadow put under it), the one draw sequence
// over a body cache, the alpha hit test on the body, the rounded-rectangle outline and the
// regions the kinds answer.

#include "objects/body_cache.h"
#include "objects/owned_region.h"
#include "objects/rect_drawing.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"
#include "platform/base/types.h"

#include <agg_path_storage.h>

#include <memory>
#include <vector>

class CMemDC;
class CMenuObject;
class CMenuObjectRect;
class CPrtBackground;
class CPrtEffects;
class CPrtFlooding;
class CPrtLine;
class CPrtRoundness;
class CPrtShadow;
class CPrtShape;

// The areas of one draw, in page coordinates.
struct ShapeAreas {
  RECT rect{};  // the object's rectangle, normalised (R)
  RECT outer{}; // the body's first layer: R grown by the border, or the kind's own (O)
  RECT inner{}; // R less the border, where fill and picture are painted (I)
  RECT drawn{}; // the outer area united with its drop shadow (B)
  double lineWidth = 0.0; // the live border's width, 0 when it is off (L)
};

// The areas of the object's live records: O is R grown by the border's pixel width.
ShapeAreas MeasureShapeAreas(CMenuObjectRect& object);
// The same with the kind's own outer area.
ShapeAreas MeasureShapeAreas(CMenuObjectRect& object, const RECT& outer);

// The records and steps one body is made from; absent records are skipped.
struct ShapeBodyRecipe {
  RECT area{};      // the page area the first layer covers
  RECT paintArea{}; // where fill and picture are painted, in page coordinates
  const CPrtFlooding* fill = nullptr;
  const CPrtBackground* background = nullptr;
  const CPrtEffects* effects = nullptr;
  bool paint = true;      // fill, picture and effects are painted at all
  bool coverFill = true;  // the alpha is cut to the kind's filled outline
  const CPrtShape* shape = nullptr;   // cut to its mask, stretched over the area
  const CPrtLine* line = nullptr;     // the border, when the record is on
  const CPrtShadow* shadow = nullptr; // put under the picture, when the record is on
  bool empty = false; // there is nothing to draw: no body is made
};

// A new 32-bpp picture (straight alpha) of the recipe, covering the area united with its drop
// shadow; null when it cannot be made. The caller owns it.
HBITMAP BuildShapeBody(CMenuObjectRect& object, CMemDC& dc, const ShapeBodyRecipe& recipe);

// The draw sequence of the shape kinds once the areas are known: unless the cache holds a body
// of these live records, of the drawn area's size, of the figure and of the alpha form (with
// direct the body is premultiplied and blended, else its pixels are copied), the body is
// rebuilt from the recipe; then it is put on the page at the drawn area's top-left.
void DrawShapeBody(CMenuObjectRect& object, CBodyCache& cache, HDC dc, HBITMAP target,
                   int direct, const ShapeBodyRecipe& recipe, const RECT& drawn,
                   std::vector<double> figure = {});

// The whole draw of a kind whose body is its live fill, background and effects inside its
// border, cut to its outline, with border and drop shadow (rectangles, ellipses): nothing when
// the object is hidden or not attached, or its drawn area misses the clip rectangle.
void DrawOutlinedShape(CMenuObjectRect& object, CBodyCache& cache, HDC dc, HBITMAP target,
                       const RECT* clip, int direct);

// The rectangular hit bits with bit 0 replaced by whether the body is not transparent at the
// point; the rectangular answer alone while there is no body.
int BodyHitTest(CMenuObjectRect& object, const CBodyCache& cache, POINT* point, int argument);

// The object's rounded rectangle in the coordinates of its outer area, for its rectangle of
// w x h and its live border of width L: the border's centre line (stroke) from (1.5 L, 1.5 L) to
// (w + L/2, h + L/2) with radius c, or the fill's edge from (2 L, 2 L) to (w, h) with radius
// max(c - L/2, 0); c = (min(w, h) - L) x roundness / 200 when the live roundness record is on,
// else 0.
void AddRoundedRectPath(CMenuObjectRect& object, agg::path_storage& path, int stroke);

// A new object of the kind with the same data (the Clone of every drawn kind).
template <class Kind> std::unique_ptr<CMenuObject> CloneKind(Kind& object) {
  auto copy = std::make_unique<Kind>();
  copy->CopyFrom(object);
  copy->Bind();
  return copy;
}

// Whether the path's last command is a vertex (so that closing it adds an edge).
bool EndsWithVertex(const agg::path_storage& path);

// Whether the live records fill the shape: the fill record is on, or the background record is on
// and holds a picture. Shape kinds answer no region otherwise.
bool FillsShape(CMenuObjectRect& object);
// The region of a rounded rectangle kind: none when hidden or not filled; the rectangle in
// device pixels, its corners rounded by ellipses of d = roundness x min(width, height) / 100
// when the roundness record is on with a non-zero roundness.
OwnedRegion RoundedRectRegion(CMenuObjectRect& object);

// The bitmap a draw paints on: the target, else the one the context holds.
HBITMAP DrawTargetOf(HDC dc, HBITMAP target);
