// A full redraw of a 1920 x 1080 page of 50 mixed shapes: rounded rectangles with gradients and
// borders, ellipses with gradients and borders, closed curves with dashed outlines and cool
// buttons with blurred drop shadows and captions. The drawn kinds draw it with cold caches (every
// object new, so every body is built) and with warm caches (every body kept from the frame
// before); cairo draws the same shapes, each frame from scratch and, as a reference, from
// shapes it rendered once into surfaces of their own. Frames per second are the figure to read.
//
// The captions need the text layer, so this program starts a GUI application on the offscreen
// platform before it runs the benchmarks.

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "model/property_factory.h"
#include "model/prt_flooding.h"
#include "model/prt_font.h"
#include "model/prt_geometry.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"
#include "model/prt_text.h"
#include "objects/cool_button_object.h"
#include "objects/curve_object.h"
#include "objects/ellipse_object.h"
#include "objects/rect_object.h"
#include "platform/gdi/dc.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#ifdef VANTOREL_HAVE_CAIRO
#include <cairo.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPageWidth = 1920;
constexpr int kPageHeight = 1080;
// PageShapes splits this count by fixed index limits, so a larger number here only adds buttons,
// and one of 40 or less leaves none.
constexpr int kShapes = 50;

enum class Kind { Rectangle, Ellipse, Curve, Button };

// One shape of the page, as both renderers read it.
struct Shape {
  Kind kind;
  RECT rect;
  COLORREF color1, color2, line;
  std::vector<CPointF> points; // curves: fractions of the rectangle
  std::u16string caption;      // buttons
};

// Button geometry shared by both renderers.
constexpr int kButtonRoundness = 25; // percent
constexpr double kButtonLine = 2.0;
constexpr int kShadowBlur = 30;      // tenths of sigma: sigma 3
constexpr int kShadowDistance = 6;
constexpr int kShadowAngle = 315;
// Percent of half the shorter side, as the cairo drawing reads it: a 200 x 80 rectangle gets a
// corner radius of 80 * 30 / 200 = 12.
constexpr int kShapeRoundness = 30;
constexpr double kShapeLine = 2.0;
constexpr double kCurveLine = 3.0;
// Negative as a font height on the drawn side; the cairo side negates it to get a font size of 14.
constexpr int kFontHeight = -14;

