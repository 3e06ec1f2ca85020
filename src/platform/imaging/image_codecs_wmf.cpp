// Windows metafiles (placeable or not) rendered at 96 DPI through libwmf's GD device.
//
// Rendering is bounded in time and memory before it is done. The picture may have at most
// kMaxMetafilePixels, and every drawing call of the player reaches the GD device through a
// wrapper that first charges what the device will do for it: pixels filled, pen stamps along
// the path (the device stamps a pen of w x h pixels at every pixel of a wide line), glyph cells,
// bitmap pixels, each multiplied by the clip rectangles that every pixel is tested against. Once
// the charges pass kMaxMetafileWork the call is dropped, the player is stopped and the file is
// refused like a damaged picture. The charges depend only on the file, never on a clock.

#include "platform/imaging/image_codecs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/defs.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>
}

namespace platform::imaging {

namespace {

struct Api {
  wmfAPI* api = nullptr;
  bool opened = false;
  void* ownTable = nullptr; // libwmf's device table while ours stands in for it
  void Close() {
    if (api) {
      if (ownTable) api->function_reference = ownTable;
      if (opened) wmf_mem_close(api);
      wmf_api_destroy(api);
    }
    api = nullptr;
  }
  ~Api() { Close(); }
};

int Sink(void* context, char* buffer, int length) {
  auto* png = static_cast<std::vector<BYTE>*>(context);
  if (length < 0) return 0;
  try {
    png->insert(png->end(), buffer, buffer + length);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return length;
}

// libwmf's blocks go through these, so that no header field can make it ask for more than a
// picture of the allowed size needs.
struct AllocLimit {
  std::size_t limit;
};
void* LimitedMalloc(void* context, std::size_t n) {
  return n <= static_cast<AllocLimit*>(context)->limit ? std::malloc(n) : nullptr;
}
void* LimitedRealloc(void* context, void* p, std::size_t n) {
  return n <= static_cast<AllocLimit*>(context)->limit ? std::realloc(p, n) : nullptr;
}
void LimitedFree(void*, void* p) {
  std::free(p);
}

// The largest metafile picture, and the most work its drawing may cost (in pixel operations of
// the GD device, about a few nanoseconds each).
constexpr double kMaxMetafilePixels = 1 << 23; // 3840 x 2160 fits
constexpr double kMaxMetafileWork = 1 << 26;
// No device coordinate lies further out than this: the device turns coordinates into ints.
constexpr double kMaxDeviceCoordinate = 1 << 24;
// An arc is drawn as one segment (or one filled triangle) per degree.
constexpr double kArcSteps = 360;

// What the drawing of one picture has cost so far, in the device's pixels.
class WorkBudget {
public:
  // The device maps bbox onto width x height pixels. A bbox without width or height leaves
  // nothing that could be drawn: every drawing call is then over the budget.
  void Start(const wmfD_Rect& bbox, unsigned width, unsigned height) {
    const double w = static_cast<double>(bbox.BR.x) - bbox.TL.x;
    const double h = static_cast<double>(bbox.BR.y) - bbox.TL.y;
    left_ = bbox.TL.x;
    top_ = bbox.TL.y;
    width_ = width;
    height_ = height;
    scaleX_ = w != 0 ? std::fabs(width / w) : HUGE_VAL;
    scaleY_ = h != 0 ? std::fabs(height / h) : HUGE_VAL;
  }
  bool Exceeded() const { return exceeded_; }

  // Adds cost (times the clip rectangles each pixel is tested against); false once the total
  // passes the limit, from then on for every call.
  bool Charge(double cost) {
    if (!exceeded_) spent_ += cost * (1.0 + clipRects_);
    if (!(spent_ <= kMaxMetafileWork)) exceeded_ = true;
    return !exceeded_;
  }
  void SetClipRects(unsigned count) { clipRects_ = count; }

  // A path through n points: the pen stamped along every segment, the fill over the rows and
  // columns of the points' bounding box.
  double PathCost(const wmfDC* dc, const wmfD_Coord* points, std::size_t n, bool closed,
                  bool fill) const {
    if (n == 0) return 1;
    double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY, length = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const wmfD_Coord& p = points[i];
      const wmfD_Coord& q = points[i + 1 < n ? i + 1 : 0];
      if (!Inside(p)) return HUGE_VAL;
      minX = std::min<double>(minX, p.x), maxX = std::max<double>(maxX, p.x);
      minY = std::min<double>(minY, p.y), maxY = std::max<double>(maxY, p.y);
      if (i + 1 < n || closed) length += Distance(p, q) + 1;
    }
    double cost = Stamp(dc) * (length + 1);
    if (fill && Fills(dc)) cost += BoxCost(minX, minY, maxX, maxY, static_cast<double>(n));
    return cost;
  }
  // A shape inside the box from tl to br: its outline (at most the box's perimeter, in steps)
  // and its fill.
  double ShapeCost(const wmfDC* dc, const wmfD_Coord& tl, const wmfD_Coord& br, double steps,
                   double fillFactor) const {
    if (!Inside(tl) || !Inside(br)) return HUGE_VAL;
    const double w = std::fabs(br.x - tl.x) * scaleX_, h = std::fabs(br.y - tl.y) * scaleY_;
    double cost = Stamp(dc) * (2 * (w + h) + steps + 1);
    if (fillFactor > 0 && Fills(dc)) cost += fillFactor * BoxCost(tl.x, tl.y, br.x, br.y, steps);
    return cost;
  }
  // Pixels of a box of w x h device units at p.
  double AreaCost(const wmfD_Coord& p, double w, double h) const {
    if (!Inside(p)) return HUGE_VAL;
    return BoxCost(p.x, p.y, p.x + w, p.y + h, 1);
  }
  double Width(double units) const { return std::fabs(units) * scaleX_; }
  double Height(double units) const { return std::fabs(units) * scaleY_; }
  double PictureArea() const { return static_cast<double>(width_) * height_; }

private:
  bool Inside(const wmfD_Coord& p) const {
    return std::fabs((p.x - left_) * scaleX_) <= kMaxDeviceCoordinate &&
           std::fabs((p.y - top_) * scaleY_) <= kMaxDeviceCoordinate;
  }
  double Distance(const wmfD_Coord& a, const wmfD_Coord& b) const {
    return std::hypot((b.x - a.x) * scaleX_, (b.y - a.y) * scaleY_);
  }
  // The pixels of one pen stamp; 0 for a pen that draws nothing.
  double Stamp(const wmfDC* dc) const {
    const wmfPen* pen = dc ? dc->pen : nullptr;
    if (!pen) return 1;
    if ((pen->lopnStyle & PS_STYLE_MASK) == PS_NULL) return 0;
    return std::max(1.0, std::ceil(Width(pen->width))) *
           std::max(1.0, std::ceil(Height(pen->height)));
  }
  static bool Fills(const wmfDC* dc) { return !dc || !dc->brush || dc->brush->lbStyle != BS_NULL; }
  // Every row of the box once per edge, and its pixels inside the picture.
  double BoxCost(double x0, double y0, double x1, double y1, double edges) const {
    const double cols = std::fabs(x1 - x0) * scaleX_ + 1, rows = std::fabs(y1 - y0) * scaleY_ + 1;
    return rows * edges + std::min<double>(rows, height_) * std::min<double>(cols, width_);
  }

  double left_ = 0, top_ = 0, scaleX_ = 0, scaleY_ = 0;
  unsigned width_ = 0, height_ = 0;
  unsigned clipRects_ = 0;
  double spent_ = 0;
  bool exceeded_ = false;
};

// The device table libwmf plays through while a picture is drawn: the GD device's entries, the
// drawing ones behind wrappers that charge the budget first. libwmf sees the first member.
struct BoundedDevice {
  wmfFunctionReference table;
  wmfFunctionReference device; // the GD device's own entries
  void* own = nullptr;         // libwmf's table, put back before the API goes
  WorkBudget budget;
};
static_assert(std::is_standard_layout_v<BoundedDevice>);

BoundedDevice& DeviceOf(wmfAPI* api) {
  return *static_cast<BoundedDevice*>(api->function_reference);
}

// Runs the device's entry when the budget allows the cost of the call.
template <class Arg, void (*wmfFunctionReference::*Entry)(wmfAPI*, Arg*),
          double (*Cost)(const WorkBudget&, const Arg&)>
void Bounded(wmfAPI* api, Arg* arg) {
  BoundedDevice& d = DeviceOf(api);
  if (arg && d.budget.Charge(Cost(d.budget, *arg)) && d.device.*Entry) (d.device.*Entry)(api, arg);
}

double FloodCost(const WorkBudget& b, const wmfFlood_t& f) {
  return b.AreaCost(f.pt, 0, 0) + 2 * b.PictureArea();
}
double PixelCost(const WorkBudget& b, const wmfDrawPixel_t& p) {
  return b.AreaCost(p.pt, p.pixel_width, p.pixel_height);
}
double ArcCost(const WorkBudget& b, const wmfDrawArc_t& a) {
  return b.ShapeCost(a.dc, a.TL, a.BR, kArcSteps, 1);
}
double OpenArcCost(const WorkBudget& b, const wmfDrawArc_t& a) {
  return b.ShapeCost(a.dc, a.TL, a.BR, kArcSteps, 0);
}
double LineCost(const WorkBudget& b, const wmfDrawLine_t& l) {
  const wmfD_Coord points[2] = {l.from, l.to};
  return b.PathCost(l.dc, points, 2, false, false);
}
double PolyLineCost(const WorkBudget& b, const wmfPolyLine_t& p) {
  return p.pt ? b.PathCost(p.dc, p.pt, p.count, false, false) : 1;
}
double PolygonCost(const WorkBudget& b, const wmfPolyLine_t& p) {
  return p.pt ? b.PathCost(p.dc, p.pt, p.count, true, true) : 1;
}
double PolyPolygonCost(const WorkBudget& b, const wmfPolyPoly_t& p) {
  double cost = 1;
  for (unsigned i = 0; p.pt && p.count && i < p.npoly; ++i) {
    if (p.pt[i]) cost += b.PathCost(p.dc, p.pt[i], p.count[i], true, true);
  }
  return cost;
}
double RectangleCost(const WorkBudget& b, const wmfDrawRectangle_t& r) {
  // Rounded corners are arcs.
  const double steps = r.width > 0 || r.height > 0 ? kArcSteps : 4;
  return b.ShapeCost(r.dc, r.TL, r.BR, steps, 1);
}
double RopCost(const WorkBudget& b, const wmfROP_Draw_t& r) {
  return b.AreaCost(r.TL, r.BR.x - r.TL.x, r.BR.y - r.TL.y);
}
double BitmapCost(const WorkBudget& b, const wmfBMP_Draw_t& d) {
  // Every pixel of the scaled bitmap is looked up in the source.
  const double source = static_cast<double>(d.crop.w) * d.crop.h;
  return source + b.AreaCost(d.pt, d.crop.w * d.pixel_width, d.crop.h * d.pixel_height);
}
double TextCost(const WorkBudget& b, const wmfDrawText_t& t) {
  // One glyph cell of the font's height and width per character.
  const double chars = t.str ? static_cast<double>(std::strlen(t.str)) : 0;
  const double height = b.Height(t.font_height) + 1;
  return chars * height * (height * std::max(1.0, t.font_ratio) + 1) + 1;
}
double RegionCost(const WorkBudget& b, const wmfPolyRectangle_t& r) {
  double cost = 1;
  for (unsigned i = 0; r.TL && r.BR && i < r.count; ++i) {
    const double w = r.BR[i].x - r.TL[i].x, h = r.BR[i].y - r.TL[i].y;
    cost += b.AreaCost(r.TL[i], w, h);
    // A frame stamps a border of width x height along the outline.
    if (r.width > 0 || r.height > 0)
      cost +=
          2 * (b.Width(w) + b.Height(h) + 2) * (b.Width(r.width) + 1) * (b.Height(r.height) + 1);
  }
  return cost;
}

void ClipRegion(wmfAPI* api, wmfPolyRectangle_t* r) {
  BoundedDevice& d = DeviceOf(api);
  // Every pixel drawn from now on is tested against each clip rectangle.
  if (r) d.budget.SetClipRects(r->count);
  if (r && d.budget.Charge(r->count) && d.device.region_clip) d.device.region_clip(api, r);
}

void ReadBitmap(wmfAPI* api, wmfBMP_Read_t* r) {
  BoundedDevice& d = DeviceOf(api);
  if (!r || !d.budget.Charge(1) || !d.device.bmp_read) return;
  d.device.bmp_read(api, r);
  // Decoding touched every pixel of the bitmap.
  d.budget.Charge(static_cast<double>(r->bmp.width) * r->bmp.height);
}

int StopWhenExceeded(void* context, float) {
  return static_cast<WorkBudget*>(context)->Exceeded() ? 1 : 0;
}

// Puts the wrappers between the player and the GD device of api.
void InstallBoundedDevice(wmfAPI* api, BoundedDevice& d) {
  d.own = api->function_reference;
  d.device = *static_cast<wmfFunctionReference*>(d.own);
  d.table = d.device;
  using F = wmfFunctionReference;
  d.table.flood_interior = Bounded<wmfFlood_t, &F::flood_interior, FloodCost>;
  d.table.flood_exterior = Bounded<wmfFlood_t, &F::flood_exterior, FloodCost>;
  d.table.draw_pixel = Bounded<wmfDrawPixel_t, &F::draw_pixel, PixelCost>;
  d.table.draw_pie = Bounded<wmfDrawArc_t, &F::draw_pie, ArcCost>;
  d.table.draw_chord = Bounded<wmfDrawArc_t, &F::draw_chord, ArcCost>;
  d.table.draw_arc = Bounded<wmfDrawArc_t, &F::draw_arc, OpenArcCost>;
  d.table.draw_ellipse = Bounded<wmfDrawArc_t, &F::draw_ellipse, ArcCost>;
  d.table.draw_line = Bounded<wmfDrawLine_t, &F::draw_line, LineCost>;
  d.table.poly_line = Bounded<wmfPolyLine_t, &F::poly_line, PolyLineCost>;
  d.table.draw_polygon = Bounded<wmfPolyLine_t, &F::draw_polygon, PolygonCost>;
  d.table.draw_polypolygon = Bounded<wmfPolyPoly_t, &F::draw_polypolygon, PolyPolygonCost>;
  d.table.draw_rectangle = Bounded<wmfDrawRectangle_t, &F::draw_rectangle, RectangleCost>;
  d.table.rop_draw = Bounded<wmfROP_Draw_t, &F::rop_draw, RopCost>;
  d.table.bmp_draw = Bounded<wmfBMP_Draw_t, &F::bmp_draw, BitmapCost>;
  d.table.bmp_read = ReadBitmap;
  d.table.draw_text = Bounded<wmfDrawText_t, &F::draw_text, TextCost>;
  d.table.region_frame = Bounded<wmfPolyRectangle_t, &F::region_frame, RegionCost>;
  d.table.region_paint = Bounded<wmfPolyRectangle_t, &F::region_paint, RegionCost>;
  d.table.region_clip = ClipRegion;
  api->function_reference = &d;
  wmf_status_function(api, &d.budget, StopWhenExceeded);
}

} // namespace

bool DecodeWmf(const BYTE* data, std::size_t size, Picture* out) {
  if (size < 18 || size > 0x7FFFFFFF) return false;
  // The largest record, which the player reads into one buffer, must fit the file. (libwmf's
  // headers define U16 and U32 as macros: the fields are read by hand.)
  auto dword = [&](std::size_t at) {
    return static_cast<DWORD>(data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) |
                              (static_cast<DWORD>(data[at + 3]) << 24));
  };
  const std::size_t start = dword(0) == 0x9AC6CDD7 ? 22 : 0;
  if (start + 18 > size) return false;
  const DWORD maxRecordWords = dword(start + 12);
  if (static_cast<unsigned long long>(maxRecordWords) * 2 > size) return false;
  // libwmf reads from a writable buffer; give it a copy of its own.
  std::vector<unsigned char> copy(data, data + size);
  AllocLimit limit{size * 16 + (std::size_t{16} << 20)};
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_gd_function;
  options.context = &limit;
  options.malloc = LimitedMalloc;
  options.realloc = LimitedRealloc;
  options.free = LimitedFree;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_ALLOC | WMF_OPT_IGNORE_NONFATAL |
                              WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  BoundedDevice bounded;
  Api a;
  if (wmf_api_create(&a.api, flags, &options) != wmf_E_None || !a.api) return false;
  if (wmf_mem_open(a.api, copy.data(), static_cast<long>(copy.size())) != wmf_E_None) return false;
  a.opened = true;
  wmfD_Rect bbox;
  if (wmf_scan(a.api, 0, &bbox) != wmf_E_None) return false;
  unsigned int width = 0, height = 0;
  if (wmf_display_size(a.api, &width, &height, 96, 96) != wmf_E_None) return false;
  if (!SizeAllowed(width, height) || static_cast<double>(width) * height > kMaxMetafilePixels)
    return false;
  bounded.budget.Start(bbox, width, height);
  limit.limit += static_cast<std::size_t>(width) * height * 8;
  // The GD device hands over a PNG of the picture through its sink (a GD image of its own could
  // not be freed from outside libwmf); the PNG is decoded like any other.
  std::vector<BYTE> png;
  wmf_gd_t* device = WMF_GD_GetData(a.api);
  if (!(device->flags & WMF_GD_SUPPORTS_PNG)) return false;
  device->type = wmf_gd_png;
  device->width = width;
  device->height = height;
  device->bbox = bbox;
  // Memory output into a buffer of our own: libwmf then hands each piece to the sink.
  device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
  device->sink.context = &png;
  device->sink.function = Sink;
  InstallBoundedDevice(a.api, bounded);
  a.ownTable = bounded.own;
  if (wmf_play(a.api, 0, &bbox) != wmf_E_None || bounded.budget.Exceeded()) return false;
  if (png.empty()) return false;
  if (!DecodePng(png.data(), png.size(), out)) return false;
  DropOpaqueAlpha(out);
  return out->width == static_cast<int>(width) && out->height == static_cast<int>(height);
}

} // namespace platform::imaging
