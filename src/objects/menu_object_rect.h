#pragma once
// The base of every object that occupies a rectangle of its page: shapes, curves, texts,
// buttons, boxes, images, hot areas, groups and unions, hosted controls and plug-in objects.
// Its rectangle is the one of the Position record (read from the live set, written to the
// normal state). It tests hits, turns mouse presses, releases and moves into the enter, leave,
// press, release and click events, keeps the rules for hidden, disabled and mouse-transparent
// objects, hands its tooltip and its area to the host player, and keeps its place relative to a
// parent that is resized. The drawing support the kinds share is in rect_drawing.cpp.
//
// Rectangle record (numeric keys):
//   3    the object's type id (read back into the type id)
//   100  nested: the visual record

#include "model/prt_geometry.h"
#include "objects/menu_object_visual.h"
#include "objects/owned_region.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"
#include "platform/text/text_layout.h"

#include <agg_path_storage.h>

#include <initializer_list>
#include <memory>

class CLxDib;
class CMemDC;
class CPrtBackground;
class CPrtEffects;
class CPrtFlooding;
class CPrtFont;
class CPrtLine;
class CPrtOutLine;
class CPrtShadow;
class CPrtShape;
class CPrtText;
class CPrtTextRTF;
class CPrtTextShadow;

// The point a hit object that keeps the mouse from the objects below hands on to them.
inline constexpr POINT kMouseHiddenPoint{-10000, -10000};

class CMenuObjectRect : public CMenuObjectVisual {
public:
  // A fresh id; the header and the view record in the property list.
  CMenuObjectRect();

  // --- Operations added to the table ------------------------------------------------------
  void SetTrackRect(int left, int top, int right, int bottom) {
    trackRect_ = RECT{left, top, right, bottom};
  }
  void SetDragKind(int kind) { dragKind_ = kind; }
  // The alignment of the live Text record, else of the live Background record when it is set,
  // else 0.
  virtual int GetContentAlignment();
  // With auto-size, the rectangle takes the width and/or height of the content (the caption
  // with its margins, or the background picture) aligned in it; answers whether it changed.
  virtual int AutoSize(RECT* rect);
  // The rectangle placed: the normal state's Position record gets it (after auto-size) and the
  // live set follows. While dragging only the track rectangle is set.
  virtual void PlaceRect(int left, int top, int right, int bottom);
  // Remembers the rectangle's place and size as fractions of the reference rectangle.
  virtual void StoreRelativePlacement(const RECT& reference);
  // Places the rectangle at the remembered fractions of the new reference rectangle.
  virtual void ApplyRelativePlacement(const RECT& oldReference, const RECT& newReference);
  virtual void MoveBy(int dx, int dy);
  virtual void GrowBy(int dx, int dy);
  virtual void MoveTo(int x, int y);
  virtual void MoveToX(int x);
  virtual void MoveToY(int y);
  virtual void FlipHorizontal() {}
  virtual void FlipVertical() {}
  virtual void SnapPoint(POINT* point) {}
  // Appends the object when its hit bits meet the mask; the list's count.
  virtual int CollectObjectsAt(POINT* point, int argument, int mask, CMenuObjectList& list);
  // Draws the object onto the target bitmap (held by the target context) within the clip
  // rectangle; the kinds draw, the base draws nothing. A kind draws only when IsDrawnIn its
  // paint area, and blends its cached image with BlendImageOnto (rect_drawing.h).
  virtual void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) {}
  // The object's area as a region in the host's window pixels; none when hidden.
  virtual OwnedRegion GetRegion();
  // Unites the object's region into the target; the combination's result, RGN_ERROR when
  // hidden.
  virtual int CombineRegion(HRGN target);
  virtual void RepaintControl() {}
  virtual void SyncRectFromWindow() {}
  // The size of the caption laid out in the rectangle's width (the rectangle keeps its top-left
  // corner); an empty rectangle for a text record that is not set.
  virtual void MeasureCaption(const CPrtText* text, const CPrtFont* font, RECT* rect,
                              platform::TextFontMetrics* metrics);
  // The rectangle normalised, grown by the line width when the live Line record is set.
  virtual void GetOuterRect(RECT* rect);
  // The object's coverage, white on black, as an 8-bit mask of the outer rectangle's size: the
  // path filled (stroke 0) or stroked with the live Line record (stroke 1).
  virtual std::unique_ptr<CLxDib> RenderAntiAliased(CMemDC& dc, int stroke);
  // Appends the kind's outline, in coordinates of the outer rectangle; nothing in the base.
  virtual void BuildPath(agg::path_storage& path, int stroke) {}
  // Places the caption in the rectangle, which becomes its visible part; the aligned caption
  // rectangle goes to aligned. With makeMask, the caption's coverage (white on black) as an
  // 8-bit mask of the visible part's size.
  virtual std::unique_ptr<CLxDib> DrawCaption(CMemDC& dc, RECT* rect, RECT* aligned,
                                              int makeMask);

  // --- Overrides ----------------------------------------------------------------------------
  void SetScale(double x, double y) override {}
  // The factory's placement, written into the normal state's Position record.
  void SetPlacement(const RECT& rect) override;
  // The host redraws the paint rectangle.
  void Invalidate() override;
  // Invalidate, then update notification 6.
  void Redraw() override;
  // The rectangle grown by 1, by the line width when the line is set, united with the shadows.
  void GetPaintRect(RECT* rect) override;
  // The live Position record's rectangle; a zero width or height counts as 1.
  void GetRect(RECT* rect) override;
  void GetTrackRect(RECT* rect) override;
  // PlaceRect, then (unless dragging) the parent recomputes its bounds.
  void SetRect(int left, int top, int right, int bottom) override;
  void RecalcBounds() override {}
  // Places the rectangle again (auto-size), unless a switch of states is applying records.
  void Relayout() override;
  // The auto-size flags of the normal state's Position record; then Relayout.
  void SetPositionFlags(int flags) override;
  int IsDesignFlagSet() const override;
  int IsHidden() const override;
  int IsDisabled(int evenInDesignViews) const override;
  int WrapsWords() const override;
  int AutoSizesWidth() const override;
  int AutoSizesHeight() const override;
  int HasCaption() const override;
  void RecalcParentBounds() override;
  int IsInactive() const override;
  int HitTest(POINT* point, int ignored) override;
  int OnLButtonDown(POINT* point) override;
  int OnLButtonUp(POINT* point) override;
  int OnMouseMove(POINT* point) override;
  int PassesMouseThrough() const override { return TestStyleFlags(StyleMousePassesThrough); }
  int GetCursorKind(POINT* point) override;
  int GetDragKind() const override { return dragKind_; }
  void RegisterTooltip() override;
  int ListEventTypes(CVectorEx<int>& out, int actionType) override;
  int ListActionTypes(CVectorEx<int>& out, int eventType) override;
  int Serialize(int flags, unfs::Settings& record, int save) override;

  // --- The live records -------------------------------------------------------------------
  CPrtPosition* GetPosition();
  CPrtLine* GetLine();
  CPrtFlooding* GetFlooding();
  CPrtBackground* GetBackground();
  CPrtText* GetText();
  CPrtShadow* GetShadow();
  CPrtTextShadow* GetTextShadow();
  CPrtRoundness* GetRoundness();
  CPrtMargins* GetMargins();
  CPrtShape* GetShape();
  CPrtEffects* GetEffects();
  CPrtTransform* GetTransform();
  CPrtFont* GetFont();
  CPrtOutLine* GetOutLine();
  CPrtTextRTF* GetTextRTF();

  // Whether a kind draws an object of that paint area: it is attached and not hidden, and the
  // area meets the clip rectangle (any area without one).
  bool IsDrawnIn(const RECT& area, const RECT* clip);

  // The normal state's Position record, or null.
  CPrtPosition* GetNormalPosition();
  CPrtViewIV& GetViewRecord() { return view_; }

