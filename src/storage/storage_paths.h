#pragma once
// Path helpers shared by the storages of both flavours.

#include "platform/base/native_file.h"
#include "platform/base/temp_file.h"
#include "storage/storage.h"

#include <filesystem>
#include <string>

namespace storage_detail {

template <class Traits> inline bool IsSeparator(typename Traits::Char c) {
  return c == typename Traits::Char('\\') || c == typename Traits::Char('/');
}

// The folder path with every trailing separator removed and one appended: "\" unless the path
// is written with "/" only (a path of this system), so that composed paths keep one style.
template <class Traits> typename Traits::String NormalizeFolder(typename Traits::View path) {
  using Char = typename Traits::Char;
  bool backslash = false, slash = false;
  for (Char c : path) {
    backslash |= c == Char('\\');
    slash |= c == Char('/');
  }
  std::size_t end = path.size();
  while (end > 0 && IsSeparator<Traits>(path[end - 1])) --end;
  typename Traits::String out(path.substr(0, end));
  out.push_back(slash && !backslash ? Char('/') : Char('\\'));
  return out;
}

// The absolute path split into its folder (ending in a separator) and its file name; ".." and "."
// are resolved by the text and names are matched on disk without regard to case.
template <class Traits>
bool SplitFullPathT(typename Traits::View path, typename Traits::String& folder,
                    typename Traits::String& file) {
  folder.clear();
  file.clear();
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(Traits::ToFs(path), ec);
  if (ec) return false;
  full = full.lexically_normal();
  if (!full.has_filename()) {
    folder = Traits::FromFs(full);
    return true;
  }
  folder = Traits::FromFs(full.parent_path());
  if (folder.empty() || !IsSeparator<Traits>(folder.back()))
    folder.push_back(typename Traits::Char('/'));
  file = Traits::FromFs(full.filename());
  return true;
}

// The file a container path names: absolute, with links resolved as far as the path exists.
template <class Traits> bool RealFsPath(typename Traits::View path, std::filesystem::path& real) {
  typename Traits::String folder, file;
  if (!SplitFullPathT<Traits>(path, folder, file) || file.empty()) return false;
  folder.append(file);
  const std::filesystem::path direct = Traits::ToFs(folder);
  std::error_code ec;
  real = std::filesystem::weakly_canonical(direct, ec);
  if (ec) real = direct;
  return true;
}

// Whether a name stays inside the storage's folder: not absolute and no ".." component.
template <class Traits> bool IsContainedName(typename Traits::View name) {
  using Char = typename Traits::Char;
  if (name.empty() || IsSeparator<Traits>(name[0]) || (name.size() >= 2 && name[1] == Char(':')))
    return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator<Traits>(name[end])) ++end;
    if (end - start == 2 && name[start] == Char('.') && name[start + 1] == Char('.')) return false;
    start = end + 1;
  }
  return true;
}

// UTF-16 form of a path of either flavour, for the file utilities.
template <class Traits> std::u16string ToWidePath(typename Traits::View path);

// The attribute bits a file or folder shows.
inline DWORD AttributesOf(const platform::FileStatus& status) {
  DWORD attributes = status.isDirectory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!status.writable) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes;
}

// Puts the temporary file that an entry was extracted into in place of target, with the entry's
// times and the usual permissions of a new file (without write permission for a read-only entry).
inline bool PlaceExtractedFile(platform::TempFile& temp, const std::filesystem::path& target,
                               const FILETIME& creation, const FILETIME& lastAccess,
                               const FILETIME& lastWrite, DWORD attributes) {
  unsigned permissions = platform::DefaultFilePermissions();
  if (attributes & FILE_ATTRIBUTE_READONLY) permissions &= ~0222u;
  temp.File().SetTimes(&creation, &lastAccess, &lastWrite);
  return temp.File().SetPermissions(permissions) && temp.CommitTo(target, false);
}

// Win32 access mask and disposition to the file layer's; false for a disposition it lacks.
bool ToFileOpen(DWORD access, DWORD disposition, unsigned& fileAccess,
                platform::FileDisposition& fileDisposition);

} // namespace storage_detail
