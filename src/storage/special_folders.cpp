/*
 * Resolves a numeric folder kind to a path text ending in "/" and builds file paths on it. The
 * other public functions all go through GetSpecialFolder, which takes the base folder from
 * UserFolder or the platform layer and then adds the product folder where the kind calls for one.
 * An empty text means that there is no such folder.
 */
#include "storage/special_folders.h"

#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"
#include "platform/base/integration.h"
#include "platform/base/program_runner.h"
#include "platform/base/user_folders.h"
#include "storage/file_utils.h"
#include "storage/string_utils.h"

#include <filesystem>

namespace {

constexpr std::u16string_view kSeparator = u"/";

// Gives the bare base folder, with neither product folder nor added separator; GetSpecialFolder
// does both afterwards.
std::u16string UserFolder(int kind) {
  platform::Integration& values = platform::GetIntegration();
  switch (kind) {
  case CSIDL_PERSONAL:
    return values.GetSpecialFolder(platform::SpecialFolder::Documents);
  case CSIDL_APPDATA:
    return platform::FromFsPath(platform::UserConfigFolder());
  case CSIDL_LOCAL_APPDATA:
    return values.GetSpecialFolder(platform::SpecialFolder::LocalAppData);
  case CSIDL_COMMON_APPDATA:
    return platform::FromFsPath(platform::SharedDataFolder());
  default:
    return u"";
  }
}

} // namespace

std::u16string GetSpecialFolder(int kind, std::u16string_view productFolder) {
  std::u16string folder;
  switch (kind) {
  case CSIDL_PERSONAL:
  case CSIDL_APPDATA:
  case CSIDL_LOCAL_APPDATA:
  case CSIDL_COMMON_APPDATA:
    folder = UserFolder(kind);
    // Stops before the product folder is appended, which would turn a missing base into a
    // non-empty text that callers take for a folder.
    if (folder.empty()) return folder;
    if (!productFolder.empty()) AppendPathPart(folder, productFolder, kSeparator);
    break;
  case CSIDL_PROGRAM_FILES:
    folder = platform::FromFsPath(platform::GetRunningModulePath().parent_path());
    break;
  case kFolderKindTemporary:
    folder = platform::FromFsPath(platform::PrivateTempFolder());
    // Asks UserFolder directly, so the fallback carries no product folder either.
    if (folder.empty()) folder = UserFolder(CSIDL_LOCAL_APPDATA);
    break;
  default:
    return folder;
  }
  if (!folder.empty()) SetTrailingSeparator(folder, kSeparator);
  return folder;
}

int GetSpecialFolderText(int kind, std::u16string_view productFolder, char16_t* buffer, int size) {
  const std::u16string folder = GetSpecialFolder(kind, productFolder);
  if (folder.empty()) return 0;
  if (buffer) CopyTextBounded(buffer, folder, size);
  // Counts the whole text plus its terminator even when the copy was cut: a folder of 20
  // characters gives 21 with a size of 10. A null buffer thus serves to ask for the size needed.
  return static_cast<int>(folder.size()) + 1;
}

std::u16string GetSpecialFolderPath(int kind, std::u16string_view productFolder,
                                    std::u16string_view subFolder, std::u16string_view fileName,
                                    bool create) {
  std::u16string path = GetSpecialFolder(kind, productFolder);
  if (!subFolder.empty()) {
    AppendPathPart(path, subFolder, kSeparator);
    // The file name is joined below without a separator, so the folder must already end in one:
    // "Saves/" and "a.dat" give "Saves/a.dat".
    SetTrailingSeparator(path, kSeparator);
    if (create) CreateFolderChain(path);
  }
  path += fileName;
  return path;
}

std::string GetSpecialFolderPathA(int kind, std::u16string_view productFolder,
                                  std::u16string_view subFolder, std::string_view fileName,
                                  bool create) {
  return platform::Utf16ToUtf8(GetSpecialFolderPath(kind, productFolder, subFolder,
                                                    platform::Utf8ToUtf16(fileName), create));
}
