/*
 * Serves the storage interface straight from a disk folder: an item's path is path_ with the
 * item's name appended, and the file system holds the data. Open has to succeed first; it sets
 * path_ and open_, and Close clears them. Operations on a single item get its path from
 * SafeItemPath, which answers an empty string for a closed storage or a name leading outside, and
 * each turns that into its own failure value. OpenFile keeps the native file in handles_ under a
 * new handle, and the read, write and position calls find it again through FileOf until
 * CloseHandle or Close drops it.
 */
#include "storage/folder_storage.h"

#include "platform/base/fs_path.h"
#include "platform/base/shell.h"
#include "platform/base/encoding.h"
#include "storage/container_format.h"
#include "storage/file_utils.h"
#include "storage/storage_paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace storage_detail {

template <> std::u16string ToWidePath<WideNames>(std::u16string_view path) {
  return std::u16string(path);
}
// Narrow names are UTF-8; widening them lets both instantiations call the file helpers, which take
// UTF-16 only.
template <> std::u16string ToWidePath<NarrowNames>(std::string_view path) {
  return platform::Utf8ToUtf16(path);
}

// Turns Windows access bits and a creation disposition into the platform's own values. An unknown
// disposition answers false with fileDisposition untouched, so the caller must not open anything
// then.
bool ToFileOpen(DWORD access, DWORD disposition, unsigned& fileAccess,
                platform::FileDisposition& fileDisposition) {
  fileAccess = 0;
  if (access & GENERIC_READ) fileAccess |= platform::kFileRead;
  if (access & GENERIC_WRITE) fileAccess |= platform::kFileWrite;
  // A request with neither bit, such as access 0, still opens the file for reading.
  if (fileAccess == 0) fileAccess = platform::kFileRead;
  switch (disposition) {
  case CREATE_NEW:
    fileDisposition = platform::FileDisposition::CreateNew;
    return true;
  case CREATE_ALWAYS:
    fileDisposition = platform::FileDisposition::CreateAlways;
    return true;
  case OPEN_EXISTING:
    fileDisposition = platform::FileDisposition::OpenExisting;
    return true;
  case OPEN_ALWAYS:
    fileDisposition = platform::FileDisposition::OpenAlways;
    return true;
  case TRUNCATE_EXISTING:
    fileDisposition = platform::FileDisposition::TruncateExisting;
    return true;
  default:
    return false;
  }
}

namespace {

template <class Traits> bool HasWildcards(typename Traits::View name) {
  using Char = typename Traits::Char;
  return std::find_if(name.begin(), name.end(),
                      [](Char c) { return c == Char('*') || c == Char('?'); }) != name.end();
}

template <class Traits>
void FillInfo(const platform::FileStatus& status, typename Traits::View name,
              typename Traits::View fullName, BasicFileInfo<typename Traits::Char>& info) {
  // Starting from a fresh record keeps values of an earlier item out of a reused info.
  info = BasicFileInfo<typename Traits::Char>();
  info.attributes = AttributesOf(status);
  // Folders report size 0, whatever the file system says about them.
  info.size = status.isDirectory ? 0 : status.size;
  info.creationTime = status.creation;
  info.lastAccessTime = status.lastAccess;
  info.lastWriteTime = status.lastWrite;
  info.SetName(name);
  info.SetFullName(fullName);
}

} // namespace

template <class Traits> BasicStorageFolder<Traits>::~BasicStorageFolder() {
  if (this->open_) Close();
}

// Plain appending is enough because path_ ends in a separator while open. The name is not examined
// here; SafeItemPath is the form that does that.
template <class Traits>
typename BasicStorageFolder<Traits>::String BasicStorageFolder<Traits>::GetItemPath(View name) {
  if (!this->open_) return String();
  String item = path_;
  item.append(name);
  return item;
}

template <class Traits>
typename BasicStorageFolder<Traits>::String BasicStorageFolder<Traits>::SafeItemPath(View name) {
  if (!this->open_ || !IsContainedName<Traits>(name)) return String();
  return GetItemPath(name);
}

