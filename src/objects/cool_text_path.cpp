// The path of an outline text: native glyph outlines turned into cubic segments, laid side by
// side with their advances, underlined, transformed and placed on the canvas; and the size the
// text measures.

#include "objects/menu_object_cool_text.h"

#include "graphics/dib.h"
#include "objects/caption_text.h"
#include "platform/text/glyph_outline_font.h"

#include <agg_trans_affine.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct PointF {
  float x, y;
  bool operator==(const PointF&) const = default;
};

// A 16.16 fixed-point value (read as one signed 32-bit integer).
float FromFixed(std::int32_t value) {
  return static_cast<float>(value) / 65536.0f;
}

PointF FromFixed(const platform::POINTFX& point) {
  return PointF{FromFixed(point.x), FromFixed(point.y)};
}

platform::POINTFX ReadPoint(const BYTE* at) {
  platform::POINTFX point;
  std::memcpy(&point, at, sizeof point);
  return point;
}

// Straight lines to each point, as cubic segments (the point, the previous point, the point):
// the first control point at the end, the second at the start.
void AddLinePoints(const std::vector<platform::POINTFX>& points, std::vector<PointF>& out) {
  for (const platform::POINTFX& q : points) {
    const PointF previous = out.back();
    const PointF end = FromFixed(q);
    out.insert(out.end(), {end, previous, end});
  }
}

// The quadratic segment (start, control, end) as a cubic one: its three points after the start.
void QuadraticToCubic(const PointF& s, const PointF& c, const PointF& e, std::vector<PointF>& out) {
  constexpr float kTwoThirds = 2.0f / 3.0f;
  constexpr float kThird = 1.0f / 3.0f;
  out.push_back(PointF{s.x + kTwoThirds * (c.x - s.x), s.y + kTwoThirds * (c.y - s.y)});
  out.push_back(PointF{c.x + kThird * (e.x - c.x), c.y + kThird * (e.y - c.y)});
  out.push_back(e);
}

// Quadratic B-spline control points: between two control points the curve passes their
// midpoint (worked out on the fixed values), and it ends at the record's last point.
void AddQuadraticSpline(const std::vector<platform::POINTFX>& points, std::vector<PointF>& out) {
  const std::size_t count = points.size();
  for (std::size_t i = 0; i < count; ++i) {
    const PointF start = out.back();
    if (i + 1 >= count) {
      // A control point without a point after it: the line to it.
      AddLinePoints({points[i]}, out);
      break;
    }
    const PointF control = FromFixed(points[i]);
    PointF end;
    if (i + 2 == count) {
      end = FromFixed(points[i + 1]);
      ++i;
    } else {
      const auto middle = [](std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>((static_cast<std::int64_t>(a) + b) / 2);
      };
      end = FromFixed(platform::POINTFX{middle(points[i].x, points[i + 1].x),
                                        middle(points[i].y, points[i + 1].y)});
    }
    QuadraticToCubic(start, control, end, out);
  }
}

// A contour whose last point is not its start gets one more segment to a point next to the
// start: one pixel from it toward the last point, along the axis on which they differ.
void CloseContour(std::vector<PointF>& out) {
  const PointF first = out.front();
  const PointF last = out.back();
  if (last == first) return;
  PointF end = first;
  if (last.y == first.y) {
    end.x = last.x > first.x ? first.x + 1.0f : first.x - 1.0f;
  } else if (last.x == first.x) {
    end.y = last.y > first.y ? first.y + 1.0f : first.y - 1.0f;
  }
  out.insert(out.end(), {end, last, end});
}

// The path moves all vertices from the first one on by (dx, dy).
void TranslateFrom(agg::path_storage& path, unsigned first, double dx, double dy) {
  for (unsigned i = first; i < path.total_vertices(); ++i) {
    double x = 0, y = 0;
    const unsigned command = path.vertex(i, &x, &y);
    if (agg::is_vertex(command)) path.modify_vertex(i, x + dx, y + dy);
  }
}

// The font's outlines, text metrics and outline metrics for the live font record.
struct OutlineFace {
  explicit OutlineFace(const CPrtFont* record)
      : font(platform::GlyphOutlineFont::Open(InitLogFont(record))) {
    if (!font) return;
    metrics = font->GetTextMetrics();
    outline = font->GetOutlineTextMetrics();
  }
  // The advance of a character with the letter spacing.
  double Advance(char16_t character, double spacing) const {
    platform::ABCFLOAT abc;
    if (!font || !font->GetCharABCWidths(character, &abc)) return spacing;
    return static_cast<double>(abc.abcfA) + abc.abcfB + abc.abcfC + spacing;
  }

  std::unique_ptr<platform::GlyphOutlineFont> font;
  platform::TextFontMetrics metrics;
  platform::OutlineTextMetrics outline;
};

bool IsLineBreak(char16_t c) {
  return c == u'\n' || c == u'\r';
}

double LetterSpacing(const CPrtFont* font) {
  return font ? font->spacing : 0.0;
}

bool HasTransform(const CPrtTransform* transform) {
  return transform && transform->IsSet() && !transform->IsIdentity();
}

// Rounded half away from zero; values a record can hold beyond any text (and not-a-number)
// are kept to a million pixels either way (0 for not-a-number).
int RoundToPixels(double value) {
  constexpr double kLimit = 1e6;
  if (std::isnan(value)) return 0;
  return LxRound(std::clamp(value, -kLimit, kLimit));
}

float SlantTangent(int degrees) {
  return std::tan(static_cast<float>(degrees) * 3.14159265f / 180.0f);
}

} // namespace

