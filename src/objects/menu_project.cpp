/*
 * Builds the project's object tree and property list, saves and loads them as one record, and runs
 * the project's events, fonts and language variable. Construction and Clear both create the
 * default storages and then bind them. Setting the run mode refreshes the built-in variables
 * before the mode goes down the tree; a language switch takes the same path with languageSwitch_
 * set. A value assigned to the language variable selects a language, and names the project writes
 * back itself are marked busy so that they do not start another switch.
 */
#include "objects/menu_project.h"

#include "model/fonts_install_helper.h"
#include "model/inner_variable_id.h"
#include "objects/builtin_variables.h"
#include "objects/menu_ivariable.h"
#include "objects/object_factory.h"
#include "objects/object_kind_registry.h"
#include "objects/sub_storages.h"
#include "platform/base/fs_path.h"
#include "platform/base/encoding.h"
#include "storage/file_utils.h"
#include "storage/string_utils.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Variable 202. The project corrects a name it rejects while that name is still being
// assigned, when the variable refuses a nested assignment: the correction is kept and made as
// soon as the assignment is over.
class CProjectLanguageVariable : public CMenuIVariable {
public:
  explicit CProjectLanguageVariable(CMenuLink* owner)
      : CMenuIVariable(owner, InnerVariableLanguageName, VariableWideText, -1, 255, nullptr,
                       BuiltinGroupLanguage) {}

  int SetValue(CConstValue& value) override {
    // While the count is above zero, AssignAsOwner only stores its text, because the base
    // assignment is still running.
    ++depth_;
    const int changed = CMenuIVariable::SetValue(value);
    --depth_;
    // A loop rather than a single test, because assigning the correction can leave a further one
    // behind.
    while (depth_ == 0 && pending_) {
      CConstValue correction;
      correction.SetString(std::move(*pending_));
      // Moving the text out does not empty the optional. It is reset before the assignment, so
      // that a correction stored during it is not lost.
      pending_.reset();
      VariableBusyScope busy(this);
      ++depth_;
      CMenuIVariable::SetValue(correction);
      --depth_;
    }
    // The caller gets the result of its own assignment, not that of a correction made afterwards.
    return changed;
  }

  // Sets the text as the owner: at once, or after the assignment under way.
  void AssignAsOwner(const std::u16string& text) {
    if (depth_ > 0) {
      // A later correction replaces an earlier one, so the last text wins.
      pending_ = text;
      return;
    }
    CConstValue value;
    value.SetString(text);
    // OnLanguageVariable ignores a busy variable, which keeps this assignment from being handled
    // as a language choice.
    VariableBusyScope busy(this);
    SetValue(value);
  }

private:
  // The number of base assignments under way; above zero, corrections have to wait.
  int depth_ = 0;
  std::optional<std::u16string> pending_;
};

// The window's object part at index of the window storage.
CMenuObject* WindowAt(CObjectStorageBase* windows, int index) {
  return windows ? windows->GetAt(index) : nullptr;
}

// Looks at the path itself and not at its target. A path whose status cannot be read counts as no
// link.
bool IsLink(const fs::path& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}

} // namespace

// --- Construction -------------------------------------------------------------------------------

CMenuProject::CMenuProject() {
  SetTypeId(ObjectTypeProject);
  CreateDefaultStorages();
  Bind();
}

CMenuProject::~CMenuProject() {
  defaultObjects_.Clear();
  // The tree goes while the project is whole: children and variables may still look at it.
  CObjectStorageBase::Clear(true);
  DeleteInnerVariables();
  // The list points to members of this object, so the entries are not its to free.
  GetPropertyList().Clear(false);
  bitmap_.Release();
}

int CMenuProject::CreateDefaultStorages() {
  NewGuid();
  // FireProjectEvent walks the sub-storages in the order they are held, so this order matters to
  // it as well.
  for (int code : {SubStorageWindows, SubStorageNamespaces, SubStorageVariables, SubStorageTimers,
                   SubStorageSounds}) {
    AddSubStorage(CreateSubStorage(code));
  }
  // Emptied first, so that a repeated call does not list the same members twice.
  GetPropertyList().Clear(false);
  AddPropertyToList(&GetHead());
  AddPropertyToList(&general_);
  AddPropertyToList(&advanced_);
  AddPropertyToList(&settings_);
  CreateInnerVariables();
  return 1;
}

