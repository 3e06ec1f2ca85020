#include "platform/text/glyph_outline_font.h"

#include "platform/base/encoding.h"
#include "platform/text/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

// The size of an em when a font asks for none (as the text layout takes it).
constexpr double kDefaultEmPixels = 16.0;
// The largest em: 16.16 outline coordinates of larger glyphs would not fit in 32 bits.
constexpr double kMaxEmPixels = 16384.0;

// Synthetic bold widens glyphs by an em over this (as FreeType emboldens a slot).
constexpr double kEmboldenDivisor = 24.0;

// The one FreeType library of the process, made on first use.
class Library {
public:
  Library() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~Library() {
    if (library_) FT_Done_FreeType(library_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  FT_Library Get() const { return library_; }

private:
  FT_Library library_ = nullptr;
};

FT_Library TheLibrary() {
  static Library library;
  return library.Get();
}

// Writes the native records of an outline: a header per contour, then runs of lines and
// splines, each record holding the points of one kind in a row.
class NativeWriter {
public:
  void BeginContour(const POINTFX& start) {
    header_ = data_.size();
    const TTPOLYGONHEADER header{0, TT_POLYGON_TYPE, start};
    Append(&header, sizeof header);
    type_ = 0;
  }
  // Adds the point to the open record of the type, opening one when the type differs.
  void Add(WORD type, const POINTFX& point) {
    if (type_ != type || Count() == std::numeric_limits<WORD>::max()) {
      record_ = data_.size();
      const TTPOLYCURVE curve{type, 0};
      Append(&curve, sizeof curve);
      type_ = type;
    }
    Append(&point, sizeof point);
    SetCount(static_cast<WORD>(Count() + 1));
  }
  // The next point opens a new record whatever its kind (a spline ended on the curve).
  void EndRecord() { type_ = 0; }
  WORD OpenType() const { return type_; }
  void EndContour() {
    const DWORD cb = static_cast<DWORD>(data_.size() - header_);
    std::memcpy(data_.data() + header_, &cb, sizeof cb);
  }
  const std::vector<BYTE>& Data() const { return data_; }

private:
  void Append(const void* bytes, std::size_t count) {
    const BYTE* from = static_cast<const BYTE*>(bytes);
    data_.insert(data_.end(), from, from + count);
  }
  WORD Count() const {
    WORD count = 0;
    std::memcpy(&count, data_.data() + record_ + offsetof(TTPOLYCURVE, cpfx), sizeof count);
    return count;
  }
  void SetCount(WORD count) {
    std::memcpy(data_.data() + record_ + offsetof(TTPOLYCURVE, cpfx), &count, sizeof count);
  }

  std::vector<BYTE> data_;
  std::size_t header_ = 0;
  std::size_t record_ = 0;
  WORD type_ = 0;
};

struct Vec {
  double x, y;
};

Vec Lerp(const Vec& a, const Vec& b, double t) {
  return Vec{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A 26.6 point as 16.16 values, saturated to 32 bits.
POINTFX ToPoint(const Vec& v) {
  const auto fixed = [](double value) {
    return static_cast<std::int32_t>(
        std::clamp(std::round(value * 1024), double{INT32_MIN}, double{INT32_MAX}));
  };
  return POINTFX{fixed(v.x), fixed(v.y)};
}

// A cubic Bézier segment (in 26.6 units) as quadratic splines, each ended on the curve: the
// native form has no cubic records for the faces of TrueType kind, so cubic faces hand over
// their curves this way. The cubic is cut into equal sections until each section lies within a
// sixteenth of a pixel of its quadratic.
void WriteCubicAsQuadratics(const Vec& p0, const Vec& c1, const Vec& c2, const Vec& p3,
                            NativeWriter& out) {
  constexpr double kTolerance = 64.0 / 16;
  constexpr int kMaxSections = 16;
  const double dx = p3.x - 3 * c2.x + 3 * c1.x - p0.x;
  const double dy = p3.y - 3 * c2.y + 3 * c1.y - p0.y;
  const double error = std::sqrt(3.0) / 36 * std::hypot(dx, dy);
  const int sections =
      std::clamp(static_cast<int>(std::ceil(std::cbrt(error / kTolerance))), 1, kMaxSections);
  Vec a = p0, b = c1, c = c2;
  const Vec d = p3;
  for (int i = 0; i < sections; ++i) {
    // Cut the rest of the curve at the start of the next section.
    const double t = 1.0 / (sections - i);
    const Vec ab = Lerp(a, b, t), bc = Lerp(b, c, t), cd = Lerp(c, d, t);
    const Vec abc = Lerp(ab, bc, t), bcd = Lerp(bc, cd, t);
    const Vec end = Lerp(abc, bcd, t);
    // The quadratic's control point that best follows the section (a, ab, abc, end).
    const Vec control{(3 * (ab.x + abc.x) - (a.x + end.x)) / 4,
                      (3 * (ab.y + abc.y) - (a.y + end.y)) / 4};
    out.Add(TT_PRIM_QSPLINE, ToPoint(control));
    out.Add(TT_PRIM_QSPLINE, ToPoint(end));
    out.EndRecord();
    a = end, b = bcd, c = cd;
  }
}

// One contour of the outline (points first..last) as native records.
void WriteContour(const FT_Outline& outline, int first, int last, NativeWriter& out) {
  const int count = last - first + 1;
  const auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[i]); };
  const auto at = [&](int i) {
    return Vec{static_cast<double>(outline.points[i].x), static_cast<double>(outline.points[i].y)};
  };
  int onCurve = -1;
  for (int i = first; i <= last && onCurve < 0; ++i) {
    if (tag(i) == FT_CURVE_TAG_ON) onCurve = i;
  }
  // The start is the first point on the curve; a contour of control points only starts between
  // its last and its first point.
  Vec start;
  int from = first;
  int steps = count;
  if (onCurve >= 0) {
    start = at(onCurve);
    from = onCurve + 1;
    steps = count - 1;
  } else {
    start = Lerp(at(last), at(first), 0.5);
  }
  out.BeginContour(ToPoint(start));
  Vec current = start;
  std::vector<Vec> cubic; // the cubic control points since the last point on the curve
  // Ends the open section at the point on the curve.
  const auto reach = [&](const Vec& point) {
    if (cubic.size() == 2) {
      WriteCubicAsQuadratics(current, cubic[0], cubic[1], point, out);
    } else if (out.OpenType() == TT_PRIM_QSPLINE) {
      out.Add(TT_PRIM_QSPLINE, ToPoint(point));
      out.EndRecord();
    } else {
      out.Add(TT_PRIM_LINE, ToPoint(point));
    }
    cubic.clear();
    current = point;
  };
  for (int step = 0; step < steps; ++step) {
    const int i = first + (from - first + step) % count;
    switch (tag(i)) {
    case FT_CURVE_TAG_ON:
      reach(at(i));
      break;
    case FT_CURVE_TAG_CONIC:
      out.Add(TT_PRIM_QSPLINE, ToPoint(at(i)));
      break;
    default:
      cubic.push_back(at(i));
      if (cubic.size() > 2) cubic.erase(cubic.begin()); // a damaged run keeps its last two
      break;
    }
  }
  // A curve left open ends at the start; a last straight line back to it is implied.
  if (!cubic.empty() || out.OpenType() == TT_PRIM_QSPLINE) reach(start);
  out.EndContour();
}

// The face's ascent and descent in font units, from its Windows metrics when it has them.
void DesignExtents(FT_Face face, double* ascent, double* descent) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    *ascent = os2->usWinAscent;
    *descent = os2->usWinDescent;
    return;
  }
  *ascent = face->ascender;
  *descent = -static_cast<double>(face->descender);
}

