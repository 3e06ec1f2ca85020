#pragma once
// The outline of a drawn object (CPrtLine): width, colour, dash style, opacity and the markers
// at the two ends of an open line; CPrtOutLine is the same record for the glyph outline of the
// outline text, where a change re-lays the object out.

#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/base/types.h"

#include <agg_basics.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_vcgen_markers_term.h>

#include <memory>

// Line-end marker codes.
enum LineEndMarker : int {
  LineEndNone = 0,
  LineEndDot = 1,
  LineEndSquare = 2,
  LineEndDiamond = 3,
  LineEndArrow = 4,
  LineEndArrowSlim26 = 5,
  LineEndArrowSlim18 = 6,
  LineEndBarbed18 = 7,
  LineEndBarbed26 = 8,
};

class CPrtLine : public CFieldRecord<CPrtLine, kDrawingRecordTraits> {
public:
  // Defaults by owner: polyline (2) and curve (45) width 2 and marker size 40; text (5) state 0;
  // outline text (12) width 2.5 in white; shaped button (38) width 2 in 0x474747; any other
  // width 1 in black.
  CPrtLine(int ownerType = 0, int stateKind = 0);

  // Key 6 is not used.
  template <class V> static void Fields(V& v) {
    using R = CPrtLine;
    v(1, &R::width_, FieldLineWidth{});
    v(2, &R::color_, FieldColor{});
    v(3, &R::style_, FieldInt{});
    v(4, &R::opacity_, FieldInt{});
    v(5, &R::startMarker_, FieldByte{});
    v(7, &R::endMarker_, FieldByte{});
    v(8, &R::markerSize_, FieldByte{});
  }

  // The width when the record is in state 1, else 0.0. A stored width that is negative or not a
  // number counts as 0.
  double GetWidth() const;
  // GetWidth rounded half away from zero.
  int GetPixelWidth() const;
  // The four marker dimensions of the start end (start != 0) or the end end, from the stored
  // width whatever the state; answers 1.
  int GetCapMetrics(int start, double* d1, double* d2, double* d3, double* d4) const;
  // Adds the start and end markers of the line to the rasteriser, placed and turned along the
  // line's first and last segments; the caller renders them in the line colour.
  template <class VertexSource>
  void DrawLineEnds(agg::rasterizer_scanline_aa<>& rasterizer, VertexSource& linePath) const {
    if (startMarker_ == 0 && endMarker_ == 0) return;
    agg::vcgen_markers_term ends;
    linePath.rewind(0);
    double x = 0, y = 0;
    for (unsigned cmd; !agg::is_stop(cmd = linePath.vertex(&x, &y));) {
      ends.add_vertex(x, y, cmd);
    }
    DrawLineEndsAt(rasterizer, ends);
  }
  // The same with the line's ends already collected.
  void DrawLineEndsAt(agg::rasterizer_scanline_aa<>& rasterizer,
                      agg::vcgen_markers_term& ends) const;

  double GetStoredWidth() const { return width_; }
  void SetWidth(double width) { width_ = width; }
  COLORREF GetColor() const { return color_; }
  void SetColor(COLORREF color) { color_ = color; }
  int GetStyle() const { return style_; }
  void SetStyle(int style) { style_ = style; }
  int GetOpacity() const { return opacity_; }
  void SetOpacity(int opacity) { opacity_ = opacity; }
  BYTE GetStartMarker() const { return startMarker_; }
  BYTE GetEndMarker() const { return endMarker_; }
  BYTE GetMarkerSize() const { return markerSize_; }
  void SetStartMarker(BYTE code) { startMarker_ = code; }
  void SetEndMarker(BYTE code) { endMarker_ = code; }
  void SetMarkerSize(BYTE size) { markerSize_ = size; }

private:
  // The stored width as the geometry uses it: negative and NaN widths count as 0.
  double UsableWidth() const;

  double width_ = 1.0;
  COLORREF color_ = 0x000000;
  int style_ = 1;
  int opacity_ = 100;
  BYTE startMarker_ = 0;
  BYTE endMarker_ = 0;
  BYTE markerSize_ = 0;
};

// The glyph outline of the outline text: a line record under type id 30.
class CPrtOutLine : public CPrtLine {
public:
  CPrtOutLine(int ownerType = 0, int stateKind = 0);

  [[nodiscard]] std::unique_ptr<CPropertyBase> Clone() const override;
  int AffectsLayout() const override { return 1; }
};

// Registers the line and outline records with the property factory.
void RegisterLineRecords();