void CMenuProject::Clear() {
  ResetLocalization();
  GetPropertyList().Clear(false);
  CObjectStorageBase::Clear(true);
  CreateDefaultStorages();
  Bind();
  // The constructor does not do this, so a newly constructed project has no default objects until
  // this or ResetObjectMap runs.
  ResetObjectMap();
}

void CMenuProject::ResetObjectMap() {
  defaultObjects_.Clear();
  std::unique_ptr<CMenuObject> rectangle = CreateMenuObject(ObjectTypeRectangle, RECT{});
  if (rectangle) {
    // The type is read before the call below because the order in which arguments are evaluated is
    // not fixed: the pointer could already have been moved away.
    const int type = rectangle->GetTypeId();
    defaultObjects_.Set(type, std::move(rectangle));
  }
}

void CMenuProject::CreateInnerVariables() {
  CreateProjectBuiltinVariables(*this);
  // Placed after the general creation, so that the variable able to postpone corrections holds
  // this id. AssignLanguageVariable looks for exactly this class.
  SetInnerVariable(InnerVariableLanguageName, std::make_unique<CProjectLanguageVariable>(this));
}

std::unique_ptr<CMenuObject> CMenuProject::Clone() {
  auto copy = std::make_unique<CMenuProject>();
  copy->CopyFrom(*this);
  // The constructor bound only the default storages; the copied content needs binding as well.
  copy->Bind();
  return copy;
}

// --- Record
// ---------------------------------------------------------------------------------------

int CMenuProject::Serialize(int flags, unfs::Settings& record, int save) {
  return SerializeProject(flags, record, save);
}

int CMenuProject::SerializeProject(int flags, unfs::Settings& record, int save) {
  if (save) {
    record.SelectKey(1).WriteInt32(kProjectFormatVersion);
    CMenuObjectList nodes;
    CollectByType(nodes, 0);
    record.SelectKey(2).WriteInt32(nodes.GetCount());
    CUpdateUIEventsList* updates = GetUpdateUI();
    if (updates) updates->Notify(UpdateUILoadProgress, nullptr, nodes.GetCount());
    unfs::Settings storage;
    // The tree goes into a record of its own first, so a failure returns before key 100 is
    // written.
    const int result = CMultiStorage<CMenuObject>::Serialize(flags, storage, 1);
    if (result <= 0) return result;
    record.SelectKey(100).WriteNested(storage);
    unfs::Settings fonts;
    WriteFontList(fonts, flags & kSerializeFontFiles);
    if (fonts.GetRecordSize() != 0) record.SelectKey(102).WriteNested(fonts);
    // Cleaning has to follow WriteFontList, which copies fonts and may change listed file names.
    // Done earlier, it would compare the folder with outdated names.
    if (flags & kSerializeFontFiles) CleanFontsFolder();
    if (updates) updates->Notify(UpdateUILoadFinished, nullptr, 0);
    return 1;
  }

  // The texts registered for localisation go with the tree they belong to.
  ResetLocalization();
  formatVersion_ = 0;
  std::int32_t version = 0;
  record.SelectKey(1).ReadInt32(version);
  // Set before the tree is read, so that GetFormatVersion already answers the record's version
  // while the children load.
  formatVersion_ = version;
  std::int32_t nodes = 0;
  record.SelectKey(2).ReadInt32(nodes);
  unfs::Settings storage;
  record.SelectKey(100).ReadNested(storage);
  const int result = CMultiStorage<CMenuObject>::Serialize(flags, storage, 0);
  if (result <= 0) return result;
  if (record.SelectKey(102).HasKey()) {
    unfs::Settings fonts;
    // The condition above has already selected key 102, so the key is not selected again.
    record.ReadNested(fonts);
    ReadFontList(fonts);
  }
  return 1;
}

