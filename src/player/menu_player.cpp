/*
 * Runs the part of a player that binds it to a window object, switches pages and dispatches window
 * messages. AttachWindow must come before OpenPage, which gives up without a window object.
 * OpenPage then finds a page, makes it current, fits window, buffers and scroll bars to it, and
 * passes the id on to the page's sub-windows. Messages enter through ProcessWindowMessage: control
 * notifications find their object through the window-to-object map, and action requests arrive as
 * keys that are resolved on arrival. Players form a tree in which the parent owns its children and
 * each child points back at its parent.
 */
#include "player/menu_player.h"

#include "expression/lexeme.h"
#include "model/state_ids.h"
#include "model/inner_variable_id.h"
#include "objects/menu_project.h"
#include "objects/menu_variable.h"
#include "objects/navigation_ids.h"
#include "objects/object_event_type.h"
#include "objects/project.h"
#include "player/control_notify.h"
#include "player/menu_page.h"
#include "player/menu_window_base.h"
#include "player/page_requests.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icon.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/window_dc.h"

namespace {

// Notification codes of WM_COMMAND that reach the object owning the control.
bool IsRoutedCommand(int code) {
  // Code 0 also passes, so a command that carries no notification code is routed as well. Other
  // codes make OnCommand leave the message to default processing.
  return code == kEditChange || code == 0 || code == 1 || code == 5 || code == 2;
}

} // namespace

CMenuPlayer::CMenuPlayer(int mode) {
  playerMode_ = mode;
  ResetState();
}

// The children go first, while their parent is still whole. The window object and the page lose
// their pointers to this player before its window goes. DestroyWindow has to run here: it sends
// WM_DESTROY, and only while this destructor runs does the virtual ProcessWindowMessage still
// reach this class and take the message filter out of the loop.
CMenuPlayer::~CMenuPlayer() {
  children_.clear();
  if (window_) window_->SetPlayer(nullptr);
  if (page_) page_->SetHost(nullptr);
  if (Handle()) DestroyWindow();
}

// Drops pointers without destroying what they point at. The child player map, the mode, the icon
// modules and filterAdded_ are left as they are, since the window may live on after Detach and its
// filter must still be removed. The remembered scroll bar states become -1, which is neither 0 nor
// 1.
void CMenuPlayer::ResetState() {
  childObjects_.Clear();
  allowVertScroll_ = allowHorzScroll_ = 1;
  window_ = nullptr;
  page_ = nullptr;
  parent_ = nullptr;
  tooltip_ = nullptr;
  toolIds_.clear();
  sizingCorrection_ = cursorCorrection_ = POINT{};
  captionPress_ = systemCursor_ = shapeBusy_ = wheelBusy_ = wheelRest_ = 0;
  lastHitTest_ = 0;
  relayoutRequested_ = 0;
  rememberedVertBar_ = rememberedHorzBar_ = -1;
}

// --- Binding ---------------------------------------------------------------------------------

void CMenuPlayer::AttachWindow(CMenuWindowBase* window) {
  // Binding the same object again keeps the current page. For another object the old one is
  // released first, so that two window objects never point at this player, and page_ is dropped
  // because it belonged to the old one.
  if (window != window_) {
    if (window_) window_->SetPlayer(nullptr);
    window_ = window;
    if (window_) window_->SetPlayer(this);
    page_ = nullptr;
  }
  if (!platform::IsWindow(Handle())) CreateFromWindowObject();
}

void CMenuPlayer::CreateFromWindowObject() {
  if (!window_) return;
  allowVertScroll_ = window_->HasVertScrollBar();
  allowHorzScroll_ = window_->HasHorzScrollBar();
  DWORD style = window_->GetWindowStyle(platform::GWL_STYLE);
  const DWORD exStyle = window_->GetWindowStyle(platform::GWL_EXSTYLE);
  // A window object that answers no style at all gets a visible child window.
  if (style == 0) style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  const RECT rect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
  Create(window_->GetParentHwnd(), rect, u"", style, exStyle);
}

void CMenuPlayer::SetMode(int mode) {
  playerMode_ = mode;
  if (mode == 3 && page_) CreateToolTips();
  // Each child hands the mode on in turn, so the whole subtree gets it.
  for (auto& [id, child] : children_) child->SetMode(mode);
}

// Climbs to the root and sends its stored mode down again, so players added since the last SetMode
// catch up with the rest.
void CMenuPlayer::ReapplyRootMode() {
  CMenuPlayer* root = GetRootPlayer();
  root->SetMode(root->GetPlayerMode());
}

