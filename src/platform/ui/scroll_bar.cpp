/*
 * Keeps the scroll state of each window and mirrors it in QScrollBar widgets. SetScrollInfo stores
 * and clamps the program's values, updates the widget and reports a new client size when a bar
 * appears or goes. In the other direction, Qt's signals reach ScrollBarAction, which sends a
 * scroll message and leaves it to the program to set the new position. Bars are found by window
 * handle on each call, because handlers may destroy the window.
 */
#include "platform/ui/scroll_bar_p.h"

#include "platform/ui/window.h"
#include "platform/ui/window_table_p.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace platform {

namespace {

int Extent() {
  return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// The highest position: max - (page - 1), never below min.
int TopPosition(const SCROLLINFO& info) {
  // A page of 0 takes nothing off. For 0..99 with a page of 10 the top is 90, where the last page
  // shows 90 to 99. The 64-bit arithmetic keeps extreme ranges from overflowing.
  const std::int64_t page = info.nPage > 0 ? static_cast<std::int64_t>(info.nPage) - 1 : 0;
  return static_cast<int>(std::max<std::int64_t>(info.nMin, std::int64_t{info.nMax} - page));
}

// The bar is needed while its page is smaller than its range.
bool Needed(const SCROLLINFO& info) {
  // 0..99 holds 100 units: a page of 99 still needs the bar, a page of 100 does not.
  return info.nMax > info.nMin &&
         static_cast<std::int64_t>(info.nPage) <= std::int64_t{info.nMax} - info.nMin;
}

// The widget shows what the program set.
void Show(ScrollBars::Bar& bar) {
  if (!bar.widget) return;
  // Signals stay blocked so that setting values from the program is not announced like a user's
  // change.
  const QSignalBlocker quiet(bar.widget);
  // The range comes first, because setValue clamps to the range in force.
  bar.widget->setRange(bar.info.nMin, TopPosition(bar.info));
  bar.widget->setPageStep(static_cast<int>(std::max<UINT>(bar.info.nPage, 1)));
  bar.widget->setValue(bar.info.nPos);
}

} // namespace

int ScrollBars::RightRoom() const {
  return vertical.shown ? Extent() : 0;
}

int ScrollBars::BottomRoom() const {
  return horizontal.shown ? Extent() : 0;
}

void ScrollBars::Layout(const QSize& size) {
  const int extent = Extent();
  if (vertical.widget) {
    // Each bar stops short by the other's room, which leaves the corner free when both are shown.
    vertical.widget->setGeometry(size.width() - extent, 0, extent,
                                 size.height() - BottomRoom());
    vertical.widget->setVisible(vertical.shown);
  }
  if (horizontal.widget) {
    horizontal.widget->setGeometry(0, size.height() - extent, size.width() - RightRoom(),
                                   extent);
    horizontal.widget->setVisible(horizontal.shown);
  }
}

ScrollBars::Bar& ScrollBarOf(WindowRecord& record, int which) {
  if (!record.scrollBars) record.scrollBars = std::make_unique<ScrollBars>();
  ScrollBars::Bar& bar = record.scrollBars->Of(which);
  // A hosted window gets no bar widget; its values are still kept in info, which is why other code
  // tests bar.widget.
  if (!bar.widget && record.widget && !record.hosted) {
    auto* widget = new QScrollBar(which == SB_HORZ ? Qt::Horizontal : Qt::Vertical, record.widget);
    widget->hide();
    // The lambdas capture the handle, not the record, and look the window up again when they run.
    const HWND hwnd = record.handle;
    QObject::connect(widget, &QAbstractSlider::actionTriggered,
                     [hwnd, which](int action) { ScrollBarAction(hwnd, which, action); });
    QObject::connect(widget, &QAbstractSlider::sliderReleased, [hwnd, which] {
      WindowRecord* live = LookupWindow(hwnd);
      if (!live || !live->scrollBars) return;
      // Copied before sending, since the first message's handler may set a new position, which
      // resets nTrackPos, or destroy the window.
      const int track = live->scrollBars->Of(which).info.nTrackPos;
      const UINT message = which == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
      SendMessage(hwnd, message, MAKEWPARAM(SB_THUMBPOSITION, track), 0);
      SendMessage(hwnd, message, SB_ENDSCROLL, 0);
    });
    bar.widget = widget;
  }
  return bar;
}

int SetScrollInfo(HWND hwnd, int which, const SCROLLINFO* info, BOOL) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !info || (which != SB_HORZ && which != SB_VERT)) return 0;
  ScrollBars::Bar& bar = ScrollBarOf(*record, which);
  SCROLLINFO& kept = bar.info;
  if (info->fMask & SIF_RANGE) {
    kept.nMin = info->nMin;
    // Keeps max at or above min, which the clamp below relies on.
    kept.nMax = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) kept.nPage = info->nPage;
  if (info->fMask & SIF_POS) kept.nPos = info->nPos;
  // Clamped after range, page and position are all in, and even if just the range or page changed:
  // position 95 in 0..99 becomes 90 once the page is 10.
  kept.nPos = std::clamp(kept.nPos, kept.nMin, TopPosition(kept));
  kept.nTrackPos = kept.nPos;
  const bool shown = Needed(kept) || (info->fMask & SIF_DISABLENOSCROLL);
  Show(bar);
  if (shown != bar.shown) {
    // Set before the report, because RightRoom and BottomRoom read it to work out the client area.
    bar.shown = shown;
    // The client area changed size: the window hears of it as from any resize.
    ReportGeometry(hwnd);
    record = LookupWindow(hwnd);
    if (!record) return kept.nPos;
  }
  // With SIF_DISABLENOSCROLL a bar that is not needed stays visible but disabled.
  if (bar.widget) bar.widget->setEnabled(Needed(kept));
  return kept.nPos;
}