// --- Fonts
// ----------------------------------------------------------------------------------------

std::u16string CMenuProject::GetFontsFolder() const {
  if (settings_.GetResourcesFolder().empty()) return {};
  return CombinePath(settings_.GetResourcesFolder(), u"Fonts");
}

void CMenuProject::ReadFontList(unfs::Settings& record) {
  fonts_.Clear();
  std::int32_t count = 0;
  record.SelectKey(0).ReadInt32(count);
  // Keys 2i + 1 and 2i + 2 are 16-bit.
  if (count > 0x7FFE) count = 0x7FFE;
  for (int i = 0; i < count; ++i) {
    std::u16string face;
    std::u16string file;
    record.SelectKey(static_cast<std::uint32_t>(2 * i + 1)).ReadWString(face);
    record.SelectKey(static_cast<std::uint32_t>(2 * i + 2)).ReadWString(file);
    fonts_.Set(face, file);
  }
}

void CMenuProject::WriteFontList(unfs::Settings& record, int copyFiles) {
  const std::u16string folder = GetFontsFolder();
  CFontsInstallHelper* installer = GetFontsInstallHelper();
  int i = 0;
  // New names are gathered here and stored after the loop, so that the list is not changed while
  // it is being walked.
  std::vector<std::pair<std::u16string, std::u16string>> renamed;
  for (const auto& [face, file] : fonts_) {
    std::u16string name = file;
    std::u16string source;
    // A negative depth means that the source lies outside the Fonts folder; a file already inside
    // is not copied onto itself. When any condition or the copy fails, the listed name is written
    // unchanged.
    if (copyFiles && installer && !folder.empty() && installer->FindFontFile(face, source, false) &&
        !source.empty() && GetPathDepthBelow(source, folder) < 0) {
      // The copy keeps the font file's own name; the list then names that file, so that the
      // Fonts folder and the list agree.
      if (CopyFileWithPolicy(source, folder, true, FOF_NO_UI) == 1) {
        name = GetFileNameOfPath(source);
        if (name != file) renamed.emplace_back(face, name);
      }
    }
    record.SelectKey(static_cast<std::uint32_t>(2 * i + 1)).WriteWString(face);
    record.SelectKey(static_cast<std::uint32_t>(2 * i + 2)).WriteWString(name);
    ++i;
  }
  for (const auto& [face, name] : renamed) fonts_.Set(face, name);
  // Font 0 takes keys 1 and 2 and font 1 keys 3 and 4, which leaves key 0 for the count. An empty
  // list writes nothing, and SerializeProject then omits key 102.
  if (i > 0) record.SelectKey(0).WriteInt32(i);
}

void CMenuProject::CleanFontsFolder() {
  const std::u16string folder = GetFontsFolder();
  if (folder.empty()) return;
  // The Fonts folder must be a real folder inside the resources folder, never a link to one
  // elsewhere.
  std::error_code ec;
  const fs::path fontsPath = platform::ResolveFsPath(folder);
  const fs::path resourcesPath = platform::ResolveFsPath(settings_.GetResourcesFolder());
  // Links are tested before the paths are made canonical, since that step resolves them and would
  // hide them.
  if (IsLink(fontsPath) || IsLink(resourcesPath) || !fs::is_directory(fontsPath, ec)) return;
  const fs::path fontsReal = fs::canonical(fontsPath, ec);
  if (ec) return;
  const fs::path resourcesReal = fs::canonical(resourcesPath, ec);
  // Depth 0 would be the resources folder itself, so at least 1 is required. Otherwise the
  // deletion below would run over all the project's resources.
  if (ec ||
      GetPathDepthBelow(platform::FromFsPath(fontsReal), platform::FromFsPath(resourcesReal)) < 1)
    return;

  std::vector<std::u16string> files;
  FindFilesByExtension(folder, u"*", u"*", true, false, files);
  // Each listed font takes at most one file with its name off the list; what remains is deleted.
  for (const auto& [face, file] : fonts_) {
    for (auto it = files.begin(); it != files.end(); ++it) {
      if (platform::EqualsNoCase(GetFileNameOfPath(*it), file)) {
        files.erase(it);
        break;
      }
    }
  }
  for (const std::u16string& path : files) {
    const fs::path target = platform::ResolveFsPath(path);
    // Only the parent is resolved, not the entry. A file reached through a linked subfolder is
    // thus found to lie elsewhere and is skipped, while a link directly in the folder can be
    // removed without touching its target.
    const fs::path parent = fs::canonical(target.parent_path(), ec);
    if (ec || GetPathDepthBelow(platform::FromFsPath(parent), platform::FromFsPath(fontsReal)) < 0)
      continue;
    // The status is that of the entry itself, so a link to a directory does not count as a
    // directory here.
    if (fs::is_directory(fs::symlink_status(target, ec))) continue;
    fs::remove(target, ec);
  }
}

