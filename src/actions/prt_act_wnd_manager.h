#pragma once
// The window-manager action: closes the project, or minimises, restores, hides or shows the
// current window; kind 2 makes its object a drag area of its window instead.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"
#include "objects/action_messages.h"

enum WindowManagerKind : int {
  WindowManagerClose = 1,
  WindowManagerDragArea = 2,
  WindowManagerMinimize = 3,
  WindowManagerRestore = 4,
  WindowManagerToggleMinimized = 5,
  WindowManagerHide = 6,
  WindowManagerShow = 7,
  WindowManagerToggleHidden = 8,
};

// The non-client hit-test code of a caption: dragging the object moves its window.
inline constexpr int kHitTestCaption = 2;

class CPrtActWndManager : public CListedFieldsRecord<CPrtActWndManager>,
                          public IPlayerRequestSource {
public:
  // Kind 1, close the project.
  CPrtActWndManager() : CListedFieldsRecord(ActionTypeWndManager) {}

  // Kind 2: nothing, 0. Kind 1 while the action's object has a live player window: posted to that
  // player. Every other kind (and kind 1 without a window): carried out by the project's owner at
  // once. 1.
  int Execute() override;
  // 2 (a caption) for kind 2, else 0.
  int GetHitTestCode() const override {
    return kind == WindowManagerDragArea ? kHitTestCaption : 0;
  }
  bool GetWindowManagerRequest(WindowManagerRequest& out) override;
  PostedActionKey GetPostedKey() const { return slot_.GetKey(); }

  template <class V> static void Fields(V& v) { v(1, &CPrtActWndManager::kind, FieldInt{}); }

  int kind = WindowManagerClose;

private:
  CPostedActionSlot slot_{*this};
};
