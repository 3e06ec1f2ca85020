#include "demo/menu_package.h"

#include "model/project_settings.h"
#include "objects/menu_project.h"
#include "platform/base/fs_path.h"
#include "platform/base/native_file.h"
#include "platform/base/temp_file.h"
#include "storage/resource_package.h"
#include "storage/settings.h"
#include "storage/string_utils.h"

#include <string>
#include <system_error>

namespace {

// Flags with which the settings and the project record are saved into the package.
constexpr int kPackageFlags = 0xffffff;
constexpr unsigned kExecutablePermissions = 0755;

std::u16string Wide(const std::filesystem::path& path) {
  return platform::FromFsPath(path);
}

// Adds every file below the project folder of the kind under the stored folder. A relative
// folder lies below the project folder (when the project has one).
void AddProjectFolder(const CProjectSettings& settings, int kind, std::u16string_view stored,
                      CResourcePackage& writer) {
  std::u16string folder;
  if (!settings.GetFolder(kind, folder) || folder.empty()) return;
  folder = CombinePath(settings.GetProjectFolder(), folder);
  const std::filesystem::path path = platform::ResolveFsPath(folder);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) writer.AddFolder(Wide(path), stored);
}

// A copy of the player in a temporary file of the output's folder, executable.
bool CopyPlayer(const std::filesystem::path& player, platform::TempFile& out) {
  platform::NativeFile source;
  UINT64 size = 0;
  if (!source.Open(player, platform::kFileRead, platform::FileDisposition::OpenExisting) ||
      !source.GetSize(size)) {
    return false;
  }
  return platform::CopyFileBytes(source, 0, out.File(), 0, size) &&
         out.File().SetPermissions(kExecutablePermissions);
}

} // namespace

bool PackageMenuProject(CMenuProject& project, const std::filesystem::path& player,
                        const std::filesystem::path& output) {
  CProjectSettings& settings = project.GetSettings();
  unfs::Settings settingsRecord;
  settings.Save(kPackageFlags, settingsRecord);
  unfs::Settings projectRecord;
  if (project.Serialize(kPackageFlags, projectRecord, 1) <= 0) return false;

  CResourcePackage writer;
  const bool layout = settings.GetLayout() == 1;
  AddProjectFolder(settings, ProjectFolderResources, u"Resources", writer);
  if (layout) AddProjectFolder(settings, ProjectFolderDiskRoot, u"DiskRoot", writer);

  std::filesystem::path folder = output.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = "." + output.filename().string() + ".";
  platform::TempFile package;
  if (!package.Create(folder, prefix, ".part") || !CopyPlayer(player, package)) return false;
  const std::u16string path = Wide(package.Path());
  if (writer.AppendMarker(path) != 1 ||
      writer.AppendSettingsBlock(path, CResourcePackage::kSettingsMagic, settingsRecord) != 1 ||
      writer.AppendSettingsBlock(path, CResourcePackage::kProjectDataMagic, projectRecord) != 1) {
    return false;
  }

  // The player reads the table from "<name>.dat" with the layout and key 404 set.
  const bool tableBeside = layout && settings.GetFileTableBesideExecutable() != 0;
  platform::TempFile table;
  if (tableBeside) {
    if (!table.Create(folder, prefix, ".dat.part") ||
        writer.WriteFileTable(Wide(table.Path()), 0, false) != CResourcePackage::kTableWritten) {
      return false;
    }
  } else if (writer.WriteFileTable(path, CResourcePackage::kFileTableMagic, true) !=
             CResourcePackage::kTableWritten) {
    return false;
  }
  if (tableBeside) {
    std::filesystem::path besidePath = output;
    besidePath.replace_extension("dat");
    if (!table.CommitTo(besidePath, true)) return false;
  }
  return package.CommitTo(output, true);
}