BOOL GetScrollInfo(HWND hwnd, int which, SCROLLINFO* info) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record || !info || (which != SB_HORZ && which != SB_VERT)) return FALSE;
  // A copy of the kept values; asking about a bar that was never set creates it and answers zeros.
  const SCROLLINFO kept = ScrollBarOf(*record, which).info;
  if (info->fMask & SIF_RANGE) {
    info->nMin = kept.nMin;
    info->nMax = kept.nMax;
  }
  if (info->fMask & SIF_PAGE) info->nPage = kept.nPage;
  if (info->fMask & SIF_POS) info->nPos = kept.nPos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = kept.nTrackPos;
  return TRUE;
}

int SetScrollPos(HWND hwnd, int which, int position, BOOL redraw) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = position;
  return SetScrollInfo(hwnd, which, &info, redraw);
}

int GetScrollPos(HWND hwnd, int which) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  // 0 also stands for failure; use GetScrollInfo to tell the two apart.
  return GetScrollInfo(hwnd, which, &info) ? info.nPos : 0;
}

void ScrollBarAction(HWND hwnd, int which, int action) {
  WindowRecord* record = LookupWindow(hwnd);
  if (!record) return;
  ScrollBars::Bar& bar = ScrollBarOf(*record, which);
  int code = -1;
  switch (action) {
  case QAbstractSlider::SliderSingleStepSub:
    code = SB_LINEUP;
    break;
  case QAbstractSlider::SliderSingleStepAdd:
    code = SB_LINEDOWN;
    break;
  case QAbstractSlider::SliderPageStepSub:
    code = SB_PAGEUP;
    break;
  case QAbstractSlider::SliderPageStepAdd:
    code = SB_PAGEDOWN;
    break;
  case QAbstractSlider::SliderToMinimum:
    code = SB_TOP;
    break;
  case QAbstractSlider::SliderToMaximum:
    code = SB_BOTTOM;
    break;
  case QAbstractSlider::SliderMove:
    code = SB_THUMBTRACK;
    break;
  default:
    return;
  }
  int track = bar.info.nPos;
  // Qt has already moved the slider position when it signals the action, while its value still
  // lags behind.
  if (code == SB_THUMBTRACK && bar.widget) track = bar.widget->sliderPosition();
  // Holds the full position during the message. The high word has 16 bits, so 70000 arrives there
  // as 4464, and a handler can read the real one with SIF_TRACKPOS.
  bar.info.nTrackPos = track;
  // The bar keeps the program's position; only a dragged thumb follows the mouse.
  if (code != SB_THUMBTRACK && bar.widget) bar.widget->setSliderPosition(bar.info.nPos);
  const UINT message = which == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
  const int high = (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? track : 0;
  SendMessage(hwnd, message, MAKEWPARAM(code, high), 0);
}

} // namespace platform
