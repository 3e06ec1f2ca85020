/*
 * Moves a project between memory and disk through a settings record that Serialize fills when its
 * last argument is 1 and reads when it is 0. Open takes that record from a container entry and
 * Save writes it to one, while CloneProject hands it straight to a second object. Both loading
 * paths set the project folder before they call Serialize, and ExtractResources writes below that
 * same folder.
 */
#include "objects/project.h"

#include "platform/base/folder_writer.h"
#include "platform/base/fs_path.h"
#include "platform/base/native_file.h"
#include "storage/memory_read_stream.h"
#include "storage/resource_package.h"
#include "storage/storage_file.h"
#include "storage/string_utils.h"

#include <vector>

CProject::CProject(IProjectOwner* owner) : owner_(owner) {}

CProject::~CProject() = default;

int CProject::Reset() {
  OnReset();
  Clear();
  return 1;
}

int CProject::Open(std::u16string_view path, int flags) {
  unfsws::StorageFile container;
  if (container.Open(path, unfsws::kModeRead) != 1) return 0;
  unfs::Settings record;
  if (container.ReadSettings(kProjectEntryName, record) != 1) {
    container.Close();
    return 0;
  }
  GetSettings().SetProjectFolderOnly(GetFolderOfPath(path));
  // Starting at 1 lets a call without serialisation flags succeed with only the folder set.
  int result = 1;
  if (flags & kSerializeAll) result = Serialize(flags & kSerializeAll, record, 0);
  if (result <= 0) {
    container.Close();
    return result;
  }
  if (flags & kOpenExtractResources) {
    unfs::Settings resources;
    // A container without the resources entry is no failure; only an entry that was read and could
    // not be fully written ends the call here.
    if (container.ReadSettings(kProjectResourcesEntryName, resources) == 1 &&
        !ExtractResources(resources)) {
      container.Close();
      return 0;
    }
  }
  InstallFonts();
  container.Close();
  return result;
}

bool CProject::ExtractResources(unfs::Settings& resources) {
  std::int32_t count = 0;
  resources.SelectKey(0).ReadInt32(count);
  if (count <= 0) return true;
  // Keys 1 + 10i and 2 + 10i are 16-bit.
  if (count > 6553) count = 6553;
  platform::FolderWriter folder;
  if (!folder.Open(platform::ResolveFsPath(GetSettings().GetProjectFolder()))) return false;
  bool all = true;
  std::vector<std::u16string> components;
  // The last index is at most 6552, so the highest keys read are 65521 and 65522, which still fit
  // in 16 bits.
  for (int i = 0; i < count; ++i) {
    std::u16string name;
    resources.SelectKey(static_cast<std::uint32_t>(1 + 10 * i)).ReadWString(name);
    MemoryReadStream bytes;
    resources.SelectKey(static_cast<std::uint32_t>(2 + 10 * i)).ReadBytes(bytes);
    platform::NativeFile out;
    // A refused name or a file that cannot be made costs only that file: the rest are still
    // written, and the result tells of the failure.
    if (!SplitStoredName(name, components) || !folder.CreateFile(components, out)) {
      all = false;
      continue;
    }
    const bool written = out.Write(bytes.Data(), bytes.Size()) == bytes.Size();
    // Close stands first in the condition so that the file is closed after a short write too.
    if (!out.Close() || !written) all = false;
  }
  return all;
}

int CProject::Save(std::u16string_view path, int flags) {
  unfs::Settings record;
  // The record is filled before the container is opened, so a project that fails to serialise
  // leaves the file on disk as it was.
  const int result = Serialize(flags, record, 1);
  if (result <= 0) return result;
  unfsws::StorageFile container;
  if (container.Open(path, unfsws::kModeOpenOrCreate) != 1) return 0;
  const int written = container.WriteSettings(kProjectEntryName, record);
  const int closed = container.Close();
  return written == 1 && closed == 1 ? 1 : 0;
}

std::unique_ptr<CProject> CProject::CloneProject() {
  auto copy = std::make_unique<CProject>(nullptr);
  unfs::Settings record;
  Serialize(kSerializeAll | kSerializeFontFiles, record, 1);
  copy->GetSettings().SetProjectFolderOnly(GetSettings().GetProjectFolder());
  copy->SetBaseName(baseName_);
  // The record was just filled by saving; mode 0 goes with the loading call that follows.
  record.SetMode(0);
  copy->Serialize(kSerializeAll, record, 0);
  // The folders are the program's, not the record's: the copy works in the same ones.
  CProjectSettings& settings = copy->GetSettings();
  settings.SetResourcesFolder(GetSettings().GetResourcesFolder());
  settings.SetDiskRootFolder(GetSettings().GetDiskRootFolder());
  settings.SetDataFolder(GetSettings().GetDataFolder());
  copy->Bind();
  return copy;
}
