#pragma once
// The runner of one project: it puts the project into run mode, fires its start and close
// events, restores and saves the persistent variable values, keeps one player per menu window
// and knows which one is current, carries out the page and window requests of actions (open a
// page by id, the next, previous, first or last page of a window, back and forward through the
// page history; close the project, minimise, restore, hide or show the current window), serves
// the timers of the project's timer objects, and drives the players' redraw with a 50 ms timer
// and the idle call. While it runs a project it is the project's owner, so the project's update
// notifications and the requests of its actions reach it.
//
// The project runs as given (kept by the caller) or, in copy mode, as a copy that the starter
// makes and deletes when it closes.
//
// Start, in this order: the owner link and the timer host, run mode 2, localisation when the
// project has it, the variables refreshed, the saved values restored, the start event, the
// start window's player with its page, the start id in the back history, the redraw timer.
// The saved values come back before the start event, so that what the start event assigns is
// what the project starts with. Requests of actions that come while starting (from the start
// event or the start page's events) are kept in their order and carried out once the start
// window shows its page.
//
// Close: the close event runs while the starter is already closing, so that a close request
// from inside it (a window-manager close, CloseProject) does nothing; page and window requests
// are refused from then on. Then the values are saved, run mode 0, the players' windows go, the
// histories are cleared, the timer host is removed and the message loop is asked to end, once
// per run.
//
// Histories: the back history ends with the id of the page shown last, the forward history with
// the id of the page left last by a back step. An id in a history is the id that opened the
// page (a page id, an object id, or the start target). A step changes the histories only when
// it shows its page.

#include "objects/project.h"
#include "objects/timer_host.h"
#include "platform/base/module_resources.h"
#include "platform/ui/messages.h"
#include "player/project_manager_base.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <variant>
#include <vector>

class CMenuPlayer;
class CMenuWindowBase;

class CProjectStarter : public CProjectManagerBase, public ITimerHost {
public:
  // The interval of the redraw timer, in milliseconds.
  static constexpr UINT kRedrawInterval = 50;

  CProjectStarter();
  ~CProjectStarter() override;

  int GetKind() const override { return kKindStarter; }

  // Runs the project (see above): mode is the start player's mode, copy runs a copy of the
  // project, startId names a page, an object or GUID_START_TARGET. Nothing while a project
  // runs.
  void StartProject(int mode, CProject* project, int copy, const GUID& startId);
  // Stops the project (see above); 1. Nothing while not running or already closing.
  int CloseProject() override;
  bool IsRunning() const { return running_ != 0; }
  bool IsClosing() const { return closing_; }
  bool IsCopy() const { return copy_ != 0; }

  // The player of the window (made when the window has none), bound to the window with its
  // window made. Never null.
  CMenuPlayer* GetPlayer(CMenuWindowBase* window);
  CMenuPlayer* GetCurrentPlayer() const { return current_; }
  void DestroyPlayers();

  // The file of the saved variable values of the running project (named after its base name);
  // false when there is none.
  bool GetVariablesFilePath(std::filesystem::path& out) const;

  // --- Requests of actions -------------------------------------------------------------------
  // Shows the page the request names; whether it was shown (and recorded in the history).
  // While starting the request is kept for later and the answer is true.
  bool OpenPage(const OpenPageRequest& request) override;
  bool ManageWindow(const WindowManagerRequest& request) override;
  // Opens a page (or the page holding an object) by its id.
  bool OpenPageById(const GUID& pageId);
  // The last id of a history, removed; the null id when it is empty.
  GUID PopBackHistory();
  GUID PopForwardHistory();
  const std::vector<GUID>& GetBackHistory() const { return back_; }
  const std::vector<GUID>& GetForwardHistory() const { return forward_; }

  // The modules the players' window icon comes from.
  void SetIconModules(std::vector<const platform::ModuleResources*> modules) {
    iconModules_ = std::move(modules);
  }

  // --- Updates and timers --------------------------------------------------------------------
  // Notifications of the update list: no effect.
  void OnUpdateUI(int type, CMenuObject* object, int argument) {}
  // While running, every player renders what is dirty (the update list's idle call).
  void OnIdleUpdate();
  UINT_PTR GetTimerId() const { return timer_; }
  // A tick of a timer: the redraw timer idles, another one is offered to the project's timer
  // objects. While neither starting nor running the timer is killed.
  void OnTimerTick(UINT_PTR id);

  // The timers of the project's timer objects (ITimerHost), while running.
  std::uintptr_t SetTimer(INT64 elapse) override;
  void KillTimer(std::uintptr_t id) override;

private:
  // The starter's part in the update list.
  class UpdateListener : public IUpdateUIEvents {
  public:
    explicit UpdateListener(CProjectStarter& starter) : starter_(starter) {}
    void OnUpdateUI(int type, CMenuObject* object, int argument) override {
      starter_.OnUpdateUI(type, object, argument);
    }
    void OnIdle() override { starter_.OnIdleUpdate(); }

  private:
    CProjectStarter& starter_;
  };
  using Request = std::variant<OpenPageRequest, WindowManagerRequest>;

  // The window a navigation by position acts on.
  CMenuWindowBase* ResolveTargetWindow(const OpenPageRequest& request);
  bool ShowPage(const OpenPageRequest& request);
  bool ApplyWindowRequest(const WindowManagerRequest& request);
  // Carries out the requests kept while starting, in their order.
  void RunKeptRequests();
  void SaveValues();
  // Project null, copy flag 0, current player null, not running, no timer.
  void ResetState();

  UpdateListener listener_{*this};
  UINT_PTR timer_ = 0;
  int copy_ = 0;
  int running_ = 0;
  bool starting_ = false;
  bool closing_ = false;
  std::map<GUID, std::unique_ptr<CMenuPlayer>> players_;
  CMenuPlayer* current_ = nullptr;
  std::vector<GUID> back_;
  std::vector<GUID> forward_;
  std::vector<Request> kept_;
  std::set<UINT_PTR> objectTimers_;
  IProjectOwner* previousOwner_ = nullptr;
  std::vector<const platform::ModuleResources*> iconModules_;
};