protected:
  // The queries answer from the live records, and a container's record look-up merges its
  // children's records into its live set as it goes: the const queries reach the records
  // through this one non-const view.
  CMenuObjectRect& Self() const { return const_cast<CMenuObjectRect&>(*this); }
  // Fires the event unless the object went meanwhile; answers whether it is still there.
  bool FireAndSurvive(int type);
  // Empties the list and appends the types, in order, that may carry the action type; the count.
  int ListAllowedEventTypes(CVectorEx<int>& out, int actionType, std::initializer_list<int> types);
  // The auto-size step that every kind shares: the content's size aligned in the rectangle by
  // the content alignment; with auto width the rectangle takes its left and right, with auto
  // height its top and bottom. Answers 1.
  int FitToContent(RECT* rect, const RECT& content);
  // The pixel width of the live Line record when it is set, else 0.
  int GetSetLineWidth();

private:
  template <class Record> Record* LiveRecord(int typeId);

  // -1 when the object lacks its state variables (the mouse-over one, and with button the
  // pressed one too), 0 when the point misses it, 1 when it hits (the point is then hidden
  // unless the mouse passes through).
  int TakeMouse(POINT* point, bool button);
  // What a press or a release that misses the object fires: leave, then release.
  int LeaveAndRelease();

  CPrtViewIV view_;
  int dragKind_ = 0;
  RECT trackRect_{};
  double placement_[4] = {0.0, 0.0, 1.0, 1.0};
};

// The rectangle with left <= right and top <= bottom.
RECT NormalizedRect(const RECT& rect);
// The rectangle grown by d on every side.
RECT InflatedRect(const RECT& rect, int d);
