/*
 * Makes a folder for this run below the private temporary folder, named after the executable, and
 * later deletes it with all it holds. A name is tested by trying to create it, not by looking
 * first, so two players started together cannot end up with the same folder. An empty path stands
 * for "no folder" in both directions.
 */
#include "app/work_folder.h"

#include "platform/base/fs_path.h"
#include "platform/base/system_info.h"
#include "platform/base/user_folders.h"
#include "storage/string_utils.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int kNumberedCandidates = 99;
constexpr int kFallbackCandidates = 1000;

std::u16string Numbered(std::u16string_view base, std::u16string_view number) {
  std::u16string name(base);
  name += u'(';
  name += number;
  name += u')';
  return name;
}

std::u16string NumberText(long long value) {
  std::u16string text;
  const std::string digits = std::to_string(value);
  text.assign(digits.begin(), digits.end());
  return text;
}

// Creates the folder when nothing is at the path; true when this call made it.
bool CreateIfFree(std::u16string_view path) {
  // create_directory returns false without an error for a folder that already exists, so another
  // run's folder is never taken for a new one.
  std::error_code error;
  return std::filesystem::create_directory(platform::ToFsPath(path), error) && !error;
}

} // namespace

bool MakeUniqueFolderName(std::u16string& path) {
  std::u16string base = path;
  TrimRightChars(base, u"\\");
  TrimRightChars(base, u"/");
  if (base.empty()) return false;
  if (CreateIfFree(base)) {
    path = base;
    return true;
  }
  // For "Menu" the tries after the plain name are "Menu(1)" to "Menu(99)".
  for (int i = 1; i <= kNumberedCandidates; ++i) {
    std::u16string candidate = Numbered(base, NumberText(i));
    if (CreateIfFree(candidate)) {
      path = std::move(candidate);
      return true;
    }
  }
  const std::u16string pid = NumberText(static_cast<long long>(platform::GetCurrentProcessId()));
  // With process id 4321 the tries are "Menu(4321)", then "Menu(4321.1)" to "Menu(4321.999)".
  for (int i = 0; i < kFallbackCandidates; ++i) {
    std::u16string candidate = Numbered(base, i == 0 ? pid : pid + u'.' + NumberText(i));
    if (CreateIfFree(candidate)) {
      path = std::move(candidate);
      return true;
    }
  }
  return false;
}

std::u16string CreateWorkFolder(std::u16string_view executable) {
  const std::filesystem::path temp = platform::PrivateTempFolder();
  const std::u16string name = GetFileBaseName(executable);
  if (temp.empty() || name.empty()) return {};
  std::u16string path = platform::FromFsPath(temp / platform::ToFsPath(name));
  return MakeUniqueFolderName(path) ? path : std::u16string();
}

void DeleteWorkFolder(std::u16string_view folder) {
  if (folder.empty()) return;
  // The module's destructor calls this, where an escaping exception would end the program, so a
  // failed deletion is reported to this variable and ignored.
  std::error_code error;
  std::filesystem::remove_all(platform::ToFsPath(folder), error);
}
