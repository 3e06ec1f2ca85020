#pragma once
// The push button (CMenuObjectButtonCtrl, type 30): the frame of the system's push button in
// the look of its visual state (the themed part, or the classic frame control without the
// theme) with a caption in its own font inside its margins and an optional blurred shadow of
// the caption. The caption's layout and shadow are cached (caption_cache.h); the frame and the
// caption text are drawn on every call. It offers the click, enter and leave events of the
// rectangular layer; it has no focus and no default-button look.

#include "model/prt_geometry.h"
#include "objects/caption_cache.h"
#include "objects/menu_object_rect.h"

class CMenuObjectButtonCtrl : public CMenuObjectRect {
public:
  CMenuObjectButtonCtrl();

  // Click, enter and leave; press and release carry no actions.
  int ListEventTypes(CVectorEx<int>& out, int actionType) override;
  std::unique_ptr<CMenuObject> Clone() override;
  int HasTextFeature() const override { return 1; }
  // A caption that wraps breaks like an edit control.
  int WrapsLikeEditControl() const override { return 1; }
  // The frame follows the state alone.
  int RedrawsOnStateChange() override { return 1; }
  // Position, Text, Font, TextShadow and Margins in every state, with the records of the
  // mouse-over and pressed states before them.
  void DeclareStateProperties(CObjectStateBase& state) override;
  // The alignment of the live Text record, 0 without one.
  int GetContentAlignment() override;
  // With auto-size: the caption measured, grown by 3 pixels on every side and by the margins
  // when they are set, aligned in the rectangle.
  int AutoSize(RECT* rect) override;
  // Frame, caption shadow, caption (with the draw flag set; nothing without it).
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;

  // The look of the frame, the first that holds: disabled, pressed, mouse over, normal. Themed:
  // the push-button state id (PBS_DISABLED, PBS_PRESSED, PBS_HOT, PBS_NORMAL); classic: the
  // DrawFrameControl flags (DFCS_BUTTONPUSH, with DFCS_INACTIVE or DFCS_PUSHED).
  virtual int GetFrameStateCode(int themed);
  // The frame in the look of the state.
  void DrawButtonFrame(HDC dc, const RECT& rect);
  // The caption's area: the normalised rectangle less 3 pixels on every side and less the
  // margins when they are set (not normalised again).
  RECT GetTextRect();

  const CCaptionCache& GetCaptionCache() const { return caption_; }

private:
  CCaptionCache caption_;
  CPrtMargins cachedMargins_;
};