void CMenuPlayer::DestroyTopWindow() {
  if (parent_ || !platform::IsWindow(Handle())) return;
  // The icon has to be fetched while the window exists, because WM_GETICON is answered by the
  // window itself. It is destroyed by hand, as destroying a window does not free an icon that was
  // set on it.
  const auto icon = reinterpret_cast<platform::HICON>(
      platform::SendMessage(Handle(), platform::WM_GETICON, platform::ICON_BIG, 0));
  if (icon) platform::DestroyIcon(icon);
  DestroyWindow();
}

// The former object is saved before ResetState clears window_. The system window is not destroyed,
// and the child players stay in the map, unbound and without a parent.
CMenuWindowBase* CMenuPlayer::Detach() {
  for (auto& [id, child] : children_) child->Detach();
  CMenuWindowBase* former = window_;
  if (window_) window_->SetPlayer(nullptr);
  ResetState();
  return former;
}

// Unlike Detach, this makes no call on the window object, which is already going. A call for an
// object that is not the bound one changes nothing.
void CMenuPlayer::ForgetWindowObject(CMenuWindowBase* window) {
  if (window != window_) return;
  window_ = nullptr;
  page_ = nullptr;
}

// --- Players ---------------------------------------------------------------------------------

CMenuPlayer* CMenuPlayer::GetRootPlayer() {
  CMenuPlayer* player = this;
  while (player->parent_) player = player->parent_;
  return player;
}

CMenuPlayer* CMenuPlayer::FindChildPlayer(const GUID& window) {
  const auto found = children_.find(window);
  return found == children_.end() ? nullptr : found->second.get();
}

// A child already stored under the same GUID is destroyed by the assignment, so pointers to it
// must not be kept.
void CMenuPlayer::AddChildPlayer(const GUID& window, std::unique_ptr<CMenuPlayer> child) {
  if (!child) return;
  child->parent_ = this;
  children_[window] = std::move(child);
}

CMenuObjectSheet* CMenuPlayer::GetSheet() const {
  return page_;
}

// --- Pages -----------------------------------------------------------------------------------

bool CMenuPlayer::OpenPage(const GUID& id, bool newPlayer) {
  CMenuWindowBase* window = window_;
  if (!window) return false;
  // 1. The page, and whether the id named it directly.
  CMenuPage* page = nullptr;
  // Stays true for the start target and for the GUID of a page itself. It decides both what the
  // sub-windows are asked to open and what the method answers.
  bool direct = true;
  if (IsEqualGuid(id, GUID_START_TARGET)) {
    page = window->GetDefaultPage();
  } else if (CObjectStorageBase* pages = window->GetObjectList();
             pages && pages->FindIndexByGuid(id) >= 0) {
    page = window->GetPageAt(pages->FindIndexByGuid(id));
  } else {
    // The id may belong to an object on a page: the first page in index order that knows it wins.
    // Failing that, the current page variable is used as an index, so a value of 2 gives
    // GetPageAt(2), and if that yields nothing the default page is shown.
    direct = false;
    for (int i = 0; i < window->GetPageCount() && !page; ++i) {
      CMenuPage* candidate = window->GetPageAt(i);
      if (candidate && candidate->HasGuid(id)) page = candidate;
    }
    if (!page) {
      CConstValue value;
      if (CMenuVariable* number = window->GetInnerVariable(InnerVariableCurPageNumber)) {
        number->GetValue(value);
      }
      const int kind = value.GetValueKind();
      if (kind == ValueKindNumber || kind == ValueKindString) page = window->GetPageAt(value.GetInt());
      if (!page) page = window->GetDefaultPage();
    }
  }
  if (!page) return false;

  // Page activation and events can lead to this player being destroyed. The watch is a local, so
  // it can still be asked when the members are gone.
  const std::weak_ptr<const void> alive = CMenuPlayerBase::WatchLifetime();
  bool accepted = false;
  {
    PaintingSuspension suspension(this);
    const bool firstPage = page_ == nullptr;
    // With newPlayer the current page is activated again without being deactivated first.
    if (page != page_ || newPlayer) {
      // 3. Leave the old page, show the new one.
      if (page_ && page_ != page) page_->Deactivate();
      page->SetHost(this);
      // page_ is set before Activate, so that a page switch made during activation shows up as
      // page_ differing from page.
      page_ = page;
      page->Activate();
      // The order of the test matters: page_ may be read only after the player is known to be
      // alive. If another page took over, the rest is left to the call that opened it.
      if (alive.expired() || page_ != page) return false;
      window->FireEvent(ObjectEventPageChanged, nullptr);
      if (alive.expired() || page_ != page) return false;
      // 3.4 Size.
      if (window->IsSizedToPage()) {
        window->SizeToPage(page);
      } else {
        page->UpdatePageRect();
      }
      SyncBufferSize();
      UpdateScrollBars();
      // 3.5 Dressing.
      if (!window->IsSizedToPage()) {
        // A window of fixed size is dressed once, with its first page; later pages change only the
        // scroll position. A window sized to its page is placed and shaped again at each switch,
        // because its size may have changed, and takes its stored place only the first time.
        if (firstPage) {
          ApplyWindowStyles();
          PlaceWindow(true);
          UpdateTitle();
          ApplyWindowShape();
        }
        AlignPageScroll();
      } else {
        if (firstPage) {
          ApplyWindowStyles();
          UpdateTitle();
        }
        PlaceWindow(firstPage);
        ApplyWindowShape();
      }
      CreateToolTips();
    }
    // 4. Sub-windows of the page open the id in their players.
    accepted = page_ && page_->ConnectHost(direct ? GUID_START_TARGET : id) != 0;
    // Opening pages in sub-windows can also end this player, so only locals are used for the
    // answer.
    if (alive.expired()) return direct || accepted;
  }
  // Runs after the block, when the painting suspension has ended.
  RelayoutPage();
  platform::ShowWindow(Handle(), window_ && window_->IsHidden() ? platform::SW_HIDE
                                                                : platform::SW_SHOW);
  // False does not mean that nothing happened: an unknown id still shows the fallback page, but
  // answers false unless a sub-window accepts the id.
  return direct || accepted;
}

