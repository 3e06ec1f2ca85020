#pragma once
// The holder of the current project and of the update list through which the project's objects
// announce their changes (they reach it through the project's owner link). The program shell
// and the project starter derive from it.
//
// A manager may hold a project it owns (made by CreateProject or OpenProject, deleted when it is
// closed) or one it only runs for its owner (kept by the caller).

#include "model/update_ui_events.h"
#include "objects/project.h"
#include "platform/ui/message_loop.h"

#include <memory>
#include <string>
#include <string_view>

class CProjectManagerBase : public IProjectOwner, public platform::IdleHandler {
public:
  // The kinds GetKind answers.
  static constexpr int kKindShell = 0;
  static constexpr int kKindStarter = 2;

  CProjectManagerBase();
  ~CProjectManagerBase() override;
  CProjectManagerBase(const CProjectManagerBase&) = delete;
  CProjectManagerBase& operator=(const CProjectManagerBase&) = delete;

  // The idle call of the own update list; always 1.
  BOOL OnIdle() override;
  virtual int GetKind() const = 0;

  // Closes the current project (0 when that answers 0), then holds a new empty project owned by
  // this manager; 1.
  int CreateProject();
  // Closes the current project (0 when that answers 0), then opens the project container at
  // path into a new project owned by this manager: 1 on success; otherwise the project is kept
  // empty, the path cleared, and the answer is 0.
  virtual int OpenProject(std::u16string_view path);
  // Lets the project go (deleted when this manager owns it), clears the path; 1.
  virtual int CloseProject();
  // CloseProject; whether it answered non-zero.
  bool CloseProjectChecked();

  CProject* GetProject() const { return project_; }
  bool OwnsProject() const { return owned_ != nullptr; }
  const std::u16string& GetProjectPath() const { return path_; }
  CUpdateUIEventsList* GetProjectUpdateUI() override { return &updates_; }

protected:
  // Holds the project for the caller, who keeps it (the project held already stays as it is).
  void HoldProject(CProject* project);
  // Holds the project and owns it.
  void HoldProject(std::unique_ptr<CProject> project);
  // The project let go (deleted when owned); none held afterwards.
  void DropProject();
  void ClearProjectPath() { path_.clear(); }

private:
  CUpdateUIEventsList updates_;
  std::u16string path_;
  // The project held, and the same project when this manager owns it.
  CProject* project_ = nullptr;
  std::unique_ptr<CProject> owned_;
};
