#pragma once
// The caption of a push button, check or radio box or simple text as its object draws it: laid
// out in a text rectangle of the object, with the blurred shadow of its coverage. The layout and
// the shadow are kept while the object keeps its size and its caption records; a move of the
// object lays the caption out again and keeps the shadow. The caption text itself is drawn
// straight onto the page on every call.

#include "graphics/lx_dib.h"
#include "model/prt_font.h"
#include "model/prt_shadow.h"
#include "model/prt_text.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi_object.h"

class CMemDC;
class CMenuObjectRect;

class CCaptionCache {
public:
  // Brings the cache up to the object's live Text, Font and TextShadow records for the area (the
  // rectangle whose moves and resizes the cache follows) and the text rectangle the caption is
  // laid out in. ownRecordsChanged tells that a record the kind keeps beside these changed.
  // Answers whether the cache was built anew (the kind then copies its own records).
  bool Update(CMenuObjectRect& object, CMemDC& dc, const RECT& area, const RECT& textRect,
              bool ownRecordsChanged);
  // Blends the shadow onto the page, when the live text shadow is set and there is one.
  void DrawShadow(CMenuObjectRect& object, HDC dc) const;
  // Draws the caption in the colour into its place, within the text rectangle, when the live
  // Text record is set.
  void DrawText(CMenuObjectRect& object, HDC dc, COLORREF color) const;

  // The visible part of the text rectangle and where the whole caption lies.
  const RECT& GetTextRect() const { return textRect_; }
  const RECT& GetCaptionRect() const { return captionRect_; }
  HBITMAP GetCaptionMask() const { return mask_.GetHandle(); }
  HBITMAP GetShadowBitmap() const { return shadow_.GetHandle(); }
  const RECT& GetCachedRect() const { return cachedRect_; }

private:
  // Lays the caption out in the text rectangle; with makeMask its coverage replaces the mask.
  void Layout(CMenuObjectRect& object, CMemDC& dc, const RECT& textRect, int makeMask);

  CPrtText cachedText_;
  CPrtFont cachedFont_;
  CPrtTextShadow cachedShadow_;
  RECT cachedRect_{};
  CLxDib mask_;
  CLxDib shadow_;
  POINT shadowOffset_{};
  RECT captionRect_{};
  RECT textRect_{};
};

// The auto-size measure of buttons and boxes: the caption of the live Text and Font records
// measured from (0, 0, 1, 1). False, with nothing measured, when either record is missing.
bool MeasureCaptionAtOrigin(CMenuObjectRect& object, RECT* measured);

// Whether a cached copy of a record differs from the live one (none differs from no record).
template <class Record> bool IsRecordChanged(const Record& cached, const Record* live) {
  return live && cached.IsDifferent(*live);
}
// Copies the live record into the cached copy, when there is one.
template <class Record> void CopyRecord(Record& cached, const Record* live) {
  if (live) cached.CopyFrom(*live);
}