void CMenuProject::InstallFonts() {
  CFontsInstallHelper* installer = GetFontsInstallHelper();
  const std::u16string folder = GetFontsFolder();
  if (!installer) return;
  for (const auto& [face, file] : fonts_) {
    std::u16string known;
    if (installer->GetFontFile(face, known, false)) continue;
    // A listed name containing a path could lead out of the Fonts folder when combined with it.
    if (folder.empty() || !platform::IsPlainName(file)) continue;
    installer->InstallFont(face, CombinePath(folder, file));
  }
}

// --- Windows
// --------------------------------------------------------------------------------------

CMenuObject* CMenuProject::GetStartWindowObject() {
  CObjectStorageBase* windows = GetWindowList();
  if (!windows || windows->IsEmpty()) return nullptr;
  int index = windows->FindIndexByGuid(general_.GetStartWindow());
  // An id that no window has falls back to the first window, which exists because the storage is
  // not empty.
  if (index < 0) index = 0;
  return WindowAt(windows, index);
}

CMenuWindowBase* CMenuProject::GetStartWindow() {
  CMenuObject* window = GetStartWindowObject();
  return window ? window->AsMenuWindowBase() : nullptr;
}

CMenuObject* CMenuProject::FindWindowObject(const GUID& id) {
  // The reserved id is resolved before the search, so a window carrying that very id is not looked
  // for.
  if (IsEqualGuid(id, GUID_START_TARGET)) return GetStartWindowObject();
  CObjectStorageBase* windows = GetWindowList();
  if (!windows) return nullptr;
  for (int i = 0; i < windows->GetCount(); ++i) {
    CMenuObject* window = windows->GetAt(i);
    if (window && window->HasGuid(id)) return window;
  }
  return nullptr;
}

CMenuWindowBase* CMenuProject::FindWindow(const GUID& id) {
  CMenuObject* window = FindWindowObject(id);
  return window ? window->AsMenuWindowBase() : nullptr;
}

bool CMenuProject::HasWindows() {
  CObjectStorageBase* windows = GetWindowList();
  return windows && !windows->IsEmpty();
}

// --- Events -------------------------------------------------------------------------------------

int CMenuProject::ListEventTypes(CVectorEx<int>& out, int actionType) {
  out.Clear();
  for (int type : {ProjectEventStart, ProjectEventClose, ProjectEventTimerTick}) {
    if (IsActionAllowed(type, actionType)) out.PushBack(type);
  }
  return out.GetCount();
}

int CMenuProject::ListActionTypes(CVectorEx<int>& out, int eventType) {
  out.Clear();
  switch (eventType) {
  case ProjectEventStart:
    for (int action : {1002, 1007, 1001, 1012, 1015}) out.PushBack(action);
    break;
  case ProjectEventClose:
    for (int action : {1002, 1007}) out.PushBack(action);
    break;
  // Covers the timer tick and also every event type not named above, so an unknown type still gets
  // a list.
  default:
    for (int action : {1000, 1007, 1001, 1012, 1015}) out.PushBack(action);
    break;
  }
  return out.GetCount();
}