// The em in pixels for a font height by the Windows rules: a negative height is the em, a
// positive one the cell (ascent and descent).
double EmPixels(FT_Face face, int height) {
  if (height == 0) return kDefaultEmPixels;
  if (height < 0) return -static_cast<double>(height);
  double ascent = 0, descent = 0;
  DesignExtents(face, &ascent, &descent);
  const double cell = ascent + descent;
  if (cell <= 0) return height;
  return static_cast<double>(height) * face->units_per_EM / cell;
}

} // namespace

struct GlyphOutlineFont::Face {
  ~Face() {
    if (face) FT_Done_Face(face);
  }
  FT_Face face = nullptr;
  bool embolden = false;
  double shear = 0.0;
};

GlyphOutlineFont::GlyphOutlineFont(std::unique_ptr<Face> face) : face_(std::move(face)) {}

GlyphOutlineFont::~GlyphOutlineFont() = default;

std::unique_ptr<GlyphOutlineFont> GlyphOutlineFont::Open(const TextFont& font) {
  FT_Library library = TheLibrary();
  FontFileMatch match;
  if (!library || !MatchFontFile(font.face, font.weight, font.italic, &match)) return nullptr;
  auto face = std::make_unique<Face>();
  const std::string path = Utf16ToUtf8(match.path);
  if (FT_New_Face(library, path.c_str(), match.index, &face->face) != 0) {
    face->face = nullptr;
    return nullptr;
  }
  if (!FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) return nullptr;
  const double em = EmPixels(face->face, font.height);
  if (!(em >= 1.0 / 64) || em > kMaxEmPixels) return nullptr;
  const auto size = static_cast<FT_F26Dot6>(std::lround(em * 64));
  if (FT_Set_Char_Size(face->face, 0, size, 72, 72) != 0) return nullptr;
  face->embolden = match.embolden;
  face->shear = match.shear;
  std::unique_ptr<GlyphOutlineFont> result(new GlyphOutlineFont(std::move(face)));
  result->em_ = static_cast<double>(size) / 64;
  return result;
}

