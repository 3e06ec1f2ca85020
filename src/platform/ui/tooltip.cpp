/*
 * Shows a short text near the cursor when the mouse rests on one of a set of registered
 * rectangles. Messages add and remove tools; a relayed mouse move puts the tool under the mouse
 * into current_ and starts wait_, whose timeout runs Show, which in turn starts shown_ to hide the
 * tip again. Hide stops both timers, so a change of tool cancels whatever was pending. The object
 * belongs to its window and deletes itself when that window is gone.
 */
#include "platform/ui/tooltip.h"

#include "platform/base/qt_text.h"
#include "platform/ui/qt_window.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr int kInitialDelayMs = 500;
constexpr int kShownForMs = 5000;

// The window behind a tooltip window: its tools and the label that shows the tip.
class Tooltip : public WindowImpl {
public:
  Tooltip(DWORD style) : style_(style) {}

  bool Init(HWND owner) {
    if (!Create(owner, RECT{0, 0, 10, 10}, u"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST))
      return false;
    QWidget* widget = GetWindowWidget(Handle());
    // Replaces the flags Create derived from the styles. The HWND_TOPMOST in Show does not undo
    // this, because the window already carries WS_EX_TOPMOST and SetWindowPos then leaves the
    // flags alone.
    widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    label_ = new QLabel(widget);
    label_->setWordWrap(true);
    label_->setMargin(3);
    label_->setAutoFillBackground(true);
    owner_ = owner;
    QObject::connect(&wait_, &QTimer::timeout, [this] { Show(); });
    QObject::connect(&shown_, &QTimer::timeout, [this] { Hide(); });
    wait_.setSingleShot(true);
    shown_.setSingleShot(true);
    return true;
  }

  bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) override {
    result = 0;
    switch (message) {
    case TTM_ADDTOOLW:
      result = Add(reinterpret_cast<const TOOLINFOW*>(lParam));
      return true;
    case TTM_DELTOOLW:
      Delete(reinterpret_cast<const TOOLINFOW*>(lParam));
      return true;
    case TTM_RELAYEVENT:
      Relay(reinterpret_cast<const MSG*>(lParam));
      return true;
    case TTM_SETMAXTIPWIDTH:
      result = maxWidth_;
      maxWidth_ = static_cast<int>(lParam);
      return true;
    case TTM_GETTOOLCOUNT:
      result = static_cast<LRESULT>(tools_.size());
      return true;
    case TTM_POP:
      Hide();
      return true;
    default:
      return false;
    }
  }

  void OnFinalMessage(HWND) override { delete this; }

private:
  struct Tool {
    HWND hwnd;
    UINT_PTR id;
    RECT rect;
    std::u16string text;
  };

  LRESULT Add(const TOOLINFOW* info) {
    if (!info) return FALSE;
    // A tool with the same hwnd and uId is replaced, so adding it twice keeps one entry.
    Delete(info);
    tools_.push_back({info->hwnd, info->uId, info->rect,
                      info->lpszText ? std::u16string(info->lpszText) : std::u16string()});
    return TRUE;
  }

  void Delete(const TOOLINFOW* info) {
    if (!info) return;
    const auto same = [&](const Tool& t) { return t.hwnd == info->hwnd && t.id == info->uId; };
    if (current_ >= 0 && same(tools_[static_cast<std::size_t>(current_)])) Hide();
    tools_.erase(std::remove_if(tools_.begin(), tools_.end(), same), tools_.end());
    // Erasing shifts the indices, so the remembered one is dropped even when another tool went.
    current_ = -1;
  }

  void Relay(const MSG* message) {
    if (!message) return;
    if (message->message != WM_MOUSEMOVE) {
      // The range takes in the button releases too. current_ stays as it is, so the tip does not
      // come back while the mouse remains on this tool.
      if (message->message >= WM_LBUTTONDOWN && message->message <= WM_MBUTTONDBLCLK) Hide();
      return;
    }
    const POINT at{GET_X_LPARAM(message->lParam), GET_Y_LPARAM(message->lParam)};
    int found = -1;
    for (std::size_t i = 0; i < tools_.size(); ++i) {
      if (tools_[i].hwnd == message->hwnd && PtInRect(tools_[i].rect, at)) {
        // Where rectangles overlap, the tool added first wins.
        found = static_cast<int>(i);
        break;
      }
    }
    if (found == current_) return;
    Hide();
    current_ = found;
    if (found >= 0) wait_.start(kInitialDelayMs);
  }

  bool OwnerActive() const {
    QWidget* owner = GetWindowWidget(owner_);
    return owner && owner->window()->isActiveWindow();
  }

  void Show() {
    if (current_ < 0 || (!(style_ & TTS_ALWAYSTIP) && !OwnerActive())) return;
    const Tool& tool = tools_[static_cast<std::size_t>(current_)];
    if (tool.text.empty()) return;
    SetWindowText(Handle(), tool.text);
    QString text = ToQString(tool.text);
    // Every ampersand goes, so "&Open" shows as "Open"; the window text set above keeps it.
    if (!(style_ & TTS_NOPREFIX)) text.remove(QLatin1Char('&'));
    label_->setText(text);
    label_->setMaximumWidth(maxWidth_ > 0 ? maxWidth_ : QWIDGETSIZE_MAX);
    label_->adjustSize();
    const QSize size = label_->size();
    const QPoint at = QCursor::pos() + QPoint(0, 20);
    SetWindowPos(Handle(), HWND_TOPMOST, at.x(), at.y(), size.width(), size.height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    shown_.start(kShownForMs);
  }

  void Hide() {
    wait_.stop();
    shown_.stop();
    if (IsWindowVisible(Handle())) ShowWindow(Handle(), SW_HIDE);
  }

  DWORD style_;
  HWND owner_ = nullptr;
  QLabel* label_ = nullptr;
  std::vector<Tool> tools_;
  int current_ = -1;
  // Zero or less means no limit. TTM_SETMAXTIPWIDTH answers the previous value, which is -1 at
  // first.
  int maxWidth_ = -1;
  QTimer wait_;
  QTimer shown_;
};

} // namespace

HWND CreateTooltipWindow(HWND owner, DWORD style) {
  if (!IsWindow(owner)) return nullptr;
  auto* tooltip = new Tooltip(style);
  if (!tooltip->Init(owner)) {
    // Create was refused before a window existed, so OnFinalMessage does not run and the object is
    // freed here.
    delete tooltip;
    return nullptr;
  }
  return tooltip->Handle();
}

} // namespace platform