// The matches are gathered completely before the enumerator is built, so files created or deleted
// afterwards do not change a listing in progress.
template <class Traits>
typename BasicStorageFolder<Traits>::FilesEnumPtr
BasicStorageFolder<Traits>::Enumerate(View pattern) {
  std::vector<FileInfo> items;
  if (this->open_ && IsContainedName<Traits>(pattern)) {
    // A pattern may name a sub-folder before its last component.
    std::size_t cut = pattern.size();
    while (cut > 0 && !IsSeparator<Traits>(pattern[cut - 1])) --cut;
    const View filePattern = pattern.substr(cut);
    const String searched = NormalizeFolder<Traits>(GetItemPath(pattern.substr(0, cut)));
    const fs::path where = Traits::ToFs(searched);
    const std::u16string widePattern = ToWidePath<Traits>(filePattern);

    struct Found {
      String name;
      platform::FileStatus status;
    };
    std::vector<Found> found;
    platform::FileStatus status;
    if (platform::QueryPathStatus(where, status) && status.isDirectory) {
      // The entries for the folder and its parent stand ahead of the sorted names, but they pass
      // the pattern test like the others: "*" lists them, "*.txt" does not.
      found.push_back({Traits::Literal("."), status});
      // The query for the parent is not checked, so the entry starts out with the folder's own
      // status.
      platform::FileStatus parent = status;
      platform::QueryPathStatus(where / "..", parent);
      found.push_back({Traits::Literal(".."), parent});
      std::vector<Found> listed;
      std::error_code ec;
      // The error_code forms end the loop on a failure instead of throwing; what was listed up to
      // then is kept.
      for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
        platform::FileStatus itemStatus;
        // An item that vanished between the listing and this query is left out.
        if (!platform::QueryPathStatus(it->path(), itemStatus)) continue;
        listed.push_back({Traits::FromFs(it->path().filename()), itemStatus});
      }
      // Directory iteration has no defined order, so sorting makes results repeatable. The
      // comparison is by code unit: "B" comes before "a".
      std::sort(listed.begin(), listed.end(),
                [](const Found& a, const Found& b) { return a.name < b.name; });
      found.insert(found.end(), listed.begin(), listed.end());
    }
    for (const Found& item : found) {
      if (!MatchesFilePattern(widePattern, ToWidePath<Traits>(item.name))) continue;
      FileInfo info;
      // The full name includes a sub-folder given in the pattern, while the name itself is the
      // last component only.
      String full = searched;
      full.append(item.name);
      FillInfo<Traits>(item.status, item.name, full, info);
      items.push_back(info);
    }
  }
  // A closed storage, a refused pattern or a missing folder gives an enumerator without items
  // rather than null; GetFileInfo relies on that when it calls Next unchecked.
  return FilesEnumPtr(new EnumImplByVal<FileInfo, FilesEnum>(std::move(items)));
}

template <class Traits> int BasicStorageFolder<Traits>::GetFileInfo(View name, FileInfo& info) {
  const String item = SafeItemPath(name);
  if (item.empty()) return kStorageNotFound;
  // A wildcard name answers for the first match in Enumerate's order, so "*" describes the
  // folder's own "." entry.
  if (HasWildcards<Traits>(name)) {
    const FilesEnumPtr found = Enumerate(name);
    FileInfo* first = found->Next();
    const int result = first ? kStorageOk : kStorageNotFound;
    // Copied while the enumerator is still alive; without a match info stays as it was.
    if (first) info = *first;
    return result;
  }
  const fs::path where = Traits::ToFs(item);
  platform::FileStatus status;
  if (!platform::QueryPathStatus(where, status)) return kStorageNotFound;
  std::size_t cut = item.size();
  while (cut > 0 && !IsSeparator<Traits>(item[cut - 1])) --cut;
  // The name is read back from the file-system path, so it has the spelling ToFs settled on, while
  // the folder part in front of it keeps the stored spelling.
  const String foundName = Traits::FromFs(where.filename());
  String full = item.substr(0, cut);
  full.append(foundName);
  FillInfo<Traits>(status, foundName, full, info);
  return kStorageOk;
}

// Only the three times of info are used; its size and attributes are ignored. A closed storage
// also answers kStorageCannotOpen, because its item path is empty.
template <class Traits>
int BasicStorageFolder<Traits>::SetFileInfo(View name, const FileInfo& info) {
  const String item = SafeItemPath(name);
  platform::NativeFile file;
  if (item.empty() ||
      !file.Open(Traits::ToFs(item), platform::kFileWrite, platform::FileDisposition::OpenExisting))
    return kStorageCannotOpen;
  if (!file.SetTimes(&info.creationTime, &info.lastAccessTime, &info.lastWriteTime))
    return kStorageTimesNotSet;
  return kStorageOk;
}

template <class Traits> int BasicStorageFolder<Traits>::AddFile(View diskPath, View name) {
  // Tested ahead of SafeItemPath, whose empty answer could not tell a closed storage from a
  // refused name.
  if (!this->open_) return kStorageNotOpen;
  const String item = SafeItemPath(name);
  if (item.empty() || diskPath.empty()) return kStorageNotFound;
  // The result is not looked at: a folder that could not be made shows up as a failed copy.
  CreateParentFolders(ToWidePath<Traits>(item));
  return platform::CopyFileReplacing(Traits::ToFs(diskPath), Traits::ToFs(item)) ? kStorageOk
                                                                                 : kStorageNotFound;
}

