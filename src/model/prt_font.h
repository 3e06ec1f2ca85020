#pragma once
// The font of an object's caption (CPrtFont): face, weight, slant, underline, height, colour and
// the extra advance the outline text adds after every glyph.

#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/base/types.h"

#include <memory>
#include <string>

// The font a caption is drawn with, as the text layer asks for it (the fields of a LOGFONTW
// that the records fill).
struct CaptionFont {
  std::u16string face = u"Arial";
  int height = 0; // pixels; negative: character height
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool operator==(const CaptionFont&) const = default;
};

class CPrtFont : public CFieldRecord<CPrtFont, kDrawingRecordTraits> {
public:
  // Arial, 12 points, black. The outline text (12) has Comic Sans MS, bold, 26 points; the edit
  // box (22) and the buttons and boxes (30 to 32) 10 points, the simple text (41) 14 points.
  // State 1, but 0 for the edit box, and 2 (inherit) outside the live and normal states.
  CPrtFont(int ownerType = 0, int stateKind = 0);

  // Masked, an empty face and a height of 0 are skipped.
  template <class V> static void Fields(V& v) {
    using R = CPrtFont;
    v(2, &R::face, FieldWideText{u""});
    v(5, &R::bold, FieldInt{});
    v(6, &R::italic, FieldInt{});
    v(7, &R::underline, FieldInt{});
    v(8, &R::height, FieldInt{0});
    v(10, &R::color, FieldColor{});
    v(13, &R::spacing, FieldDouble{});
  }
  void ApplyRunMode(int runMode) override {}
  int AffectsLayout() const override { return 1; }

  // The font of the record; Arial at 10 points, weight 400 when there is no record or it is not
  // in state 1.
  static CaptionFont GetCaptionFont(const CPrtFont* record);
  // A point size as a character height in pixels of the screen (negative).
  static int PointsToHeight(int points);

  std::u16string face = u"Arial";
  int bold = 0;
  int italic = 0;
  int underline = 0;
  int height = 0;
  COLORREF color = 0x000000;
  double spacing = 0.0;
};
