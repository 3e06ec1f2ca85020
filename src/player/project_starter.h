#pragma once
// The runner of one project: it keeps one player per menu window and knows which one is
// current, carries out the page and window requests of actions (open a page by id, the next,
// previous, first or last page of a window, back and forward through the page history; close
// the project, minimise, restore, hide or show the current window), and drives the players'
// redraw with a 50 ms timer and the idle call. It is the owner of the project it runs, so the
// project's update notifications and the requests of its actions reach it.
//
// Histories: the back history ends with the id of the page shown last, the forward history with
// the id of the page left last by a back step. An id in a history is the id that opened the
// page (a page id, an object id, or the start target). A step changes the histories only when
// it shows its page.

#include "model/update_ui_events.h"
#include "objects/project.h"
#include "platform/base/module_resources.h"
#include "platform/ui/messages.h"

#include <map>
#include <memory>
#include <vector>

class CMenuPlayer;
class CMenuWindowBase;

class CProjectStarter : public IProjectOwner, public IUpdateUIEvents {
public:
  CProjectStarter();
  ~CProjectStarter() override;
  CProjectStarter(const CProjectStarter&) = delete;
  CProjectStarter& operator=(const CProjectStarter&) = delete;

  // Runs the project (kept by the caller): run mode 2, the start event, the start window's
  // player with its page (startId: a page, an object or GUID_START_TARGET), the start id in the
  // back history, the redraw timer.
  void StartProject(int mode, CProject* project, const GUID& startId);
  // Stops the project: the close event, stopped run mode, the players' windows destroyed and
  // the players detached, the histories cleared, and the message loop asked to end. Nothing
  // while not running.
  void CloseProject();
  bool IsRunning() const { return running_ != 0; }
  CProject* GetProject() const { return project_; }

  // The player of the window (made when the window has none), bound to the window with its
  // window made. Never null.
  CMenuPlayer* GetPlayer(CMenuWindowBase* window);
  CMenuPlayer* GetCurrentPlayer() const { return current_; }
  void DestroyPlayers();

  // --- Requests of actions -------------------------------------------------------------------
  // Shows the page the request names; whether it was shown (and recorded in the history).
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

  // --- The project's owner, the update list --------------------------------------------------
  CUpdateUIEventsList* GetProjectUpdateUI() override { return &updates_; }
  void OnUpdateUI(int type, CMenuObject* object, int argument) override {}
  // While running, every player renders what is dirty.
  void OnIdle() override;
  UINT_PTR GetTimerId() const { return timer_; }

private:
  // The window a navigation by position acts on.
  CMenuWindowBase* ResolveTargetWindow(const OpenPageRequest& request);

  CUpdateUIEventsList updates_;
  CProject* project_ = nullptr;
  int running_ = 0;
  UINT_PTR timer_ = 0;
  std::map<GUID, std::unique_ptr<CMenuPlayer>> players_;
  CMenuPlayer* current_ = nullptr;
  std::vector<GUID> back_;
  std::vector<GUID> forward_;
  std::vector<const platform::ModuleResources*> iconModules_;
};