void CMenuProject::FireProjectEvent(int type, void* parameter) {
  if (GetRunMode() != RunModeRunning) return;
  if (type == ProjectEventStart || type == ProjectEventClose) {
    // An event handler may destroy the project. The handle is tested after each fired event,
    // before any member is touched again.
    const std::weak_ptr<const void> alive = WatchLifetime();
    // The parameter is the project as an object: the address its timers and sounds compare
    // with their owner (the object part is a virtual base, not at the project's own address).
    CMenuObject* self = this;
    for (int s = 0; s < GetCount(); ++s) {
      CMenuObject* sub = GetAt(s);
      if (!sub || (sub->GetTypeId() != SubStorageTimers && sub->GetTypeId() != SubStorageSounds))
        continue;
      CObjectStorageBase* list = sub->GetStorage();
      // The count is read again on each pass, because a handler may add or remove objects.
      for (int i = 0; list && i < list->GetCount(); ++i) {
        if (CMenuObject* object = list->GetAt(i)) object->FireEvent(type, self);
        if (alive.expired()) return;
      }
    }
  }
  // Start and close arrive here after the timers and sounds; other types come straight here. It is
  // the last step, so nothing of the project is used after its own handlers have run.
  CMenuObject::FireEvent(type, parameter);
}

// --- Built-in variables and language ---------------------------------------------------------

void CMenuProject::SetSystemVariables(int mode, int propagate) {
  // A language switch passes the run mode down again; what the copy actions left in
  // LAST_SELECTED stays.
  std::optional<CConstValue> lastSelected;
  CMenuVariable* last = GetInnerVariable(InnerVariableLastSelected);
  if (languageSwitch_ && last) {
    lastSelected.emplace();
    last->GetValue(*lastSelected);
  }
  // The built-in values are set before the mode goes down the tree, so that children entering the
  // mode find them in place.
  SetProjectSystemVariables(*this, settings_.GetDiskRootFolder(), settings_.GetResourcesFolder());
  if (lastSelected) last->SetValue(*lastSelected);
  SyncInnerVariable(InnerVariableLanguageName);
  // The base is named explicitly: this class's own SetRunMode calls this function and would
  // recurse without end.
  CMultiStorage<CMenuObject>::SetRunMode(mode, propagate);
}

void CMenuProject::AssignLanguageVariable(const std::u16string& name) {
  CMenuVariable* variable = GetInnerVariable(InnerVariableLanguageName);
  if (auto* language = dynamic_cast<CProjectLanguageVariable*>(variable)) {
    language->AssignAsOwner(name);
  } else if (variable) {
    CConstValue value;
    value.SetString(name);
    VariableBusyScope busy(variable);
    variable->SetValue(value);
  }
}

void CMenuProject::UpdateLanguageVariable(int id) {
  if (id != InnerVariableLanguageName) return;
  AssignLanguageVariable(GetLanguageName());
}

void CMenuProject::OnLanguageVariable(int id) {
  if (id != InnerVariableLanguageName) return;
  CMenuVariable* variable = GetInnerVariable(InnerVariableLanguageName);
  // A busy variable is being set by the project itself. Handling that as a choice would lead back
  // into the language switch.
  if (!variable || IsVariableBusy(variable)) return;
  CConstValue value;
  variable->GetValue(value);
  // If the current language is "English" and "Xyz" is refused, "English" is assigned again. As the
  // refused assignment is still running, the text waits in the variable until it ends.
  if (!SetLanguageByName(value.GetText())) AssignLanguageVariable(GetLanguageName());
}

void CMenuProject::OnLanguageSwitched() {
  // Tells SetSystemVariables to keep LAST_SELECTED, and holds only while the mode is passed down.
  languageSwitch_ = true;
  SetRunMode(GetRunMode(), 1);
  languageSwitch_ = false;
  // Refreshing comes last, when the built-in values and the language name have already been set
  // again.
  Refresh();
}

void CMenuProject::CollectLocalizable(CLocalizeList& list) {
  settings_.CollectLocalizable(list);
  CMultiStorage<CMenuObject>::CollectLocalizable(list);
}
