#include "player/project_starter.h"

#include "objects/navigation_ids.h"
#include "objects/object_event_type.h"
#include "player/menu_page.h"
#include "player/menu_player.h"
#include "player/menu_window_base.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"

namespace {

// The redraw heartbeat.
constexpr UINT kRedrawInterval = 50;

// The starter that runs a project; the timer reaches it through here.
CProjectStarter*& RunningStarter() {
  static CProjectStarter* starter = nullptr;
  return starter;
}

void ProjectTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  CProjectStarter* starter = RunningStarter();
  if (!starter || !starter->IsRunning()) {
    platform::KillTimer(nullptr, id);
    return;
  }
  if (id == starter->GetTimerId()) starter->OnIdle();
}

} // namespace

CProjectStarter::CProjectStarter() {
  updates_.Register(this);
}

CProjectStarter::~CProjectStarter() {
  CloseProject();
  players_.clear();
  if (RunningStarter() == this) RunningStarter() = nullptr;
}

// --- Running ---------------------------------------------------------------------------------

void CProjectStarter::StartProject(int mode, CProject* project, const GUID& startId) {
  if (!project || running_) return;
  project_ = project;
  project->SetOwner(this);
  project->SetRunMode(RunModeRunning, 1);
  project->Refresh();
  project->FireEvent(ObjectEventProjectStart, nullptr);
  if (CMenuWindowBase* start = project->FindWindow(startId)) {
    current_ = GetPlayer(start);
    current_->SetMode(mode);
    start->Activate();
    current_->OpenPage(startId, false);
  }
  back_.push_back(startId);
  running_ = 1;
  RunningStarter() = this;
  timer_ = platform::SetTimer(nullptr, 0, kRedrawInterval, &ProjectTimerProc);
}

void CProjectStarter::CloseProject() {
  if (!running_ || !project_) return;
  platform::KillTimer(nullptr, timer_);
  timer_ = 0;
  if (current_ && current_->GetWindowObject()) current_->GetWindowObject()->Deactivate();
  project_->FireEvent(ObjectEventProjectClose, nullptr);
  running_ = 0;
  project_->SetRunMode(RunModeStopped, 1);
  DestroyPlayers();
  back_.clear();
  forward_.clear();
  if (project_->GetOwner() == this) project_->SetOwner(nullptr);
  project_ = nullptr;
  current_ = nullptr;
  if (RunningStarter() == this) RunningStarter() = nullptr;
  platform::PostQuitMessage(0);
}

CMenuPlayer* CProjectStarter::GetPlayer(CMenuWindowBase* window) {
  std::unique_ptr<CMenuPlayer>& slot = players_[window->GetGuid()];
  if (!slot) {
    slot = std::make_unique<CMenuPlayer>(0);
    slot->SetIconModules(iconModules_);
  }
  slot->AttachWindow(window);
  return slot.get();
}

void CProjectStarter::DestroyPlayers() {
  for (auto& [id, player] : players_) {
    player->DestroyTopWindow();
    player->Detach();
  }
}

void CProjectStarter::OnIdle() {
  if (!running_) return;
  for (auto& [id, player] : players_) player->Update(false);
}

// --- Navigation ------------------------------------------------------------------------------

CMenuWindowBase* CProjectStarter::ResolveTargetWindow(const OpenPageRequest& request) {
  CMenuWindowBase* fallback = current_ ? current_->GetWindowObject() : nullptr;
  if (IsEqualGuid(request.targetWindowId, GUID_ACTION_WINDOW)) {
    CMenuWindowBase* window = request.origin ? request.origin->GetWindow(true) : nullptr;
    return window ? window : fallback;
  }
  if (IsEqualGuid(request.targetWindowId, GUID_ACTION_PAGE_WINDOW)) {
    CMenuPage* page = request.origin ? request.origin->GetPage(true) : nullptr;
    CMenuWindowBase* window = page ? project_->FindWindow(page->GetGuid()) : nullptr;
    return window ? window : fallback;
  }
  CMenuObject* object = project_->FindByGuid(request.targetWindowId);
  return object ? object->AsMenuWindowBase() : nullptr;
}

bool CProjectStarter::OpenPage(const OpenPageRequest& request) {
  if (!running_ || !project_) return false;
  // The step works on copies of the histories, kept only when it shows its page.
  std::vector<GUID> back = back_;
  std::vector<GUID> forward = forward_;
  GUID id = platform::GUID_NULL;
  switch (request.navigationKind) {
  case ::OpenPageById:
    id = request.pageId;
    break;
  case OpenPageHistoryBack:
    if (back.size() >= 2) {
      forward.push_back(back.back());
      back.pop_back();
      id = back.back();
      back.pop_back();
    }
    break;
  case OpenPageHistoryForward:
    if (!forward.empty()) {
      id = forward.back();
      forward.pop_back();
    }
    break;
  default:
    if (CMenuWindowBase* window = ResolveTargetWindow(request)) {
      id = window->GetNavigationPageId(request.navigationKind);
    }
    break;
  }
  if (IsEqualGuid(id, platform::GUID_NULL)) return false;
  CMenuWindowBase* window = project_->FindWindow(id);
  if (!window) return false;

  CMenuPlayer* player = GetPlayer(window);
  bool newPlayer = false;
  if (player != current_) {
    if (current_ && current_->GetWindowObject()) current_->GetWindowObject()->Deactivate();
    for (auto& [key, other] : players_) {
      if (other.get() != player && platform::IsWindow(other->GetHwnd())) {
        platform::ShowWindow(other->GetHwnd(), platform::SW_HIDE);
      }
    }
    current_ = player;
    window->Activate();
    newPlayer = true;
  }
  if (!running_ || !current_ || !current_->OpenPage(id, newPlayer)) return false;
  back.push_back(id);
  back_ = std::move(back);
  forward_ = std::move(forward);
  return true;
}

bool CProjectStarter::OpenPageById(const GUID& pageId) {
  OpenPageRequest request;
  request.pageId = pageId;
  request.navigationKind = ::OpenPageById;
  request.targetWindowId = GUID_ACTION_WINDOW;
  return OpenPage(request);
}

GUID CProjectStarter::PopBackHistory() {
  if (back_.empty()) return platform::GUID_NULL;
  const GUID id = back_.back();
  back_.pop_back();
  return id;
}

GUID CProjectStarter::PopForwardHistory() {
  if (forward_.empty()) return platform::GUID_NULL;
  const GUID id = forward_.back();
  forward_.pop_back();
  return id;
}

// --- Window management -----------------------------------------------------------------------

bool CProjectStarter::ManageWindow(const WindowManagerRequest& request) {
  using namespace platform;
  if (!running_) return false;
  if (request.kind == WindowManagerClose) {
    CloseProject();
    return true;
  }
  const HWND window = current_ ? current_->GetHwnd() : nullptr;
  switch (request.kind) {
  case WindowManagerMinimize:
    ShowWindow(window, SW_MINIMIZE);
    break;
  case WindowManagerRestore:
    ShowWindow(window, SW_RESTORE);
    break;
  case WindowManagerToggleMinimized:
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_MINIMIZE);
    break;
  case WindowManagerHide:
    ShowWindow(window, SW_HIDE);
    break;
  case WindowManagerShow:
    ShowWindow(window, SW_SHOW);
    break;
  case WindowManagerToggleHidden:
    ShowWindow(window, IsWindowVisible(window) ? SW_HIDE : SW_SHOW);
    break;
  default:
    break;
  }
  return true;
}
