/*
 * Hosts a QProgressBar as a child window and drives it by messages. CreateProgressBar builds the
 * widget and a handler and joins them through HostWidget; from then on the handler turns the PBM_
 * messages into calls on the bar. The handler is freed by the window's final message.
 */
#include "platform/ui/progress_bar.h"

#include "platform/ui/hosted_widget.h"

#include <QProgressBar>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// The bar's messages; it lives as long as its window.
class ProgressBarHandler : public WindowImpl {
public:
  explicit ProgressBarHandler(QProgressBar* bar) : bar_(bar) {}

  bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT& result) override {
    switch (message) {
    case PBM_SETRANGE: {
      // Read before setRange changes it; 0..100 is answered as 0x00640000.
      result = MAKELPARAM(bar_->minimum(), bar_->maximum());
      const int low = LOWORD(static_cast<std::uintptr_t>(lParam));
      const int high = HIWORD(static_cast<std::uintptr_t>(lParam));
      bar_->setRange(low, std::max(low, high));
      return true;
    }
    case PBM_SETPOS:
      result = bar_->value();
      // QProgressBar ignores a value outside its range, so it is clamped first, and at full width,
      // before the cast to int could cut it.
      bar_->setValue(static_cast<int>(std::clamp<std::intptr_t>(
          static_cast<std::intptr_t>(wParam), bar_->minimum(), bar_->maximum())));
      return true;
    case PBM_GETPOS:
      result = bar_->value();
      return true;
    default:
      return false;
    }
  }
  void OnFinalMessage(HWND) override { delete this; }

private:
  QProgressBar* bar_; // owned by the window
};

} // namespace

HWND CreateProgressBar(HWND parent, const RECT& rect, DWORD style, UINT_PTR id) {
  if (!IsWindow(parent)) return nullptr;
  auto* bar = new QProgressBar;
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  auto* handler = new ProgressBarHandler(bar);
  const HWND hwnd = HostWidget(bar, parent, rect, style & WS_DISABLED, handler, id);
  if (!hwnd) {
    // Without a window no final message will come to free the handler.
    delete handler;
    return nullptr;
  }
  // A child that was never hidden would show with its parent.
  ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
  return hwnd;
}

} // namespace platform
