#include "player/project_manager_base.h"

namespace {
// Serialisation flags of a project opened by the manager: everything.
constexpr int kOpenAll = 0xffffff;
} // namespace

CProjectManagerBase::CProjectManagerBase() {
  updates_.Init();
}

CProjectManagerBase::~CProjectManagerBase() {
  DropProject();
}

BOOL CProjectManagerBase::OnIdle() {
  updates_.NotifyIdle();
  return 1;
}

int CProjectManagerBase::CreateProject() {
  if (CloseProject() == 0) return 0;
  auto project = std::make_unique<CProject>(this);
  project->Reset();
  HoldProject(std::move(project));
  path_.clear();
  return 1;
}

int CProjectManagerBase::OpenProject(std::u16string_view path) {
  if (CloseProject() == 0) return 0;
  auto project = std::make_unique<CProject>(this);
  CProject* raw = project.get();
  HoldProject(std::move(project));
  if (raw->Open(path, kOpenAll) > 0) {
    path_ = path;
    return 1;
  }
  path_.clear();
  raw->Reset();
  return 0;
}

int CProjectManagerBase::CloseProject() {
  DropProject();
  path_.clear();
  return 1;
}

bool CProjectManagerBase::CloseProjectChecked() {
  return CloseProject() != 0;
}

void CProjectManagerBase::HoldProject(CProject* project) {
  if (project == project_) return; // held already, owned or not
  DropProject();
  project_ = project;
}

void CProjectManagerBase::HoldProject(std::unique_ptr<CProject> project) {
  DropProject();
  project_ = project.get();
  owned_ = std::move(project);
}

void CProjectManagerBase::DropProject() {
  project_ = nullptr;
  // The project may still reach this manager while it goes; it finds none held then.
  std::unique_ptr<CProject> owned = std::move(owned_);
  owned.reset();
}