void CMenuObjectCoolText::AddGlyphOutline(const BYTE* buffer, std::size_t size,
                                          agg::path_storage& path) {
  if (!buffer) return;
  std::vector<PointF> points;
  try {
    points.reserve(size / 8 * 3);
  } catch (const std::bad_alloc&) {
    return;
  }
  std::size_t at = 0;
  while (at + sizeof(platform::TTPOLYGONHEADER) <= size) {
    platform::TTPOLYGONHEADER header;
    std::memcpy(&header, buffer + at, sizeof header);
    if (header.dwType != platform::TT_POLYGON_TYPE) return;
    if (header.cb < sizeof header || header.cb > size - at) return;
    const std::size_t end = at + header.cb;
    points.assign(1, FromFixed(header.pfxStart));
    for (std::size_t record = at + sizeof header; record + sizeof(platform::TTPOLYCURVE) <= end;) {
      platform::TTPOLYCURVE curve;
      std::memcpy(&curve, buffer + record, sizeof curve);
      const std::size_t first = record + sizeof curve;
      if (curve.cpfx > (end - first) / sizeof(platform::POINTFX)) break;
      std::vector<platform::POINTFX> fixed(curve.cpfx);
      for (std::size_t i = 0; i < curve.cpfx; ++i) {
        fixed[i] = ReadPoint(buffer + first + i * sizeof(platform::POINTFX));
      }
      if (curve.wType == platform::TT_PRIM_LINE) {
        AddLinePoints(fixed, points);
      } else if (curve.wType == platform::TT_PRIM_QSPLINE) {
        AddQuadraticSpline(fixed, points);
      } // other kinds of curve are passed over
      record = first + curve.cpfx * sizeof(platform::POINTFX);
    }
    CloseContour(points);
    path.move_to(points[0].x, points[0].y);
    for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
      path.curve4(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                  points[i + 2].y);
    }
    at = end;
  }
}

void CMenuObjectCoolText::BuildTextPath(agg::path_storage& path) {
  CPrtText* text = GetText();
  CPrtFont* font = GetFont();
  CPrtTransform* transform = GetTransform();
  const OutlineFace face(font);
  const double spacing = LetterSpacing(font);
  double pen = 0.0;
  if (text && face.font) {
    std::vector<BYTE> data;
    for (char16_t c : text->GetCaption().GetStoredText()) {
      if (IsLineBreak(c)) continue;
      const unsigned first = path.total_vertices();
      const DWORD size = face.font->GetGlyphOutline(c, nullptr, 0);
      if (size != platform::GDI_ERROR && size > 0) {
        data.resize(size);
        if (face.font->GetGlyphOutline(c, data.data(), size) == size) {
          AddGlyphOutline(data.data(), data.size(), path);
        }
      }
      TranslateFrom(path, first, pen, 0.0);
      pen += face.Advance(c, spacing);
    }
  }
  const int underscore = face.outline.underscoreSize;
  if (font && font->underline && underscore != 0) {
    const double top = face.outline.underscorePosition;
    path.move_to(0, top);
    path.line_to(pen, top);
    path.line_to(pen, top - underscore);
    path.line_to(0, top - underscore);
    path.line_to(0, top);
    path.close_polygon();
  }
  double descent = face.metrics.descent;
  if (HasTransform(transform)) {
    agg::trans_affine matrix =
        agg::trans_affine_scaling(transform->GetScaleX(), transform->GetScaleY());
    const int slant = transform->GetSlant();
    const double tangent = SlantTangent(slant);
    // A text slanted to the left starts further right, so that its top stays in its width.
    if (slant < 0)
      matrix *= agg::trans_affine_translation(std::fabs(tangent) * face.metrics.ascent, 0);
    if (slant != 0) matrix *= agg::trans_affine(1.0, 0.0, tangent, 1.0, 0.0, 0.0);
    path.transform_all_paths(matrix);
    descent = face.metrics.descent * transform->GetScaleY();
  }
  TranslateFrom(path, 0, 0.5, descent + 0.5);
}

RECT CMenuObjectCoolText::MeasureOutlineText() {
  CPrtText* text = GetText();
  CPrtFont* font = GetFont();
  RECT rect{0, 0, 1, 1};
  platform::TextFontMetrics metrics;
  // Measured as one line, without touching the live record.
  CPrtText line;
  if (text) {
    line.CopyFrom(*text);
    line.wordWrap = 0;
  }
  MeasureCaption(text ? &line : nullptr, font, &rect, &metrics);
  const OutlineFace face(font);
  double width = 0.0;
  if (text) {
    for (char16_t c : text->GetCaption().GetStoredText()) {
      if (!IsLineBreak(c)) width += face.Advance(c, LetterSpacing(font));
    }
  }
  rect.right = rect.left + RoundToPixels(width);
  if (CPrtTransform* transform = GetTransform(); HasTransform(transform)) {
    const double height = rect.Height();
    rect.right = rect.left + RoundToPixels(width * transform->GetScaleX());
    rect.bottom = rect.top + RoundToPixels(height * transform->GetScaleY());
    if (const int slant = transform->GetSlant()) {
      rect.right +=
          RoundToPixels(std::fabs(static_cast<double>(SlantTangent(slant))) * metrics.ascent);
    }
  }
  if (CPrtOutLine* outline = GetOutLine(); outline && outline->IsSet()) {
    rect.right += RoundToPixels(outline->GetWidth());
  }
  return RECT{0, 0, rect.Width(), rect.Height()};
}
