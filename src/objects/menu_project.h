#pragma once
// The root of a loaded menu project. It is itself a node of the object tree (type 21) and a
// multi-storage whose typed sub-storages hold the project's windows (102), variable namespaces
// (106), project variables (101), timers (109) and sounds (110). It carries the records of the
// project as a whole (header, general record, advanced settings, settings), the list of fonts
// the project brings along, the localisation state and the 14 built-in project variables.
//
// Project record (numeric keys):
//   1    format version, written as 20480
//   2    the number of nodes of the tree (the project, its sub-storages and everything below)
//   100  nested: the multi-storage record (the project's own object record and its children)
//   102  nested, only with fonts: 2i+1 face name of font i, 2i+2 its file name, 0 the count
//
// Fonts lie in the resources folder's "Fonts" folder. File names from the font list become
// paths only inside that folder: names that are paths (absolute or with "..") are not used.

#include "graphics/lx_dib.h"
#include "model/localize_helper.h"
#include "model/project_settings.h"
#include "model/prt_project.h"
#include "objects/multi_storage.h"
#include "storage/map_ex.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

class CMenuWindowBase;

// The format version the project record is written with.
inline constexpr int kProjectFormatVersion = 0x5000;
// Serialisation flag of the project: when saving, copy the font files into the Fonts folder
// and remove every file there that the font list does not name.
inline constexpr int kSerializeFontFiles = 0x1000000;
// Flag of CProject::Open: also extract the project's resource files.
inline constexpr int kOpenExtractResources = 0x4000000;
// The id that names the start window (and a window's default page).
inline constexpr GUID GUID_START_TARGET{0x00000001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// The event types the project fires.
enum ProjectEventType : int {
  ProjectEventTimerTick = 13,
  ProjectEventStart = 17,
  ProjectEventClose = 18,
};

class CMenuProject : public CMultiStorage<CMenuObject>,
                     public CLocalizeHelper,
                     public ILocalizeProject {
public:
  CMenuProject();
  ~CMenuProject() override;

  // --- Own operations ---------------------------------------------------------------------
  // A fresh id, the five sub-storages, the property list (header, general record, advanced
  // settings, settings) and the built-in variables.
  int CreateDefaultStorages();
  // Makes the project empty again, with one rectangle in the default-object map.
  void Clear();
  void ResetObjectMap();
  // Replaces the font list by the record's entries.
  void ReadFontList(unfs::Settings& record);
  // Writes the font list; with copyFiles the files of known faces that lie outside the Fonts
  // folder are copied into it under their listed names first.
  void WriteFontList(unfs::Settings& record, int copyFiles);
  // Deletes every file in the Fonts folder (and below) whose name is no listed file name,
  // compared without regard to case. Nothing is deleted outside the resources folder.
  void CleanFontsFolder();
  // Offers every listed face the installer does not know for this process only.
  void InstallFonts();
  // The Fonts folder of the resources folder; empty while the resources folder is.
  std::u16string GetFontsFolder() const;

  // The window at the start-window id's position in the window storage (the first window when
  // no window has the id); null without windows. The ...Object forms answer the window's object
  // part.
  CMenuWindowBase* GetStartWindow();
  CMenuObject* GetStartWindowObject();
  // The start window for GUID_START_TARGET; else the first window that has the id itself or
  // holds a node with it; null when none.
  CMenuWindowBase* FindWindow(const GUID& id);
  CMenuObject* FindWindowObject(const GUID& id);
  CObjectStorageBase* GetWindowList() { return GetSubStorageList(SubStorageWindows); }
  bool HasWindows();

  // Keeps variable 202 showing the current language (SyncInnerVariable).
  void UpdateLanguageVariable(int id);
  // A value assigned to variable 202 switches the language (ApplyInnerVariable).
  void OnLanguageVariable(int id);
  // Nothing unless running; for start and close the timers and sounds first, then the
  // project's own event records.
  void FireProjectEvent(int type, void* parameter);
  // The built-in values, then the run mode down the tree (SetRunMode).
  void SetSystemVariables(int mode, int propagate);

  CProjectSettings& GetSettings() { return settings_; }
  CPrtProjectGeneral& GetGeneral() { return general_; }
  CPrtAdvancedSettings& GetAdvancedSettings() { return advanced_; }
  // Face name -> font file name, ordered by face name.
  CMapEx<std::u16string, std::u16string>& GetFontList() { return fonts_; }
  const CMapPtrEx<int, CMenuObject>& GetDefaultObjects() const { return defaultObjects_; }
  int GetFormatVersion() const { return formatVersion_; }

  // --- The object interface -----------------------------------------------------------------
  CMenuObject* GetParentObject(bool onlyOwners, bool includeSelf) override { return nullptr; }
  CMenuObject* AsProjectObject() override { return this; }
  void SetRunMode(int mode, int propagate) override { SetSystemVariables(mode, propagate); }
  int ListEventTypes(CVectorEx<int>& out, int actionType) override;
  int ListActionTypes(CVectorEx<int>& out, int eventType) override;
  void CreateInnerVariables() override;
  void SyncInnerVariable(int id) override { UpdateLanguageVariable(id); }
  void ApplyInnerVariable(int id) override { OnLanguageVariable(id); }
  // A new project with this one's data, bound.
  std::unique_ptr<CMenuObject> Clone() override;
  // The settings' texts first, then the project's own and every child's.
  void CollectLocalizable(CLocalizeList& list) override;
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void FireEvent(int type, void* parameter) override { FireProjectEvent(type, parameter); }

  // --- Localisation -------------------------------------------------------------------------
  ILocalizeProject* GetLocalizeProject() override { return this; }
  CProjectSettings& GetLocalizeSettings() override { return settings_; }
  void CollectProjectTexts(CLocalizeList& list) override { CollectLocalizable(list); }
  // The run mode passed down again (LAST_SELECTED kept), then every variable refreshed.
  void OnLanguageSwitched() override;

private:
  // The project's saving and loading as described at the top of this file.
  int SerializeProject(int flags, unfs::Settings& record, int save);
  // Sets variable 202 as the project, so that the change is not taken for a user's.
  void AssignLanguageVariable(const std::u16string& name);

  int reserved_ = 0;
  CLxDib bitmap_;
  CProjectSettings settings_;
  CPrtProjectGeneral general_;
  CPrtAdvancedSettings advanced_;
  CMapEx<std::u16string, std::u16string> fonts_;
  CMapPtrEx<int, CMenuObject> defaultObjects_{true};
  int formatVersion_ = 0;
  bool languageSwitch_ = false;
};