// The mirror of AddFile: the item is the source and the disk file is the one replaced.
template <class Traits> int BasicStorageFolder<Traits>::ExtractFile(View name, View diskPath) {
  if (!this->open_) return kStorageNotOpen;
  const String item = SafeItemPath(name);
  if (item.empty() || diskPath.empty()) return kStorageNotFound;
  // The destination's folders are made, so that an entry can be extracted into a new tree.
  CreateParentFolders(ToWidePath<Traits>(diskPath));
  return platform::CopyFileReplacing(Traits::ToFs(item), Traits::ToFs(diskPath)) ? kStorageOk
                                                                                 : kStorageNotFound;
}

template <class Traits> int BasicStorageFolder<Traits>::Delete(View name) {
  if (!this->open_) return kStorageNotOpen;
  const String item = SafeItemPath(name);
  if (item.empty()) return kStorageNotFound;
  const fs::path where = Traits::ToFs(item);
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder counts as a link and is itself
  // removed, leaving the folder alone. Real folders are refused.
  const fs::file_status st = fs::symlink_status(where, ec);
  if (ec || fs::is_directory(st) || !fs::exists(st)) return kStorageNotFound;
  return fs::remove(where, ec) && !ec ? kStorageOk : kStorageNotFound;
}

template <class Traits> int BasicStorageFolder<Traits>::Exists(View name) {
  if (!this->open_) return kStorageNotOpen;
  const String item = SafeItemPath(name);
  if (item.empty()) return kStorageNotFound;
  // The name is taken literally here, so "*" is no wildcard as it is in GetFileInfo.
  return GetPathKind(ToWidePath<Traits>(item)) == kPathKindFile ? kStorageOk : kStorageNotFound;
}

template <class Traits>
StorageHandle BasicStorageFolder<Traits>::OpenFile(View name, DWORD access, DWORD disposition) {
  const String item = SafeItemPath(name);
  unsigned fileAccess = 0;
  platform::FileDisposition fileDisposition{};
  // Both checks come before any folder is created, so a refused name or disposition leaves the
  // disk unchanged.
  if (item.empty() || !ToFileOpen(access, disposition, fileAccess, fileDisposition))
    return kInvalidStorageHandle;
  CreateParentFolders(ToWidePath<Traits>(item));
  platform::NativeFile file;
  if (!file.Open(Traits::ToFs(item), fileAccess, fileDisposition)) return kInvalidStorageHandle;
  // A handle is drawn only after the open succeeded, and the map then owns the file.
  const StorageHandle handle = NextStorageHandle();
  handles_.emplace(handle, std::move(file));
  return handle;
}

// The pointer leads into a map node: opening or closing other handles leaves it valid, but closing
// this handle or the storage ends it.
template <class Traits> platform::NativeFile* BasicStorageFolder<Traits>::FileOf(StorageHandle h) {
  if (!this->open_) return nullptr;
  auto it = handles_.find(h);
  return it == handles_.end() ? nullptr : &it->second;
}

template <class Traits> bool BasicStorageFolder<Traits>::CloseHandle(StorageHandle handle) {
  if (!this->open_) return false;
  auto it = handles_.find(handle);
  if (it == handles_.end()) return false;
  const bool closed = it->second.Close();
  // The entry goes even when closing reported a failure, so the handle is unknown afterwards in
  // both cases.
  handles_.erase(it);
  return closed;
}

template <class Traits>
DWORD BasicStorageFolder<Traits>::Write(StorageHandle handle, const void* buffer, DWORD count) {
  platform::NativeFile* file = FileOf(handle);
  // A null buffer is accepted only with a count of 0. An unknown handle answers 0, the same as
  // nothing written.
  if (!file || (!buffer && count)) return 0;
  return static_cast<DWORD>(file->Write(buffer, count));
}

template <class Traits>
DWORD BasicStorageFolder<Traits>::Read(StorageHandle handle, void* buffer, DWORD count) {
  platform::NativeFile* file = FileOf(handle);
  if (!file || (!buffer && count)) return 0;
  return static_cast<DWORD>(file->Read(buffer, count));
}

template <class Traits>
bool BasicStorageFolder<Traits>::Seek(StorageHandle handle, INT64 distance, int method) {
  platform::NativeFile* file = FileOf(handle);
  return file && file->Seek(distance, method);
}

template <class Traits> UINT64 BasicStorageFolder<Traits>::Tell(StorageHandle handle) {
  platform::NativeFile* file = FileOf(handle);
  // Position 0 and an unknown handle give the same answer.
  return file ? file->Tell() : 0;
}