bool GlyphOutlineFont::LoadGlyph(char32_t character) const {
  FT_Face face = face_->face;
  const FT_UInt index = FT_Get_Char_Index(face, character);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  if (face_->embolden) FT_GlyphSlot_Embolden(face->glyph);
  if (face_->shear != 0.0) {
    FT_Matrix matrix{0x10000, static_cast<FT_Fixed>(std::lround(face_->shear * 0x10000)), 0,
                     0x10000};
    FT_Outline_Transform(&face->glyph->outline, &matrix);
  }
  return true;
}

DWORD GlyphOutlineFont::GetGlyphOutline(char32_t character, void* buffer, DWORD size) const {
  if (!LoadGlyph(character)) return GDI_ERROR;
  const FT_Outline& outline = face_->face->glyph->outline;
  NativeWriter writer;
  int first = 0;
  for (int c = 0; c < outline.n_contours; ++c) {
    const int last = outline.contours[c];
    if (last < first || last >= outline.n_points) break;
    WriteContour(outline, first, last, writer);
    first = last + 1;
  }
  const std::vector<BYTE>& data = writer.Data();
  const auto needed = static_cast<DWORD>(data.size());
  if (!buffer) return needed;
  if (size < needed) return GDI_ERROR;
  if (needed) std::memcpy(buffer, data.data(), needed);
  return needed;
}

bool GlyphOutlineFont::GetCharABCWidths(char32_t character, ABCFLOAT* out) const {
  if (!out || !LoadGlyph(character)) return false;
  const FT_GlyphSlot slot = face_->face->glyph;
  // The advance without hinting; emboldening widens it by what it adds to the glyph.
  double advance = static_cast<double>(slot->linearHoriAdvance) / 65536.0;
  if (face_->embolden) advance += em_ / kEmboldenDivisor;
  *out = ABCFLOAT{};
  if (slot->outline.n_points > 0) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    out->abcfA = static_cast<float>(static_cast<double>(box.xMin) / 64.0);
    out->abcfB = static_cast<float>(static_cast<double>(box.xMax - box.xMin) / 64.0);
  }
  out->abcfC = static_cast<float>(advance - out->abcfA - out->abcfB);
  return true;
}

TextFontMetrics GlyphOutlineFont::GetTextMetrics() const {
  FT_Face face = face_->face;
  double ascent = 0, descent = 0;
  DesignExtents(face, &ascent, &descent);
  const double scale = em_ / face->units_per_EM;
  TextFontMetrics metrics;
  metrics.ascent = static_cast<int>(std::lround(ascent * scale));
  metrics.descent = static_cast<int>(std::lround(descent * scale));
  metrics.height = metrics.ascent + metrics.descent;
  metrics.internalLeading = std::max(0, metrics.height - static_cast<int>(std::lround(em_)));
  const double gap = static_cast<double>(face->height) - face->ascender + face->descender;
  metrics.externalLeading = std::max(0, static_cast<int>(std::lround(gap * scale)));
  return metrics;
}

OutlineTextMetrics GlyphOutlineFont::GetOutlineTextMetrics() const {
  FT_Face face = face_->face;
  const double scale = em_ / face->units_per_EM;
  OutlineTextMetrics metrics;
  metrics.emSquare = face->units_per_EM;
  metrics.underscorePosition = static_cast<int>(std::lround(face->underline_position * scale));
  const long thickness = std::lround(face->underline_thickness * scale);
  metrics.underscoreSize =
      face->underline_thickness > 0 ? static_cast<int>(std::max(1L, thickness)) : 0;
  return metrics;
}

} // namespace platform
