#pragma once
// The radio box (CMenuObjectRadioCtrl, type 32): a 13 x 13 mark (the themed radio part, or the
// classic frame control without the theme) beside a caption in its own font with an optional
// blurred shadow. Its checked state lives in the mark record and is mirrored by the inner
// variable CheckState. A click checks it and unchecks every other checked radio box of its group
// on its page: they fire the unchecked event (21) first, then it fires the checked event (20);
// the click event itself never runs for a radio box. Clicking a checked one does nothing. The
// check box (menu_object_check_ctrl.h) is this kind with a check mark that a click toggles.

#include "model/prt_control.h"
#include "objects/caption_cache.h"
#include "objects/menu_object_rect.h"

// The side of the mark in pixels.
inline constexpr int kMarkSize = 13;

class CMenuObjectRadioCtrl : public CMenuObjectRect {
public:
  CMenuObjectRadioCtrl();

  // Checked, unchecked, enter and leave.
  int ListEventTypes(CVectorEx<int>& out, int actionType) override;
  std::unique_ptr<CMenuObject> Clone() override;
  int IsRadio() const override { return 1; }
  int HasTextFeature() const override { return 1; }
  // The button-click notification (low 16 bits 0) is a click; answers whether it was one.
  LPARAM OnChildNotify(WPARAM code, LPARAM argument) override;
  // A click checks the box as above; any other event goes to the visual layer.
  void FireEvent(int type, void* parameter) override;
  // Another radio box of the group was clicked: a checked one fires the unchecked event.
  void OnRadioChecked(CMenuObject* sender, int group) override;
  // The mark follows the state alone.
  int RedrawsOnStateChange() override { return 1; }
  // Position, the mark record (live set and normal state only: the radio record, or the check
  // record for a check box), Text, Font and TextShadow, with the records of the mouse-over and
  // pressed states before them.
  void DeclareStateProperties(CObjectStateBase& state) override;
  // The alignment of the live Text record, 0 without one.
  int GetContentAlignment() override;
  // With auto-size: the caption measured, widened by the mark and the gap, aligned in the
  // rectangle (the mark's height is not counted).
  int AutoSize(RECT* rect) override;
  // Caption shadow, caption, then the mark (with the draw flag set; nothing without it).
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;

  // The themed state of the mark, the first that holds: disabled, pressed, mouse over, normal,
  // each checked (8, 7, 6, 5) or not (4, 3, 2, 1).
  virtual int GetMarkThemeState();
  // The mark in the look of the state: themed, or the classic radio or check mark, inactive
  // when disabled and checked when checked.
  virtual void DrawMark(HDC dc, const RECT& rect);
  // The checked field of the mark record (0 without one).
  virtual int IsChecked();
  // The group field of the mark record (0 without one).
  virtual int GetRadioGroup();
  // The live mark record: the radio record (type 33), or null.
  virtual CPrtRadioCtrl* GetMarkRecord();

  // The caption's area in the rectangle: beside the mark and the gap.
  RECT GetCaptionRect(int left, int top, int right, int bottom);
  // The mark's square in the rectangle: centred on the first or the last line for top and bottom
  // aligned captions, else in the middle of the mark's side.
  RECT GetMarkRect(int left, int top, int right, int bottom);
  // The gap between mark and caption: 0.24 of the font height (10 without a set font record),
  // truncated.
  int GetMarkGap();

  const CCaptionCache& GetCaptionCache() const { return caption_; }

protected:
  // Without the state set-up when deferSetUp is set: the derived kind runs it with its own
  // records.
  explicit CMenuObjectRadioCtrl(int deferSetUp);
  // Whether the mark is on the right of the caption.
  bool IsMarkOnRight();

private:
  // The height the gap and the mark's place are worked out from.
  double GetFontHeight();

  CCaptionCache caption_;
  CPrtRadioCtrl cachedMark_;
};

// Whether the CheckState variable holds a checked state: its value truncated to an integer is
// not 0. Check and radio boxes read it alike.
bool IsCheckStateSet(CMenuVariable& checkState);
