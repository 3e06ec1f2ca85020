#pragma once
// The scroll bars of a window: a horizontal and a vertical QScrollBar along the bottom and right
// edges of its widget, each with the range, page and position the program set. Inside the ui
// room only.

#include "platform/ui/scroll_bar.h"

#include <QPointer>
#include <QScrollBar>

namespace platform {

struct WindowRecord;

class ScrollBars {
public:
  struct Bar {
    QPointer<QScrollBar> widget;
    SCROLLINFO info; // as the program set it; nTrackPos follows a drag
    bool shown = false;
  };

  Bar& Of(int bar) { return bar == SB_HORZ ? horizontal : vertical; }
  // Room the shown bars take along the right and the bottom edge.
  int RightRoom() const;
  int BottomRoom() const;
  // Places the shown bars along the edges of a widget of that size.
  void Layout(const QSize& size);

  Bar horizontal;
  Bar vertical;
};

// The bar of the window, created on first use.
ScrollBars::Bar& ScrollBarOf(WindowRecord& record, int bar);

} // namespace platform
