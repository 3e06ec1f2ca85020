#pragma once
// The project that a project manager holds: a CMenuProject that knows the manager owning or
// running it (objects reach the manager's update list through it) and can be opened from a
// project container on disk.
//
// Container entries read by Open (names matched exactly):
//   "qvproject5.dat"         the project record (see menu_project.h)
//   "storage_resources.dat"  optional: the project's resource files, 0 the count, then per file i
//                            1 + 10i its name relative to the project folder (it may hold
//                            subfolders), 2 + 10i its bytes; 3 + 10i to 10 + 10i unused

#include "model/update_ui_events.h"
#include "objects/action_messages.h"
#include "objects/menu_project.h"

#include <memory>
#include <string>
#include <string_view>

inline constexpr char16_t kProjectEntryName[] = u"qvproject5.dat";
inline constexpr char16_t kProjectResourcesEntryName[] = u"storage_resources.dat";

// What a project asks of the manager that owns or runs it.
class IProjectOwner {
public:
  virtual ~IProjectOwner() = default;
  // The manager's update list, or null.
  virtual CUpdateUIEventsList* GetProjectUpdateUI() = 0;
  // Carry out a navigation or window request of an action at once (the action's object has no
  // player window to post to); false when the owner runs no project.
  virtual bool OpenPage(const OpenPageRequest& request) { return false; }
  virtual bool ManageWindow(const WindowManagerRequest& request) { return false; }
};

class CProject : public CMenuProject {
public:
  explicit CProject(IProjectOwner* owner = nullptr);
  ~CProject() override;

  // --- Own interface --------------------------------------------------------------------------
  // The project made empty again (the owner's reset hook, then Clear); 1.
  virtual int Reset();
  // Opens the project container at path: its project record is loaded with the low 24 bits of
  // flags as serialisation flags (none: only the project folder is set), with
  // kOpenExtractResources its resource files are written below the project folder, then the
  // fonts are installed. 0 when the container or its project record cannot be read (the project
  // unchanged), a load result of 0 or less as it is (nothing extracted or installed then), and 0
  // when a resource file could not be written (a name that leaves the project folder counts as
  // such a failure).
  virtual int Open(std::u16string_view path, int flags);
  // Nothing; 1.
  virtual int OnOwnerNotify(int code, int value) { return 1; }
  // The hook of Reset; 1.
  virtual int OnReset() { return 1; }

  // A new project without owner: this one saved with everything and the font files
  // (0x1ffffff), the copy given this one's folders and base name, loaded (0xffffff) and bound.
  std::unique_ptr<CProject> CloneProject();
  // Writes the project record (flags as for Serialize) into the entry "qvproject5.dat" of the
  // container at path, made when missing. 1, or 0 when the container cannot be opened or
  // written, or the project's own result when it is 0 or less.
  int Save(std::u16string_view path, int flags);

  IProjectOwner* GetOwner() const { return owner_; }
  void SetOwner(IProjectOwner* owner) { owner_ = owner; }
  // The name the running program goes by (its executable's base name); the folder of the saved
  // variable values is named after it. Empty until the program sets it; a clone keeps it.
  const std::u16string& GetBaseName() const { return baseName_; }
  void SetBaseName(std::u16string name) { baseName_ = std::move(name); }

  // --- The object interface -------------------------------------------------------------------
  CProject* AsProject() override { return this; }
  std::unique_ptr<CMenuObject> Clone() override { return CloneProject(); }
  CUpdateUIEventsList* GetManagerUpdateUI() override {
    return owner_ ? owner_->GetProjectUpdateUI() : nullptr;
  }

private:
  // Writes the files of a resources record below the project folder; false when any of them
  // could not be written.
  bool ExtractResources(unfs::Settings& resources);

  std::string text_;
  std::u16string baseName_;
  IProjectOwner* owner_;
};
