/*
 * Runs one project at a time as its owner and timer host. StartProject sets the project up with
 * starting_ on, then running_ takes over; CloseProject undoes the setup in an order that keeps the
 * project usable until its values are saved. Page and window requests enter through OpenPage and
 * ManageWindow, which queue them in kept_ during the start and otherwise act at once. ShowPage
 * turns a request into an id, switches current_ to that window's player and updates both
 * histories. Timer ticks carry no object pointer, so they come in through the RunningStarter
 * pointer.
 */
#include "player/project_starter.h"

#include "objects/navigation_ids.h"
#include "objects/object_event_type.h"
#include "objects/saved_variables.h"
#include "player/menu_page.h"
#include "player/menu_player.h"
#include "player/menu_window_base.h"
#include "platform/base/fs_path.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"
#include "storage/string_utils.h"

#include <algorithm>
#include <limits>

namespace {

// The starter that runs a project; the timers reach it through here.
CProjectStarter*& RunningStarter() {
  static CProjectStarter* starter = nullptr;
  return starter;
}

// The procedure of the redraw timer and of the timer objects' timers. A timer that ticks while
// no project runs is killed: timers that outlive their project stop so.
void ProjectTimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  CProjectStarter* starter = RunningStarter();
  if (!starter) {
    platform::KillTimer(nullptr, id);
    return;
  }
  starter->OnTimerTick(id);
}

} // namespace

CProjectStarter::CProjectStarter() {
  ResetState();
  // The update list is given the address of a member, so the destructor has to unregister it
  // before this object goes.
  GetProjectUpdateUI()->Register(&listener_);
}

CProjectStarter::~CProjectStarter() {
  CloseProject();
  // Unregistered before the players are cleared, so that an idle call cannot walk the map while it
  // is being emptied.
  GetProjectUpdateUI()->Unregister(&listener_);
  players_.clear();
  if (RunningStarter() == this) RunningStarter() = nullptr;
}

// Resets only the project link and the plain per-run values. The histories and the object timers
// are cleared by CloseProject itself, which must finish with the project before calling this.
void CProjectStarter::ResetState() {
  DropProject();
  copy_ = 0;
  current_ = nullptr;
  running_ = 0;
  timer_ = 0;
}

// --- Running ---------------------------------------------------------------------------------

void CProjectStarter::StartProject(int mode, CProject* project, int copy, const GUID& startId) {
  // A null project is ignored, and so is a call made from inside a start, a run or a close, for
  // instance by an event handler.
  if (!project || running_ || starting_ || closing_) return;
  CProject* running = project;
  if (copy) {
    std::unique_ptr<CProject> clone = project->CloneProject();
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
    running = clone.get();
    HoldProject(std::move(clone));
  } else {
    HoldProject(project);
  }
  copy_ = copy ? 1 : 0;
  starting_ = true;
  kept_.clear();

  // Remembered so that CloseProject can give the project back to whoever owned it before the run.
  previousOwner_ = running->GetOwner();
  running->SetOwner(this);
  RunningStarter() = this;
  SetTimerHost(this);
  running->SetRunMode(RunModeRunning, 1);
  if (running->GetSettings().IsLocalizationEnabled()) running->InitLocalization();
  running->Refresh();
  std::filesystem::path values;
  GetVariablesFilePath(values);
  RestoreSavedVariables(*running, values);
  running->FireEvent(ObjectEventProjectStart, nullptr);

  if (CMenuWindowBase* start = running->FindWindow(startId)) {
    current_ = GetPlayer(start);
    // current_ is set before the window is activated, so code run by the activation already finds
    // the right current player.
    current_->SetMode(mode);
    start->Activate();
    current_->OpenPage(startId, false);
  }
  back_.push_back(startId);
  // Up to here a direct CloseProject call does nothing because running_ is still 0, while a close
  // sent through ManageWindow waits in kept_.
  running_ = 1;
  timer_ = platform::SetTimer(nullptr, 0, kRedrawInterval, &ProjectTimerProc);
  // Cleared before the kept requests run; otherwise requests raised by the pages they open would
  // be queued again instead of being carried out.
  starting_ = false;
  RunKeptRequests();
}