// The page's shapes, the same on every run.
std::vector<Shape> PageShapes() {
  std::uint32_t seed = 12345;
  // A linear congruential generator that relies on unsigned wrap-around. The shift drops the
  // lowest bits, which repeat after short periods, and the remainder gives 0 to range - 1, so
  // range must be above zero.
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  std::vector<Shape> shapes;
  for (int i = 0; i < kShapes; ++i) {
    Shape shape;
    // Indices 0-14 are rectangles, 15-24 ellipses, 25-39 curves and 40-49 buttons. Both renderers
    // draw from the end of the list, so buttons lie lowest and rectangles on top.
    shape.kind = i < 15 ? Kind::Rectangle : i < 25 ? Kind::Ellipse : i < 40 ? Kind::Curve
                                                                             : Kind::Button;
    // Buttons come out 140 to 219 wide and 40 to 59 high, the other kinds 80 to 249 by 60 to 199.
    const int w = shape.kind == Kind::Button ? 140 + next(80) : 80 + next(170);
    const int h = shape.kind == Kind::Button ? 40 + next(20) : 60 + next(140);
    // The largest x is kPageWidth - w - 21, so the right edge is at most 1899. At least 20 pixels
    // stay free at the right and the bottom, which is more than a button's shadow needs there.
    const int x = next(kPageWidth - w - 20);
    const int y = next(kPageHeight - h - 20);
    shape.rect = RECT{x, y, x + w, y + h};
    shape.color1 = RGB(static_cast<BYTE>(next(256)), static_cast<BYTE>(next(256)),
                       static_cast<BYTE>(next(256)));
    shape.color2 = RGB(static_cast<BYTE>(next(256)), static_cast<BYTE>(next(256)),
                       static_cast<BYTE>(next(256)));
    // Channels stay below 100, so outlines are dark whatever the two fill colours are.
    shape.line = RGB(static_cast<BYTE>(next(100)), static_cast<BYTE>(next(100)),
                     static_cast<BYTE>(next(100)));
    if (shape.kind == Kind::Curve) {
      shape.points = {{0.1, 0.0}, {0.9, 0.15}, {1.0, 0.8}, {0.5, 1.0}, {0.0, 0.6}};
    }
    if (shape.kind == Kind::Button) {
      // The first button has index 40 and reads "Button 1", the last has 49 and reads "Button 10".
      // The offset must follow the index limits chosen above.
      const std::string text = "Button " + std::to_string(i - 39);
      shape.caption.assign(text.begin(), text.end());
    }
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

void SetFrameRate(benchmark::State& state) {
  // A count of one per iteration, which the flag multiplies by the iterations and divides by the
  // measured time: 100 redraws in 2 seconds show as 50 frames/s.
  state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

// --- The drawn kinds --------------------------------------------------------------------------

void Place(CMenuObjectRect& object, const RECT& rect) {
  object.GetNormalPosition()->SetRect(rect);
  object.ApplyProperty(PropertyTypePosition);
}

void SetLine(CPrtLine* line, double width, COLORREF color, int style) {
  line->SetState(PropertyStateSet);
  line->SetWidth(width);
  line->SetColor(color);
  line->SetStyle(style);
}

// The callers pass 1 for a radial gradient, 2 for a linear one, or kFloodingSolid, for which the
// curve gives the same colour twice.
void SetFill(CPrtFlooding* fill, int kind, COLORREF color1, COLORREF color2) {
  fill->SetState(PropertyStateSet);
  fill->kind = kind;
  fill->color1 = color1;
  fill->color2 = color2;
  fill->opacity = 100;
}

// Settings that only one kind has are made through the concrete pointer, then the object moves to
// the base pointer for the fill, line and position that the kinds share.
std::unique_ptr<CMenuObjectRect> MakeObject(const Shape& shape) {
  std::unique_ptr<CMenuObjectRect> object;
  switch (shape.kind) {
  case Kind::Rectangle: {
    auto made = std::make_unique<CMenuObjectRectangle>();
    made->GetRoundness()->SetState(PropertyStateSet);
    made->GetRoundness()->SetRoundness(kShapeRoundness);
    // The move leaves made null, so what follows has to go through object.
    object = std::move(made);
    SetFill(object->GetFlooding(), 2, shape.color1, shape.color2); // linear
    SetLine(object->GetLine(), kShapeLine, shape.line, 1);
    break;
  }
  case Kind::Ellipse:
    object = std::make_unique<CMenuObjectElipse>();
    SetFill(object->GetFlooding(), 1, shape.color1, shape.color2); // radial
    SetLine(object->GetLine(), kShapeLine, shape.line, 1);
    break;
  case Kind::Curve: {
    auto made = std::make_unique<CMenuObjectCurve>();
    made->GetPoints() = shape.points;
    made->SetClosed(1);
    object = std::move(made);
    // Only color1 is used for a curve, here and in DrawCairoShape, so its second colour has no
    // effect on either picture.
    SetFill(object->GetFlooding(), kFloodingSolid, shape.color1, shape.color1);
    SetLine(object->GetLine(), kCurveLine, shape.line, 2); // dashed
    break;
  }
  case Kind::Button: {
    auto made = std::make_unique<CMenuObjectCoolButton>();
    made->GetText()->GetCaption().AssignText(shape.caption);
    made->GetText()->alignment = 0;
    CPrtFont* font = made->GetFont();
    font->face = u"Liberation Sans";
    font->height = kFontHeight;
    font->bold = 1;
    font->color = RGB(255, 255, 255);
    made->GetRoundness()->SetRoundness(kButtonRoundness);
    CPrtShadow* shadow = made->GetShadow();
    shadow->SetState(PropertyStateSet);
    shadow->blur = kShadowBlur;
    shadow->distance = kShadowDistance;
    shadow->angle = kShadowAngle;
    object = std::move(made);
    SetFill(object->GetFlooding(), 2, shape.color1, shape.color2);
    SetLine(object->GetLine(), kButtonLine, shape.line, 1);
    break;
  }
  }
  // Relies on the switch having made an object: a new Kind without a case above would leave a null
  // pointer to be dereferenced here.
  Place(*object, shape.rect);
  object->SetAttached(1);
  return object;
}

std::vector<std::unique_ptr<CMenuObjectRect>> MakeObjects(const std::vector<Shape>& shapes) {
  std::vector<std::unique_ptr<CMenuObjectRect>> objects;
  for (const Shape& shape : shapes) objects.push_back(MakeObject(shape));
  return objects;
}

// The page bitmap held by a memory context, as a player's back buffer is.
class Page {
public:
  Page() : bitmap_(LxCreateDib32Filled(nullptr, kPageWidth, kPageHeight, 0xFFFFFFFF)) {
    dc_ = platform::CreateCompatibleDC(nullptr);
    // The object selected before is kept because the destructor has to put it back.
    previous_ = platform::SelectObject(dc_, bitmap_.GetHandle());
  }
  ~Page() {
    // The bitmap is taken out of the context before the context goes, and bitmap_ itself is
    // released only after this body, when nothing has it selected any more.
    platform::SelectObject(dc_, previous_);
    platform::DeleteDC(dc_);
  }
  // A copy would restore and delete the same context a second time.
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  void Redraw(const std::vector<std::unique_ptr<CMenuObjectRect>>& objects) {
    LxFillRect(bitmap_.GetHandle(), nullptr, 0xFFFFFFFF);
    const RECT clip{0, 0, kPageWidth, kPageHeight};
    // Back to front: the last object is drawn first and the first ends on top. The cairo
    // benchmarks walk their lists the same way, so overlaps match.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
      (*it)->Draw(dc_, bitmap_.GetHandle(), &clip, 1);
    }
  }

private:
  CLxDib bitmap_;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

void BM_DrawnKindsColdCaches(benchmark::State& state) {
  // Done before the first object is made, and by each drawn benchmark for itself, so that either
  // can run alone under a filter.
  RegisterDrawingPropertyRecords();
  const std::vector<Shape> shapes = PageShapes();
  Page page;
  for (auto _ : state) {
    state.PauseTiming();
    // New objects in each iteration carry no bodies from the last frame. Making them is kept out
    // of the timing, so the figure covers the building of bodies and the drawing.
    auto objects = MakeObjects(shapes);
    state.ResumeTiming();
    page.Redraw(objects);
    benchmark::ClobberMemory();
    state.PauseTiming();
    // Cleared by hand while the clock stands; left to the end of the loop body, the destructors
    // would run after ResumeTiming and be counted.
    objects.clear();
    state.ResumeTiming();
  }
  SetFrameRate(state);
}
BENCHMARK(BM_DrawnKindsColdCaches)->Unit(benchmark::kMillisecond);

void BM_DrawnKindsWarmCaches(benchmark::State& state) {
  RegisterDrawingPropertyRecords();
  const std::vector<Shape> shapes = PageShapes();
  Page page;
  // Made once outside the loop, so the bodies built by the untimed first redraw are there for the
  // timed ones.
  const auto objects = MakeObjects(shapes);
  page.Redraw(objects); // builds every body
  for (auto _ : state) {
    page.Redraw(objects);
    benchmark::ClobberMemory();
  }
  SetFrameRate(state);
}
BENCHMARK(BM_DrawnKindsWarmCaches)->Unit(benchmark::kMillisecond);

// --- cairo ------------------------------------------------------------------------------------

#ifdef VANTOREL_HAVE_CAIRO

void SourceColor(cairo_t* cr, COLORREF color, double alpha = 1.0) {
  cairo_set_source_rgba(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                        GetBValue(color) / 255.0, alpha);
}

void AddStop(cairo_pattern_t* pattern, double offset, COLORREF color) {
  cairo_pattern_add_color_stop_rgb(pattern, offset, GetRValue(color) / 255.0,
                                   GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Fills the current path with the gradient between the shape's colours and strokes it in its
// line colour.
void FillAndStroke(cairo_t* cr, const Shape& shape, cairo_pattern_t* gradient, double width) {
  // Takes over the caller's gradient, which must arrive without stops and must not be used after
  // the call.
  AddStop(gradient, 0, shape.color1);
  AddStop(gradient, 1, shape.color2);
  cairo_set_source(cr, gradient);
  // The path has to survive the fill because the stroke below follows the same outline;
  // cairo_stroke then clears it.
  cairo_fill_preserve(cr);
  // Drops the caller's reference only; the context holds its own until another source is set.
  cairo_pattern_destroy(gradient);
  SourceColor(cr, shape.line);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starts without a current point. Otherwise cairo_arc would join the first corner to wherever
  // the last drawing ended. The straight sides come from the same joining between the four arcs.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A closed curve through the points (Catmull-Rom segments as Bezier curves).
void CurvePath(cairo_t* cr, const std::vector<CPointF>& points, const RECT& rect) {
  const double w = rect.right - rect.left;
  const double h = rect.bottom - rect.top;
  const std::size_t n = points.size();
  // The index wraps round, which closes the curve; n must not be zero, and PageShapes gives each
  // curve five points.
  auto at = [&](std::size_t i) {
    const CPointF& p = points[i % n];
    return CPointF{rect.left + w * p.x, rect.top + h * p.y};
  };
  const CPointF first = at(0);
  cairo_move_to(cr, first.x, first.y);
  for (std::size_t i = 0; i < n; ++i) {
    // Adding n before subtracting 1 keeps the unsigned index from going below zero. With five
    // points, i = 0 reads points 4, 0, 1 and 2; i = 4 ends at point 0, where the path began.
    const CPointF p0 = at(i + n - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6,
                   p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  cairo_close_path(cr);
}

// Three box passes in each direction over an A8 surface: a Gaussian of about sigma 3.
void BoxBlur(cairo_surface_t* surface, int radius) {
  // Drawing still pending in cairo must reach the memory before the bytes are read directly.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // One scratch line for both directions, hence as long as the longer side.
  std::vector<unsigned char> line(static_cast<std::size_t>(std::max(w, h)));
  const int span = 2 * radius + 1;
  auto pass = [&](unsigned char* start, int count, int step) {
    // The pass writes in place, while the running sum still needs the old values behind it, so it
    // reads from this copy.
    for (int i = 0; i < count; ++i) line[static_cast<std::size_t>(i)] = start[i * step];
    int sum = 0;
    // The window around element 0. Samples beyond the ends count as zero, so the mask fades out at
    // its border.
    for (int i = -radius; i <= radius; ++i) sum += i >= 0 && i < count ? line[static_cast<std::size_t>(i)] : 0;
    for (int i = 0; i < count; ++i) {
      // With radius 3 the span is 7, so a lone 255 becomes 255 / 7 = 36 on seven neighbours. The
      // division by the full span also holds at the ends.
      start[i * step] = static_cast<unsigned char>(sum / span);
      // Slides the window by one without summing it again: at i = 5 with radius 3 it covers 2 to
      // 8, then drops 2 and takes in 9.
      const int out = i - radius, in = i + radius + 1;
      if (out >= 0) sum -= line[static_cast<std::size_t>(out)];
      if (in < count) sum += line[static_cast<std::size_t>(in)];
    }
  };
  // A box of width 7 has variance (49 - 1) / 12 = 4; three rounds add up to 12, a sigma of about
  // 3.5.
  for (int round = 0; round < 3; ++round) {
    for (int y = 0; y < h; ++y) pass(data + y * stride, w, 1);
    // A column's neighbours lie one stride apart, and A8 has one byte per pixel, so data + x is
    // the top of column x.
    for (int x = 0; x < w; ++x) pass(data + x, h, stride);
  }
  // Tells cairo that the pixels changed outside its own calls, before the surface is used as a
  // mask.
  cairo_surface_mark_dirty(surface);
}

void DrawButtonShadow(cairo_t* cr, const Shape& shape) {
  const double angle = kShadowAngle * M_PI / 180.0;
  const int dx = static_cast<int>(std::lround(std::cos(angle) * kShadowDistance));
  // Negated because y grows downwards on the page. At 315 degrees and distance 6 both offsets
  // round from 4.24 to 4, so the shadow falls to the lower right.
  const int dy = -static_cast<int>(std::lround(std::sin(angle) * kShadowDistance));
  // Each round spreads the mask by 3 pixels, so three rounds need 9. It must grow with the radius
  // given to BoxBlur, or the shadow is cut off at the edge.
  const int margin = 9; // three box radii
  const int w = shape.rect.right - shape.rect.left + 2 * margin;
  const int h = shape.rect.bottom - shape.rect.top + 2 * margin;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* mc = cairo_create(mask);
  const double bw = shape.rect.right - shape.rect.left, bh = shape.rect.bottom - shape.rect.top;
  RoundedRectPath(mc, margin, margin, bw, bh, std::min(bw, bh) * kButtonRoundness / 200.0);
  cairo_fill(mc);
  cairo_destroy(mc);
  BoxBlur(mask, 3);
  cairo_set_source_rgba(cr, 0x37 / 255.0, 0x37 / 255.0, 0x37 / 255.0, 0.75);
  // The mask holds coverage only, and the colour comes from the source set above. Its corner is
  // moved back by the margin: a button at x = 100 has its mask at 100 - 9 + 4 = 95.
  cairo_mask_surface(cr, mask, shape.rect.left - margin + dx, shape.rect.top - margin + dy);
  cairo_surface_destroy(mask);
}

void DrawCairoShape(cairo_t* cr, const Shape& shape) {
  const double x = shape.rect.left, y = shape.rect.top;
  const double w = shape.rect.right - shape.rect.left, h = shape.rect.bottom - shape.rect.top;
  // A caption leaves a current point behind on the shared context; without this, the arc of an
  // ellipse drawn next would be joined to it by a line.
  cairo_new_path(cr);
  switch (shape.kind) {
  case Kind::Rectangle:
  case Kind::Button: {
    const bool button = shape.kind == Kind::Button;
    // The shadow comes first so that the body covers its middle.
    if (button) DrawButtonShadow(cr, shape);
    const int roundness = button ? kButtonRoundness : kShapeRoundness;
    RoundedRectPath(cr, x, y, w, h, std::min(w, h) * roundness / 200.0);
    FillAndStroke(cr, shape, cairo_pattern_create_linear(x, y, x + w, y),
                  button ? kButtonLine : kShapeLine);
    if (button) {
      // Narrows each UTF-16 unit to one byte, which holds for the plain ASCII captions of
      // PageShapes only.
      const std::string text(shape.caption.begin(), shape.caption.end());
      cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                             CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, -kFontHeight);
      cairo_text_extents_t extents;
      cairo_text_extents(cr, text.c_str(), &extents);
      cairo_set_source_rgb(cr, 1, 1, 1);
      // Centres the inked box rather than the pen position. With w = 150, a text width of 60 and a
      // bearing of 1, the pen starts at x + 45 - 1 = x + 44.
      cairo_move_to(cr, x + (w - extents.width) / 2 - extents.x_bearing,
                    y + (h - extents.height) / 2 - extents.y_bearing);
      cairo_show_text(cr, text.c_str());
    }
    break;
  }
  case Kind::Ellipse: {
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its ellipse form, as points are transformed when they are added. Undoing the
    // scale before the stroke keeps the outline equally wide all round.
    cairo_restore(cr);
    // The gradient's radius is half the longer side, so the shorter axis never reaches the second
    // colour: in a 200 x 100 ellipse the top edge lies at 50 of 100, halfway between the two.
    FillAndStroke(cr, shape,
                  cairo_pattern_create_radial(x + w / 2, y + h / 2, 0, x + w / 2, y + h / 2,
                                              std::max(w, h) / 2),
                  kShapeLine);
    break;
  }
  case Kind::Curve: {
    CurvePath(cr, shape.points, shape.rect);
    SourceColor(cr, shape.color1);
    cairo_fill_preserve(cr);
    SourceColor(cr, shape.line);
    cairo_set_line_width(cr, kCurveLine);
    // Fifteen units drawn, then a gap of 3 + 5 = 8.
    const double dashes[] = {15.0, kCurveLine + 5.0};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_stroke(cr);
    // The context is shared by the shapes, so a dash pattern left on would also break up the
    // borders of the ellipses and rectangles drawn after the curves.
    cairo_set_dash(cr, nullptr, 0, 0);
    break;
  }
  }
}

// A white page surface with its context.
class CairoPage {
public:
  CairoPage()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPageWidth, kPageHeight)),
        cr_(cairo_create(surface_)) {}
  ~CairoPage() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  CairoPage(const CairoPage&) = delete;
  CairoPage& operator=(const CairoPage&) = delete;

  // Paints over the whole last frame and lends out the context, which the page still owns. White
  // stays set as the source, so each drawing has to set its own.
  cairo_t* Clear() {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    return cr_;
  }
  void Finish() { cairo_surface_flush(surface_); }

private:
  // Declared before cr_ because members are initialised in this order and the context is created
  // from the surface.
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

void BM_CairoEveryFrame(benchmark::State& state) {
  const std::vector<Shape> shapes = PageShapes();
  CairoPage page;
  for (auto _ : state) {
    cairo_t* cr = page.Clear();
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) DrawCairoShape(cr, *it);
    page.Finish();
    benchmark::ClobberMemory();
  }
  SetFrameRate(state);
}
BENCHMARK(BM_CairoEveryFrame)->Unit(benchmark::kMillisecond);

// Each shape rendered once into a surface of its own, then only painted.
void BM_CairoCachedSurfaces(benchmark::State& state) {
  const std::vector<Shape> shapes = PageShapes();
  struct Cached {
    cairo_surface_t* surface;
    int x, y;
  };
  std::vector<Cached> cached;
  // Must hold what is drawn outside the rectangle: the shadow reaches 9 + 4 = 13 pixels to the
  // right and below, the border half its width.
  constexpr int kMargin = 20;
  for (const Shape& shape : shapes) {
    const int w = shape.rect.right - shape.rect.left + 2 * kMargin;
    const int h = shape.rect.bottom - shape.rect.top + 2 * kMargin;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // Lets DrawCairoShape keep using page coordinates: a shape at x = 300 is shifted by -280 and
    // lands at 20. The surface is later painted at 280, which puts it back at 300.
    cairo_translate(cr, kMargin - shape.rect.left, kMargin - shape.rect.top);
    DrawCairoShape(cr, shape);
    cairo_destroy(cr);
    cached.push_back({surface, shape.rect.left - kMargin, shape.rect.top - kMargin});
  }
  CairoPage page;
  for (auto _ : state) {
    cairo_t* cr = page.Clear();
    for (auto it = cached.rbegin(); it != cached.rend(); ++it) {
      cairo_set_source_surface(cr, it->surface, it->x, it->y);
      cairo_paint(cr);
    }
    page.Finish();
    benchmark::ClobberMemory();
  }
  // The list holds plain pointers, so the surfaces are released by hand once the timed loop is
  // over.
  for (const Cached& c : cached) cairo_surface_destroy(c.surface);
  SetFrameRate(state);
}
BENCHMARK(BM_CairoCachedSurfaces)->Unit(benchmark::kMillisecond);

#endif

} // namespace

int main(int argc, char** argv) {
  // Has to be set before the application object exists, since Qt picks its platform plugin there.
  // A value already in the environment wins.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  // Runs after Qt has taken its own options out of argv; what neither knows ends the program with
  // 1 below.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