// --- Actions ---------------------------------------------------------------------------------

bool CMenuPlayer::PostActionMessage(UINT message, PostedActionKey action) {
  if (!platform::IsWindow(Handle())) return false;
  return platform::PostMessage(Handle(), message, static_cast<WPARAM>(action), 0) != platform::FALSE;
}

void CMenuPlayer::OnActionRequest(UINT message, WPARAM key) {
  // The key is looked up now: an action that went since it posted finds nothing.
  CProject* project = window_ ? window_->GetProject() : nullptr;
  IProjectOwner* owner = project ? project->GetOwner() : nullptr;
  if (!owner) return;
  if (message == WM_ACTION_OPENPAGE) {
    OpenPageRequest request;
    if (ResolvePostedOpenPage(static_cast<PostedActionKey>(key), request)) owner->OpenPage(request);
  } else {
    WindowManagerRequest request;
    if (ResolvePostedWindowManager(static_cast<PostedActionKey>(key), request)) {
      owner->ManageWindow(request);
    }
  }
}

// --- Hosted controls -------------------------------------------------------------------------

void CMenuPlayer::MapHwndToObject(HWND window, CMenuObject* object) {
  // A null object removes the entry. A control must be unmapped before its object goes, or later
  // notifications would reach a dead object.
  if (object) {
    childObjects_.Set(window, object);
  } else {
    childObjects_.Remove(window);
  }
}

CMenuObject* CMenuPlayer::ObjectOfChild(HWND window) const {
  return childObjects_.GetOr(window, nullptr);
}

bool CMenuPlayer::OnCommand(WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const int code = platform::HIWORD(wParam);
  if (!IsRoutedCommand(code)) return false;
  result = 0;
  CMenuObject* object = ObjectOfChild(reinterpret_cast<HWND>(lParam));
  // A routed code from an unregistered control counts as handled with result 0, whereas OnNotify
  // leaves such a message to default processing.
  if (!object) return true;
  return object->OnChildNotify(static_cast<WPARAM>(code), 0) != 0;
}

bool CMenuPlayer::OnNotify(LPARAM lParam, LRESULT& result) {
  const auto* header = reinterpret_cast<const ControlNotifyHeader*>(lParam);
  // The code is checked before the cast to the larger link structure, since other notifications
  // need not carry its extra fields.
  if (!header || header->code != kEditLinkNotification) return false;
  const auto* link = reinterpret_cast<const ControlLinkNotify*>(lParam);
  if (link->msg != platform::WM_LBUTTONUP) return false;
  CMenuObject* object = ObjectOfChild(header->hwndFrom);
  if (!object) return false;
  result = 0;
  return object->OnChildNotify(static_cast<WPARAM>(header->code & 0xFFFF), lParam) != 0;
}

bool CMenuPlayer::OnCtlColor(WPARAM wParam, LPARAM lParam, LRESULT& result) {
  CMenuObject* object = ObjectOfChild(reinterpret_cast<HWND>(lParam));
  platform::HGDIOBJ brush = object ? object->OnCtlColor(reinterpret_cast<HDC>(wParam)) : nullptr;
  // Without a registered object or a brush, default processing picks the control's colours.
  if (!brush) return false;
  result = reinterpret_cast<LRESULT>(brush);
  return true;
}