void CProjectStarter::RunKeptRequests() {
  // A request carried out may close the project; what is left then is dropped with it.
  std::vector<Request> kept = std::move(kept_);
  kept_.clear();
  for (const Request& request : kept) {
    if (!running_ || closing_) break;
    if (const auto* page = std::get_if<OpenPageRequest>(&request)) {
      ShowPage(*page);
    } else {
      ApplyWindowRequest(std::get<WindowManagerRequest>(request));
    }
  }
}

int CProjectStarter::CloseProject() {
  CProject* project = GetProject();
  // Covers both a second close and a close from inside the close event; each gets the same answer,
  // 1.
  if (!running_ || !project || closing_) return 1;
  closing_ = true;
  kept_.clear();
  platform::KillTimer(nullptr, timer_);
  timer_ = 0;
  if (current_ && current_->GetWindowObject()) current_->GetWindowObject()->Deactivate();
  // running_ is still 1 here, so the close event can use timers as before; those it starts are
  // killed further down.
  project->FireEvent(ObjectEventProjectClose, nullptr);
  running_ = 0;
  // Saved after the close event, so values it assigns are kept, and before ResetState, because the
  // file path is derived from the held project.
  SaveValues();
  project->SetRunMode(RunModeStopped, 1);
  DestroyPlayers();
  back_.clear();
  forward_.clear();
  // The timers the project's objects left running stop with it.
  for (UINT_PTR id : objectTimers_) platform::KillTimer(nullptr, id);
  objectTimers_.clear();
  // The host and the running starter are global, so they are removed only if they still point to
  // this starter.
  if (GetTimerHost() == this) SetTimerHost(nullptr);
  if (RunningStarter() == this) RunningStarter() = nullptr;
  // Must come before ResetState drops the project, since a copy does not outlive that.
  if (project->GetOwner() == this) project->SetOwner(previousOwner_);
  previousOwner_ = nullptr;
  ResetState();
  closing_ = false;
  platform::PostQuitMessage(0);
  return 1;
}

bool CProjectStarter::GetVariablesFilePath(std::filesystem::path& out) const {
  CProject* project = GetProject();
  out = project ? GetSavedVariablesPath(GetFileBaseName(project->GetBaseName()))
                : std::filesystem::path();
  return !out.empty();
}

void CProjectStarter::SaveValues() {
  std::filesystem::path values;
  if (GetVariablesFilePath(values)) SaveSavedVariables(*GetProject(), values);
}

CMenuPlayer* CProjectStarter::GetPlayer(CMenuWindowBase* window) {
  // Indexing creates an empty slot for a window seen for the first time. The icon modules are
  // handed over only then, so a later SetIconModules does not reach existing players.
  std::unique_ptr<CMenuPlayer>& slot = players_[window->GetGuid()];
  if (!slot) {
    slot = std::make_unique<CMenuPlayer>(0);
    slot->SetIconModules(iconModules_);
  }
  slot->AttachWindow(window);
  return slot.get();
}

// The player objects stay in the map, so pointers to them remain valid until the starter is
// destroyed, and a later run reuses them for windows with the same id.
void CProjectStarter::DestroyPlayers() {
  for (auto& [id, player] : players_) {
    player->DestroyTopWindow();
    player->Detach();
  }
}

void CProjectStarter::OnIdleUpdate() {
  if (!running_) return;
  for (auto& [id, player] : players_) player->Update(false);
}

// --- Timers ----------------------------------------------------------------------------------

void CProjectStarter::OnTimerTick(UINT_PTR id) {
  // While starting, ticks already reach the timers that the start event started (a message box
  // of the start event runs the event loop).
  if (!running_ && !starting_) {
    platform::KillTimer(nullptr, id);
    objectTimers_.erase(id);
    return;
  }
  if (id == timer_) {
    OnIdle();
    return;
  }
  if (CProject* project = GetProject()) OfferTimerTick(*project, id);
}