template <class Traits> bool BasicStorageFolder<Traits>::SetEnd(StorageHandle handle, INT64 pos) {
  platform::NativeFile* file = FileOf(handle);
  // A negative position is refused before the cast, which would turn -1 into a huge size. The seek
  // comes first, so on success the file position is the new end.
  return file && pos >= 0 && file->Seek(pos, 0) && file->Truncate(static_cast<UINT64>(pos));
}

template <class Traits> UINT64 BasicStorageFolder<Traits>::GetSize(StorageHandle handle) {
  platform::NativeFile* file = FileOf(handle);
  UINT64 size = 0;
  return file && file->GetSize(size) ? size : 0;
}

template <class Traits> int BasicStorageFolder<Traits>::Open(View path, int mode) {
  if (this->open_) return kStorageAlreadyOpen;
  const bool exists = IsStorage(path) == kStorageOk;
  // The combined mode is settled here, so mode_ holds either kModeReadWrite or kModeCreate for it.
  if (mode == kModeOpenOrCreate) mode = exists ? kModeReadWrite : kModeCreate;
  if (mode == kModeReadWrite && !exists) return kStorageNotFound;
  // Creating over an existing folder simply opens it; its contents stay.
  if (mode == kModeCreate && !exists && !CreateFolderChain(ToWidePath<Traits>(path)))
    return kStorageCannotOpen;
  // State changes only after the checks above, so a failed Open leaves the storage closed and
  // ready for another try.
  path_ = NormalizeFolder<Traits>(path);
  mode_ = mode;
  this->open_ = true;
  return kStorageOk;
}

template <class Traits> int BasicStorageFolder<Traits>::Close() {
  if (!this->open_) return kStorageNotOpen;
  // Destroying the files invalidates handles that callers still hold; later calls with them find
  // nothing.
  handles_.clear();
  path_.clear();
  mode_ = 0;
  this->open_ = false;
  return kStorageOk;
}

template <class Traits> int BasicStorageFolder<Traits>::IsStorage(View path) {
  std::size_t end = path.size();
  while (end > 0 && IsSeparator<Traits>(path[end - 1])) --end;
  if (end == 0 && path.empty()) return kStorageNotFound;
  platform::FileStatus status;
  // "data//" is asked about as "data". A path of separators only keeps its first one, so "/" still
  // means the root and not an empty path.
  const View trimmed = end == 0 ? path.substr(0, 1) : path.substr(0, end);
  return platform::QueryPathStatus(Traits::ToFs(trimmed), status) && status.isDirectory
             ? kStorageOk
             : kStorageNotFound;
}

// The member templates are defined in this source, and the header declares these two
// instantiations extern; another Traits type needs its own line here and there.
template class BasicStorageFolder<WideNames>;
template class BasicStorageFolder<NarrowNames>;

template <class Traits> int IsContainerFileT(typename Traits::View path) {
  typename Traits::String folderPath, fileName;
  if (!SplitFullPathT<Traits>(path, folderPath, fileName) || fileName.empty())
    return kStorageNotFound;
  BasicStorageFolder<Traits> folder;
  // This mode requires an existing folder, so testing a path never creates one.
  if (folder.Open(folderPath, kModeReadWrite) != kStorageOk) return kStorageNotFound;
  const StorageHandle handle = folder.OpenFile(fileName, GENERIC_READ, OPEN_EXISTING);
  if (handle < 0) return kStorageNotFound;
  UINT64 size = 0;
  platform::NativeFile* file = folder.FileOf(handle);
  // A file whose last change was cut short is still the container in front of its change mark.
  container_format::Directory dir;
  // The directory is read only when no trailer is found. Its contents are not used, just whether
  // reading worked.
  const bool ok =
      file && file->GetSize(size) &&
      (container_format::HasTrailer(*file, size) ||
       container_format::ReadDirectoryOfFile(*file, size, container_format::Reader::Current, dir));
  folder.CloseHandle(handle);
  return ok ? kStorageOk : kStorageNotContainerFile;
}

template int IsContainerFileT<WideNames>(std::u16string_view);
template int IsContainerFileT<NarrowNames>(std::string_view);

} // namespace storage_detail

namespace unfsws {
int IsContainerFile(std::u16string_view path) {
  return storage_detail::IsContainerFileT<storage_detail::WideNames>(path);
}
bool SplitFullPath(std::u16string_view path, std::u16string& folder, std::u16string& file) {
  return storage_detail::SplitFullPathT<storage_detail::WideNames>(path, folder, file);
}
} // namespace unfsws

namespace unfs {
int IsContainerFile(std::string_view path) {
  return storage_detail::IsContainerFileT<storage_detail::NarrowNames>(path);
}
} // namespace unfs
