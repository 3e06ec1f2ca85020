/*
 * Runs one pass of Qt's pending events with a single window marked as the served one. Delivery and
 * repaint code asks about that mark and postpones work for windows outside it; once the mark is
 * cleared, the postponed work is replayed.
 */
#include "platform/ui/window_pump.h"

#include "platform/ui/message_queue_p.h"
#include "platform/ui/window_pump_p.h"
#include "platform/ui/window_table_p.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct Serving {
  HWND window = nullptr;
  std::vector<HWND> heldBack; // windows whose repaint or geometry report waited
};

Serving& State() {
  static Serving serving;
  return serving;
}

} // namespace

bool IsServingWindow() {
  return State().window != nullptr;
}

bool IsHeldBack(HWND hwnd) {
  const HWND served = State().window;
  return served && hwnd != served && !IsChild(served, hwnd);
}

void NoteHeldBackWindow(HWND hwnd) {
  std::vector<HWND>& held = State().heldBack;
  if (std::find(held.begin(), held.end(), hwnd) == held.end()) held.push_back(hwnd);
}

BOOL PumpWindowMessages(HWND hwnd) {
  Serving& state = State();
  if (!IsWindow(hwnd) || state.window) return FALSE;
  state.window = hwnd;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::ExcludeSocketNotifiers |
                                  QEventLoop::X11ExcludeTimers);
  // Must be cleared before the reports below, or ReportGeometry would only note the same windows
  // again.
  state.window = nullptr;
  ReleaseHeldMessages();
  const std::vector<HWND> held = std::move(state.heldBack);
  state.heldBack.clear();
  for (HWND window : held) {
    ReportGeometry(window);
    // The handler may have destroyed the window during the report, so the record is looked up only
    // now.
    if (WindowRecord* record = LookupWindow(window); record && record->widget)
      record->widget->update(record->update);
  }
  return TRUE;
}

} // namespace platform