std::uintptr_t CProjectStarter::SetTimer(INT64 elapse) {
  if (!GetProject() || (!running_ && !starting_)) return 0;
  const INT64 limit = std::numeric_limits<std::int32_t>::max();
  // Clamping comes before the cast, so no value wraps: 0 or -5 becomes 1 ms, and 3000000000
  // becomes 2147483647.
  const UINT interval = static_cast<UINT>(std::clamp<INT64>(elapse, 1, limit));
  const UINT_PTR id = platform::SetTimer(nullptr, 0, interval, &ProjectTimerProc);
  // Recording the id is what lets KillTimer accept it and CloseProject stop it.
  if (id != 0) objectTimers_.insert(id);
  return id;
}

void CProjectStarter::KillTimer(std::uintptr_t id) {
  // Only the timers handed out here: never the redraw timer.
  if (objectTimers_.erase(id) != 0) platform::KillTimer(nullptr, id);
}

// --- Navigation ------------------------------------------------------------------------------

CMenuWindowBase* CProjectStarter::ResolveTargetWindow(const OpenPageRequest& request) {
  CProject* project = GetProject();
  CMenuWindowBase* fallback = current_ ? current_->GetWindowObject() : nullptr;
  // The two placeholder ids are resolved from the action's origin and fall back to the current
  // window. A concrete id has no fallback: an unknown object, or one that is not a window, gives
  // null.
  if (IsEqualGuid(request.targetWindowId, GUID_ACTION_WINDOW)) {
    CMenuWindowBase* window = request.origin ? request.origin->GetWindow(true) : nullptr;
    return window ? window : fallback;
  }
  if (IsEqualGuid(request.targetWindowId, GUID_ACTION_PAGE_WINDOW)) {
    CMenuPage* page = request.origin ? request.origin->GetPage(true) : nullptr;
    CMenuWindowBase* window = page ? project->FindWindow(page->GetGuid()) : nullptr;
    return window ? window : fallback;
  }
  CMenuObject* object = project->FindByGuid(request.targetWindowId);
  return object ? object->AsMenuWindowBase() : nullptr;
}

bool CProjectStarter::OpenPage(const OpenPageRequest& request) {
  if (starting_) {
    kept_.emplace_back(request);
    return true;
  }
  return ShowPage(request);
}

bool CProjectStarter::ShowPage(const OpenPageRequest& request) {
  CProject* project = GetProject();
  if (!running_ || closing_ || !project) return false;
  // The step works on copies of the histories, kept only when it shows its page.
  std::vector<GUID> back = back_;
  std::vector<GUID> forward = forward_;
  GUID id = platform::GUID_NULL;
  switch (request.navigationKind) {
  // The global qualifier is needed because the member function of the same name hides the
  // enumerator.
  case ::OpenPageById:
    id = request.pageId;
    break;
  case OpenPageHistoryBack:
    // The last entry is the page on show, so a step back needs two. From back [A, B, C] this
    // leaves back [A], forward [C] and id B; B is pushed again at the end, giving [A, B]. A
    // forward step then restores [A, B, C].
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
  // Still null when a history had nothing to step to or no target window was found; the stored
  // histories are untouched.
  if (IsEqualGuid(id, platform::GUID_NULL)) return false;
  CMenuWindowBase* window = project->FindWindow(id);
  if (!window) return false;

  CMenuPlayer* player = GetPlayer(window);
  bool newPlayer = false;
  // Staying within the same window skips the deactivation, the hiding and the activation.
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
  // Activation may run code that closes the project, which leaves running_ 0 and current_ null, so
  // the state is checked again before the page is opened.
  if (!running_ || closing_ || !current_ || !current_->OpenPage(id, newPlayer)) return false;
  back.push_back(id);
  back_ = std::move(back);
  forward_ = std::move(forward);
  return true;
}

bool CProjectStarter::OpenPageById(const GUID& pageId) {
  OpenPageRequest request;
  request.pageId = pageId;
  request.navigationKind = ::OpenPageById;
  // Filled in for completeness of the request; ShowPage reads only pageId for this kind.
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
  if (starting_) {
    kept_.emplace_back(request);
    return true;
  }
  return ApplyWindowRequest(request);
}

bool CProjectStarter::ApplyWindowRequest(const WindowManagerRequest& request) {
  using namespace platform;
  if (!running_ || closing_) return false;
  // Handled before the current window is looked up, because closing resets current_.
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
  // True means that the request was accepted, also for a kind the switch does not know.
  return true;
}
