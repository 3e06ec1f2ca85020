/*
 * Keeps variable values between runs by passing a settings record between the project's tree and a
 * container file. StoreValue does the work on the tree's side, filling the record when called with
 * 1 and taking values from it when called with 0. Reading falls back to an empty record, whereas
 * saving reports failure and replaces the old file only as its last step.
 */
#include "objects/saved_variables.h"

#include "objects/menu_object.h"
#include "platform/base/fs_path.h"
#include "platform/base/shell.h"
#include "platform/base/system_values.h"
#include "platform/base/temp_file.h"
#include "storage/settings.h"
#include "storage/storage.h"
#include "storage/storage_file.h"

#include <system_error>

namespace fs = std::filesystem;

fs::path GetSavedVariablesPath(std::u16string_view baseName) {
  if (baseName.empty() || baseName == u"." || baseName == u".." ||
      baseName.find_first_of(u"/\\") != std::u16string_view::npos) {
    return fs::path();
  }
  const fs::path state = platform::UserStateFolder();
  if (state.empty()) return fs::path();
  std::u16string folder(baseName);
  folder += u".vdata";
  return state / platform::ToFsPath(folder) / platform::ToFsPath(kSavedVariablesFileName);
}

std::optional<unfs::Settings> ReadSavedVariablesRecord(const fs::path& file) {
  unfsws::StorageFile storage;
  if (storage.Open(platform::FromFsPath(file), storage_constants::kModeRead) != 1) return {};
  unfs::Settings record;
  const int read = storage.ReadSettings(kSavedVariablesEntryName, record);
  storage.Close();
  if (read != 1) return {};
  return record;
}

int RestoreSavedVariables(CMenuObject& project, const fs::path& file) {
  std::optional<unfs::Settings> record;
  std::error_code error;
  // The error code argument keeps a missing or inaccessible path from throwing; it simply counts
  // as no file.
  if (!file.empty() && fs::is_regular_file(file, error)) record = ReadSavedVariablesRecord(file);
  if (!record || record->GetRecordSize() == 0) {
    record = unfs::Settings();
    // A fresh record has not come from a container, so it is put in mode 0 by hand before the tree
    // reads from it.
    record->SetMode(0);
  }
  return project.StoreValue(0, *record);
}

int SaveSavedVariables(CMenuObject& project, const fs::path& file) {
  if (file.empty()) return 0;
  unfs::Settings record;
  project.StoreValue(1, record);
  const fs::path folder = file.parent_path();
  std::error_code error;
  if (record.GetRecordSize() == 0) {
    if (fs::is_regular_file(file, error)) fs::remove(file, error);
    // The folder goes only when nothing else lies in it. Failures to remove are ignored, and the
    // answer is still 1.
    if (fs::is_directory(folder, error) && fs::is_empty(folder, error)) fs::remove(folder, error);
    return 1;
  }
  if (!platform::CreateDirectories(folder)) return 0;
  platform::TempFile temporary;
  if (!temporary.Create(folder, "variable.dat.", ".tmp")) return 0;
  {
    unfsws::StorageFile storage;
    if (storage.Open(platform::FromFsPath(temporary.Path()), storage_constants::kModeCreate) != 1) {
      return 0;
    }
    const bool written = storage.WriteSettings(kSavedVariablesEntryName, record) == 1;
    // Close gets a statement of its own so that it runs after a failed write as well; both must
    // succeed before the temporary file may replace the old one.
    const bool closed = storage.Close() == 1;
    if (!written || !closed) return 0;
  }
  return temporary.CommitTo(file, true) ? 1 : 0;
}
