/*
 * Answers questions about 8-bit paths: those about the disk are converted and passed on, while
 * relative paths are worked out on the characters alone. MakeRelativePathA and
 * RelativePathA::Resolve are a pair, the first storing "..\" steps from a base to a target, the
 * second walking them back up from a base. For a base that ends in a separator both need the same
 * setting of flag 4.
 */
#include "storage/narrow_path_utils.h"

#include "platform/base/native_file.h"
#include "platform/base/encoding.h"
#include "storage/file_utils.h"
#include "storage/storage_names.h"
#include "storage/storage_paths.h"

#include <algorithm>
#include <filesystem>

namespace {

bool IsSep(char c) {
  return c == '\\' || c == '/';
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

} // namespace

int GetPathKindA(const char* path) {
  if (!path) return 0;
  return GetPathKind(platform::Utf8ToUtf16(path));
}

bool CanChangeToFolderA(const char* path) {
  if (!path || !*path) return false;
  platform::FileStatus status;
  return platform::QueryPathStatus(storage_detail::NarrowNames::ToFs(path), status) &&
         status.isDirectory && status.searchable;
}

std::string SplitDriveAndFolderA(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSep(path[end - 1])) --end;
  // Without a separator a drive still counts as the folder: "C:file" gives "C:", plain "file"
  // gives an empty text.
  if (end == 0 && path.size() >= 2 && path[1] == ':') end = 2;
  return std::string(path.substr(0, end));
}

bool CreateFolderChainA(std::string_view path) {
  return CreateFolderChain(platform::Utf8ToUtf16(path));
}

bool CreateParentFoldersA(std::string_view path) {
  return CreateFolderChainA(SplitDriveAndFolderA(path));
}

bool SplitFullPathA(std::string_view path, std::string& folder, std::string& file) {
  return storage_detail::SplitFullPathT<storage_detail::NarrowNames>(path, folder, file);
}

void AppendSeparatorA(std::string& text) {
  if (text.empty() || text.back() != '\\') text.push_back('\\');
}

void RelativePathA::Set(std::string_view path, const char* resolved) {
  stored_ = std::string(path);
  resolved_ = resolved ? std::string(resolved) : std::string();
}

bool IsRelativePathA(std::string_view path) {
  if (path.empty() || path[0] == '/' || path.find(':') != std::string_view::npos) return false;
  return path.find("\\\\") == std::string_view::npos;
}

const char* ExistingFileOrNullA(const char* path) {
  const int kind = GetPathKindA(path);
  return kind == 1 ? path : nullptr;
}

void MakeRelativePathA(RelativePathA& out, std::string_view target, std::string_view base,
                       int flags) {
  out.stored_ = std::string(target);
  if (base.empty()) return;
  std::size_t common = 0;
  while (common < target.size() && common < base.size() &&
         Lower(target[common]) == Lower(base[common]))
    ++common;
  // The match is cut back to a whole component. Target "C:\a\bc" and base "C:\a\bd" share 6
  // characters but cut becomes 5; the rest "bd" has no separator, so the added level gives
  // "..\bc".
  std::size_t cut = common;
  while (cut > 0 && !IsSep(target[cut - 1])) --cut;
  if (cut == 0) return;
  const std::string_view restOfBase = base.substr(cut);
  std::size_t levels =
      static_cast<std::size_t>(std::count_if(restOfBase.begin(), restOfBase.end(), IsSep));
  if (!(flags & 4)) ++levels;
  std::string result;
  for (std::size_t i = 0; i < levels; ++i) result += "..\\";
  result.append(target.substr(cut));
  out.stored_ = result;
}

std::string RelativePathA::Resolve(std::string_view base, int flags) {
  if (!base.empty() && IsRelativePathA(stored_)) {
    std::string folder(base);
    // Otherwise the first "..\" would only take off the empty piece behind the trailing separator
    // and the result would be one level too deep.
    if (flags & 4) {
      while (!folder.empty() && IsSep(folder.back())) folder.pop_back();
    }
    std::string_view rest = stored_;
    bool ok = true;
    while (rest.size() >= 3 && rest[0] == '.' && rest[1] == '.' && IsSep(rest[2])) {
      std::size_t cut = folder.size();
      while (cut > 0 && !IsSep(folder[cut - 1])) --cut;
      // More steps up than the base has separators: nothing is resolved, resolved_ keeps its old
      // value and the stored path is handled below.
      if (cut == 0) {
        ok = false;
        break;
      }
      folder.resize(cut - 1);
      rest.remove_prefix(3);
    }
    if (ok) {
      while (!folder.empty() && IsSep(folder.back())) folder.pop_back();
      folder.push_back('\\');
      folder.append(rest);
      resolved_ = folder;
      return resolved_;
    }
  }
  if (flags & 1) {
    const char* existing = ExistingFileOrNullA(stored_.c_str());
    return existing ? stored_ : std::string();
  }
  return stored_;
}

std::string RelativePathA::ResolveFromCurrentDirectory(int flags) {
  std::error_code ec;
  // On an error the path is empty, and Resolve then falls back to the stored path.
  const std::string current = std::filesystem::current_path(ec).string();
  return Resolve(current, flags | 4);
}