// --- Message map -----------------------------------------------------------------------------

BOOL CMenuPlayer::PreTranslateMessage(MSG* message) {
  if (!platform::IsWindow(Handle())) return platform::FALSE;
  // A non-zero answer means the dialog manager has consumed the message, for instance a Tab key,
  // and the loop must not dispatch it again.
  return platform::IsDialogMessage(Handle(), message);
}

bool CMenuPlayer::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT& result) {
  using namespace platform;
  result = 0;
  switch (message) {
  case WM_CREATE:
    if (MessageLoop* loop = GetMessageLoop()) {
      loop->AddMessageFilter(this);
      filterAdded_ = true;
    }
    result = 1;
    return true;
  case WM_DESTROY:
    // The loop holds a bare pointer to this player, so it must be taken out before the player
    // goes. filterAdded_ keeps the removal from being done twice.
    if (MessageLoop* loop = GetMessageLoop(); loop && filterAdded_) loop->RemoveMessageFilter(this);
    filterAdded_ = false;
    tooltip_ = nullptr;
    toolIds_.clear();
    result = 1;
    return true;
  case WM_SIZE:
    result = OnSize();
    return true;
  case WM_SIZING:
    if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
      // The correction is spent once: with (4, 0) a right edge of 500 becomes 504, and the next
      // message finds zeros unless a new correction was set.
      rect->right += sizingCorrection_.x;
      rect->bottom += sizingCorrection_.y;
    }
    sizingCorrection_ = POINT{};
    result = TRUE;
    return true;
  case WM_KILLFOCUS:
  case WM_ERASEBKGND:
  case WM_KEYUP:
    // Swallowed with result 0, so no default background erase comes before OnPaint copies the back
    // buffer.
    return true;
  case WM_PAINT:
    return OnPaint();
  case WM_CLOSE:
    // Closing a top-level player window closes the project; a sub-window's does nothing.
    if (!parent_ && window_) RequestWindowManager(*window_, WindowManagerClose);
    // Handled in both cases, because default processing would destroy the window at once.
    return true;
  case WM_SHOWWINDOW:
    result = 1;
    return true;
  case WM_SETCURSOR:
    return OnSetCursor(result);
  case WM_NOTIFY:
    return OnNotify(lParam, result);
  case WM_NCHITTEST:
    result = OnNcHitTest(lParam);
    return true;
  case WM_NCMOUSEMOVE:
  case WM_NCLBUTTONDOWN:
  case WM_NCLBUTTONUP:
    return OnNcMouse(message, lParam, result);
  case WM_COMMAND:
    return OnCommand(wParam, lParam, result);
  case WM_HSCROLL:
    OnScroll(SB_HORZ, wParam);
    return true;
  case WM_VSCROLL:
    OnScroll(SB_VERT, wParam);
    return true;
  case WM_CTLCOLORMSGBOX:
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORLISTBOX:
  case WM_CTLCOLORBTN:
  case WM_CTLCOLORSTATIC:
    return OnCtlColor(wParam, lParam, result);
  case WM_MOUSEMOVE:
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONUP:
    RelayToolTipEvent(message, wParam, lParam);
    // The tooltip sees the event first. If the window is gone after that, the page is no longer
    // asked, and the test uses the parameter instead of a member.
    if (!IsWindow(hwnd)) return true;
    result = OnClientMouse(message, lParam) ? 1 : 0;
    return true;
  case WM_LBUTTONDBLCLK:
    result = OnClientMouse(message, lParam) ? 1 : 0;
    return true;
  case WM_MOUSEWHEEL:
    OnMouseWheel(wParam, lParam);
    return true;
  case WM_ACTION_OPENPAGE:
  case WM_ACTION_WNDMANAGER:
    OnActionRequest(message, wParam);
    return true;
  default:
    return false;
  }
}

void CMenuPlayer::OnPaintingResumed() {
  // What was painted while painting was suspended showed nothing new: show it now.
  if (platform::IsWindow(Handle())) platform::InvalidateRect(Handle(), nullptr, platform::FALSE);
}

bool CMenuPlayer::OnPaint() {
  PAINTSTRUCT paint;
  const HDC dc = platform::BeginPaint(Handle(), &paint);
  if (dc) PaintBackBuffer(dc);
  // Drawn after the back buffer, which could otherwise cover it, and before EndPaint closes the
  // paint cycle.
  if (page_) page_->RepaintHostedFrame(paint.rcPaint);
  platform::EndPaint(Handle(), &paint);
  return true;
}
