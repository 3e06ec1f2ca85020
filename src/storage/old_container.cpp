/*
 * Serves named files through integer handles from two kinds of store: CUnfsFolder works straight
 * on the files of a disk folder, CUnfsFile on entries packed into one container file.
 * CUnfsFile::Open loads the directory into entries_, and later changes touch only that list and a
 * staging temp file. Close lays the data out anew in another temp file, writes the directory
 * behind it and puts the result in the container's place. Until then an entry's bytes are in file_
 * or in staging_, as its staged flag says.
 */
#include "storage/old_container.h"

#include "platform/base/shell.h"
#include "storage/container_format.h"
#include "storage/folder_storage.h"
#include "storage/narrow_path_utils.h"
#include "storage/storage.h"
#include "storage/storage_paths.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;
using storage_detail::NarrowNames;

namespace {

constexpr std::size_t kCopyChunk = 1048576;
constexpr std::string_view kMarker = "unfs_alt_header";
constexpr UINT64 kMarkerWindow = 409600;
constexpr std::string_view kTempPrefix = "ufs";
constexpr std::string_view kTempSuffix = ".tmp";

// Folders and containers, open files and searches all draw from this one counter, so a handle of
// one object is not mistaken for a handle of another. Starting at 0x1000 keeps handles apart from
// the 0 and -1 that calls answer on failure.
int NextOldHandle() {
  static int next = 0x1000;
  return next++;
}

void SetFindName(UnfsFindData* data, std::string_view name) {
  // A name longer than the field is cut, leaving the last byte for the NUL.
  const std::size_t n = std::min<std::size_t>(name.size(), sizeof(data->cFileName) - 1);
  std::memcpy(data->cFileName, name.data(), n);
  data->cFileName[n] = '\0';
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return NarrowNames::EqualNoCase(a, b);
}

// Opens the file at path for reading through folder, which is opened on the file's folder: the
// handle, or -1.
int OpenForReading(CUnfsFolder& folder, std::string_view path) {
  std::string folderPath, fileName;
  // The open file is held in folder's own table and goes when folder is closed or destroyed, so
  // the caller keeps folder alive for as long as it uses the handle.
  if (!SplitFullPathA(path, folderPath, fileName) || folder.Open(folderPath, 4) != 1) return -1;
  return folder.OpenFile(fileName, storage_detail::GENERIC_READ, storage_detail::OPEN_EXISTING);
}

// When there is no NUL, find answers npos and substr keeps the whole text.
std::string CutAtNul(std::string_view bytes) {
  return std::string(bytes.substr(0, bytes.find('\0')));
}

} // namespace

char UnfsUpperChar(char c, bool caseSensitive) {
  return caseSensitive ? c : NarrowNames::Upper(c);
}

// --- Folder ------------------------------------------------------------------------------------

CUnfsFolder::~CUnfsFolder() {
  Close();
}

std::string CUnfsFolder::ItemPath(std::string_view name) const {
  // An empty result means refused, and the callers test for it. Methods that take an item name get
  // their disk path here, so the check that the name stays inside the folder comes before the disk
  // is touched.
  if (!open_ || !storage_detail::IsContainedName<NarrowNames>(name)) return std::string();
  std::string item = path_;
  if (item.empty() || item.back() != '\\') item.push_back('\\');
  item.append(name);
  return item;
}

int CUnfsFolder::Open(std::string_view path, int mode) {
  if (open_ || !(mode & (4 | 8))) return 0;
  const std::string text(path);
  // Bit 8 allows a missing folder to be created, parents included; with bit 4 alone a missing
  // folder makes the call fail. An existing folder is opened as it is with either bit.
  if (!CanChangeToFolderA(text.c_str())) {
    if (!(mode & 8) || !CreateFolderChainA(text)) return 0;
  }
  path_ = text;
  mode_ = mode;
  open_ = true;
  return 1;
}

int CUnfsFolder::Close() {
  if (!open_) return 0;
  files_.clear();
  searches_.clear();
  path_.clear();
  mode_ = 0;
  open_ = false;
  return 1;
}

int CUnfsFolder::IsStorage(std::string_view path) {
  return CanChangeToFolderA(std::string(path).c_str()) ? 1 : 0;
}

// Reads the whole listing at once into the search, so FindNext only hands out stored items and
// does not see files that come or go in between. A handle exists only when at least one item
// matched.
int CUnfsFolder::FindFirst(std::string_view pattern, UnfsFindData* data) {
  if (!open_ || !data) return -1;
  Search search;
  storage_detail::BasicStorageFolder<NarrowNames> folder;
  if (folder.Open(path_, 4) == 1) {
    const auto found = folder.Enumerate(pattern);
    while (unfs::FileInfo* info = found->Next()) {
      UnfsFindData item;
      item.dwFileAttributes = info->attributes;
      item.ftCreationTime = info->creationTime;
      item.ftLastAccessTime = info->lastAccessTime;
      item.ftLastWriteTime = info->lastWriteTime;
      // The 64-bit size is split in two: 5368709120 bytes (5 GiB) give 1 in the high half and
      // 1073741824 in the low half.
      item.nFileSizeHigh = static_cast<DWORD>(info->size >> 32);
      item.nFileSizeLow = static_cast<DWORD>(info->size & 0xFFFFFFFFu);
      SetFindName(&item, info->Name());
      search.items.push_back(item);
    }
  }
  if (search.items.empty()) return -1;
  *data = search.items[0];
  // Item 0 has already been handed out here, so FindNext goes on with item 1.
  search.next = 1;
  const int handle = NextOldHandle();
  searches_.emplace(handle, std::move(search));
  return handle;
}

int CUnfsFolder::FindNext(int handle, UnfsFindData* data) {
  auto it = searches_.find(handle);
  if (!open_ || !data || it == searches_.end() || it->second.next >= it->second.items.size())
    return 0;
  *data = it->second.items[it->second.next++];
  return 1;
}

int CUnfsFolder::FindClose(int handle) {
  return open_ && searches_.erase(handle) ? 1 : 0;
}

int CUnfsFolder::AddFile(std::string_view diskPath, std::string_view name) {
  const std::string item = ItemPath(name);
  if (item.empty()) return 0;
  return platform::CopyFileReplacing(NarrowNames::ToFs(diskPath), NarrowNames::ToFs(item)) ? 1 : 0;
}

int CUnfsFolder::Extract(std::string_view name, std::string_view diskPath) {
  const std::string item = ItemPath(name);
  if (item.empty()) return 0;
  return platform::CopyFileReplacing(NarrowNames::ToFs(item), NarrowNames::ToFs(diskPath)) ? 1 : 0;
}

int CUnfsFolder::Delete(std::string_view name) {
  const std::string item = ItemPath(name);
  // Only kind 1 goes on, because fs::remove would also take away an empty folder.
  if (item.empty() || GetPathKindA(item.c_str()) != 1) return 0;
  std::error_code ec;
  return fs::remove(NarrowNames::ToFs(item), ec) ? 1 : 0;
}

int CUnfsFolder::Find(std::string_view name) {
  const std::string item = ItemPath(name);
  // There are no indexes in a folder, so 0 stands for found and -1 for absent; a subfolder counts
  // as found too. A test for >= 0 thus works for this method and for CUnfsFile::Find alike.
  return !item.empty() && GetPathKindA(item.c_str()) != 0 ? 0 : -1;
}

int CUnfsFolder::OpenFile(std::string_view name, DWORD access, DWORD disposition) {
  const std::string item = ItemPath(name);
  unsigned fileAccess = 0;
  platform::FileDisposition fileDisposition{};
  platform::NativeFile file;
  // The tests run in this order, so the disk file is opened only after the name and the access
  // have been accepted. The file moves into files_ on success alone; a failure leaves no handle
  // behind.
  if (item.empty() ||
      !storage_detail::ToFileOpen(access, disposition, fileAccess, fileDisposition) ||
      !file.Open(NarrowNames::ToFs(item), fileAccess, fileDisposition))
    return -1;
  const int handle = NextOldHandle();
  files_.emplace(handle, std::move(file));
  return handle;
}

// Null for an unknown handle or a closed folder. The pointer leads into files_, so it must not be
// used after CloseHandle or Close.
platform::NativeFile* CUnfsFolder::FileOf(int handle) {
  auto it = files_.find(handle);
  return open_ && it != files_.end() ? &it->second : nullptr;
}

int CUnfsFolder::Write(int handle, const void* buffer, DWORD count, DWORD* written) {
  platform::NativeFile* file = FileOf(handle);
  if (!file || (!buffer && count)) return 0;
  const std::size_t n = file->Write(buffer, count);
  if (written) *written = static_cast<DWORD>(n);
  return n == count ? 1 : 0;
}

int CUnfsFolder::Read(int handle, void* buffer, DWORD count, DWORD* read) {
  platform::NativeFile* file = FileOf(handle);
  if (!file || (!buffer && count)) return 0;
  const std::size_t n = file->Read(buffer, count);
  if (read) *read = static_cast<DWORD>(n);
  // A short read is still a success; the caller recognises the end of the file by the count in
  // read. Write differs and answers 1 only when all bytes went out.
  return 1;
}

int CUnfsFolder::Tell(int handle) {
  platform::NativeFile* file = FileOf(handle);
  return file ? static_cast<int>(file->Tell()) : 0;
}

// Offsets from 2 to 4 GiB do not fit a positive int. With method 0 a distance of -2147483648
// therefore means offset 2147483648; without the step through DWORD it would be extended to a
// negative 64-bit number.
int CUnfsFolder::Seek(int handle, int distance, int method) {
  platform::NativeFile* file = FileOf(handle);
  if (!file) return 0;
  // From the start the distance counts as unsigned.
  const INT64 d = method == 0 ? static_cast<INT64>(static_cast<DWORD>(distance)) : distance;
  return file->Seek(d, method) ? 1 : 0;
}

int CUnfsFolder::CloseHandle(int handle) {
  files_.erase(handle);
  return 0;
}

int CUnfsFolder::Size(int handle) {
  platform::NativeFile* file = FileOf(handle);
  UINT64 size = 0;
  return file && file->GetSize(size) ? static_cast<int>(size) : 0;
}

int CUnfsFolder::SetEnd(int handle, int position) {
  platform::NativeFile* file = FileOf(handle);
  const UINT64 pos = static_cast<DWORD>(position);
  // The seek comes first, so the file position is at the new end when the file has been cut or
  // grown.
  return file && file->Seek(static_cast<INT64>(pos), 0) && file->Truncate(pos) ? 1 : 0;
}

// --- Entries -----------------------------------------------------------------------------------

CUnfsEntry::CUnfsEntry() {
  creationTime = lastWriteTime = lastAccessTime = platform::CurrentFileTime();
}

void CUnfsEntry::SetName(std::optional<std::string> name) {
  name_ = std::move(name);
  UpdateLength();
}

void CUnfsEntry::SetSecondText(std::optional<std::string> text) {
  secondText_ = std::move(text);
  UpdateLength();
}

void CUnfsEntry::UpdateLength() {
  // Each text that is present counts its bytes and a NUL, an absent one nothing. A name of 5
  // characters without a second text gives 52 + 6 = 58; an empty second text would make it 59.
  recordLength = 52 + (name_ ? static_cast<DWORD>(name_->size()) + 1 : 0) +
                 (secondText_ ? static_cast<DWORD>(secondText_->size()) + 1 : 0);
}

// --- Container file ----------------------------------------------------------------------------

CUnfsFile::CUnfsFile() {
  ResetDirectory();
}

CUnfsFile::~CUnfsFile() {
  // Pending changes are written even when the owner never calls Close, but the result of that
  // write is lost.
  if (open_) Close();
}

// nextId_ is left out, so an entry read or added later does not get the id of one that is gone.
void CUnfsFile::ResetDirectory() {
  entries_.clear();
  magic_ = container_format::kMagic;
  totalLength_ = 0;
  headerSize_ = container_format::kOldHeaderSize;
  entryCount_ = 0;
  directorySize_ = 0;
  dataSize_ = 0;
  dataStart_ = 0;
}

void CUnfsFile::CloseFiles() {
  handles_.clear();
  searches_.clear();
  file_.Close();
  staging_.reset();
}

// Inserting and erasing shift the positions in entries_, so open handles keep an entry's id and
// look its place up here each time. The size of entries_ is the answer for an id that is gone;
// callers compare before they index.
std::size_t CUnfsFile::IndexOfId(unsigned id) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id == id) return i;
  }
  return entries_.size();
}

int CUnfsFile::ReadDirectoryAt(platform::NativeFile& file, UINT64 end) {
  container_format::Directory dir;
  // Sizes and offsets are kept in 32 bits, so a larger data area is refused. The old directory is
  // dropped only after the new one has been read, so a failure here changes nothing.
  if (!container_format::ReadDirectory(file, end, container_format::Reader::Older, dir) ||
      dir.dataSize > 0xFFFFFFFFu)
    return 0;
  ResetDirectory();
  entryCount_ = dir.entryCount;
  directorySize_ = dir.directorySize;
  dataSize_ = static_cast<DWORD>(dir.dataSize);
  dataStart_ = dir.dataStart;
  // Counted from the start of the data to end, without bytes in front: with end 1000 and data from
  // 200 the length is 800.
  totalLength_ = static_cast<DWORD>(end - dataStart_);
  for (const container_format::Record& record : dir.records) {
    CUnfsEntry entry;
    entry.offset = static_cast<DWORD>(record.offset);
    entry.size = static_cast<DWORD>(record.size);
    entry.attributes = record.attributes;
    entry.creationTime = record.creation;
    entry.lastWriteTime = record.lastWrite;
    entry.lastAccessTime = record.lastAccess;
    // A missing name is what marks an entry as free, so a free record gets none.
    entry.SetName(record.free ? std::nullopt : std::optional<std::string>(CutAtNul(record.name)));
    entry.SetSecondText(record.secondText.empty()
                            ? std::nullopt
                            : std::optional<std::string>(CutAtNul(record.secondText)));
    // Must follow SetName and SetSecondText, which would overwrite the length read from the file
    // with a computed one.
    entry.recordLength = record.recordLength;
    // offset counts from the start of the data area and changes when entries are laid out anew;
    // source is the absolute place of the bytes in the file they are read from and stays.
    entry.source = dataStart_ + record.offset;
    entry.id = nextId_++;
    entries_.push_back(std::move(entry));
  }
  return 1;
}

int CUnfsFile::ReadDirectory(CUnfsFolder& folder, int handle) {
  platform::NativeFile* file = folder.FileOf(handle);
  UINT64 size = 0;
  return file && file->GetSize(size) ? ReadDirectoryAt(*file, size) : 0;
}

UINT64 CUnfsFile::FindMarker(CUnfsFolder& folder, int handle) {
  platform::NativeFile* file = folder.FileOf(handle);
  UINT64 size = 0;
  if (!file || !file->GetSize(size)) return 0;
  // The last 400 KiB, or the whole of a shorter file.
  const UINT64 window = std::min(size, kMarkerWindow);
  std::string bytes(static_cast<std::size_t>(window), '\0');
  if (file->ReadAt(size - window, bytes.data(), bytes.size()) != bytes.size()) return 0;
  // The last marker in the window wins. The answer is its distance from the end of the file: found
  // at 409000 in a full window of 409600, it gives 600. A found marker lies at least its own
  // length before the end, so 0 can stand for none.
  const std::size_t found = bytes.rfind(kMarker);
  return found == std::string::npos ? 0 : window - found;
}

int CUnfsFile::ReadDirectoryWithMarker(CUnfsFolder& folder, int handle) {
  platform::NativeFile* file = folder.FileOf(handle);
  UINT64 size = 0;
  const UINT64 distance = FindMarker(folder, handle);
  if (!file || !file->GetSize(size) || distance == 0 || distance > size) return 0;
  // The directory ends where the marker begins, so the marker and whatever follows it are left
  // out. The test above keeps this subtraction from wrapping.
  return ReadDirectoryAt(*file, size - distance);
}

// Answers -1 when the file cannot be opened, otherwise 1 or 0. Only the trailer in front of the
// marker is checked; the directory records are not read, so a later read can still fail.
int CUnfsFile::IsStorageWithMarker(std::string_view path) {
  CUnfsFolder folder;
  const int handle = OpenForReading(folder, path);
  if (handle < 0) return -1;
  platform::NativeFile* file = folder.FileOf(handle);
  UINT64 size = 0;
  const UINT64 distance = FindMarker(folder, handle);
  const bool ok = file->GetSize(size) && distance != 0 && distance <= size &&
                  container_format::HasTrailer(*file, size - distance);
  return ok ? 1 : 0;
}

bool CUnfsFile::WriteDirectoryTo(platform::NativeFile& file, UINT64 position, bool marker) {
  std::vector<container_format::Record> records;
  // The texts with their NULs, which the records view; reserved, so that none moves.
  std::vector<std::string> texts;
  // An entry adds at most two texts, its name and its second text.
  texts.reserve(entries_.size() * 2);
  const auto held = [&texts](const std::string& text) {
    texts.push_back(text + std::string(1, '\0'));
    return std::string_view(texts.back());
  };
  for (const CUnfsEntry& entry : entries_) {
    container_format::Record record;
    record.headSize = container_format::kOldRecordHeadSize;
    record.offset = entry.offset;
    record.size = entry.size;
    record.attributes = entry.attributes;
    record.creation = entry.creationTime;
    record.lastWrite = entry.lastWriteTime;
    record.lastAccess = entry.lastAccessTime;
    record.free = entry.IsFree();
    if (entry.GetName()) record.name = held(*entry.GetName());
    if (entry.GetSecondText()) record.secondText = held(*entry.GetSecondText());
    records.push_back(record);
  }
  std::string tail;
  if (!container_format::BuildOlderTail(records, tail)) return false;
  // Put behind the finished directory, which is where FindMarker and ReadDirectoryWithMarker
  // expect it.
  if (marker) tail.append(kMarker);
  if (file.WriteAt(position, tail.data(), tail.size()) != tail.size()) return false;
  // WriteAt takes its own position, so the file is moved explicitly; a caller that goes on writing
  // through the handle continues behind the directory.
  return file.Seek(static_cast<INT64>(position + tail.size()), 0);
}

int CUnfsFile::WriteDirectory(CUnfsFolder& folder, int handle) {
  platform::NativeFile* file = folder.FileOf(handle);
  return file && WriteDirectoryTo(*file, file->Tell(), false) ? 1 : 0;
}

int CUnfsFile::WriteDirectoryWithMarker(CUnfsFolder& folder, int handle) {
  platform::NativeFile* file = folder.FileOf(handle);
  return file && WriteDirectoryTo(*file, file->Tell(), true) ? 1 : 0;
}

int CUnfsFile::Open(std::string_view path, int mode) {
  if (open_ || !(mode & (4 | 8))) return 0;
  std::string folderPath, fileName;
  CUnfsFolder folder;
  if (!SplitFullPathA(path, folderPath, fileName) || fileName.empty() ||
      folder.Open(folderPath, 4) != 1)
    return 0;
  fs::path real;
  if (!storage_detail::RealFsPath<NarrowNames>(path, real)) return 0;
  ResetDirectory();
  create_ = false;
  // Bit 4 wins when both are given and demands an existing file with a readable directory. Bit 8
  // alone only notes that a container is to be made; nothing appears at the path before Close.
  if (mode & 4) {
    if (!file_.Open(real, platform::kFileRead, platform::FileDisposition::OpenExisting)) return 0;
    UINT64 size = 0;
    if (!file_.GetSize(size) || !ReadDirectoryAt(file_, size)) {
      file_.Close();
      ResetDirectory();
      return 0;
    }
  } else {
    create_ = true;
  }
  // The state is set after the last step that can fail, so a failed Open leaves the object closed
  // and ready for another try.
  dirty_ = false;
  mode_ = mode;
  realPath_ = real;
  folder_ = folderPath;
  path_ = std::string(path);
  open_ = true;
  return 1;
}

bool CUnfsFile::Rewrite() {
  platform::TempFile out;
  if (!out.Create(realPath_.parent_path(), kTempPrefix, kTempSuffix)) return false;
  // The bytes in front of an existing container stay; a new one has none.
  const UINT64 start = create_ ? 0 : dataStart_;
  // For a new container file_ is not open, but start is 0 then and there are no bytes to copy.
  if (!platform::CopyFileBytes(file_, 0, out.File(), 0, start)) return false;
  // The entries are laid out back to back in directory order, as they were read when the
  // container tiled its data area; one whose bytes a read directory let it share with another
  // gets its own copy.
  UINT64 end = start;
  for (CUnfsEntry& entry : entries_) {
    if (end - start > 0xFFFFFFFFu) return false;
    // A free entry keeps its room though its bytes are not copied. With start 200 and sizes 100,
    // 50 (free) and 30 the offsets become 0, 100 and 150, and the directory goes to 380.
    entry.offset = static_cast<DWORD>(end - start);
    end += entry.size;
    if (entry.IsFree()) continue; // stale bytes, never read
    platform::NativeFile& from = entry.staged ? staging_->File() : file_;
    if (!platform::CopyFileBytes(from, entry.source, out.File(), start + entry.offset, entry.size))
      return false;
  }
  // The old container is replaced only after all data and the directory have been written; a
  // failure before that leaves it as it was.
  return WriteDirectoryTo(out.File(), end, false) && out.ReplaceKeepingPermissions(realPath_);
}

int CUnfsFile::Close() {
  if (!open_) {
    ResetDirectory();
    return 1;
  }
  // The object is closed and its changes are dropped even when writing fails, so the answer 0 is
  // the only sign and a second Close does not try again.
  bool ok = true;
  if (dirty_) {
    ok = Rewrite();
  } else if (create_) {
    // A new container without entries is an empty file.
    platform::TempFile empty;
    ok = empty.Create(realPath_.parent_path(), kTempPrefix, kTempSuffix) &&
         empty.File().SetPermissions(platform::DefaultFilePermissions()) &&
         empty.CommitTo(realPath_, true);
  }
  // Comes after Rewrite, which still reads from file_ and staging_. A write handle that is still
  // open is dropped with its data: only CloseHandle turns it into an entry, so it has to be called
  // before Close.
  CloseFiles();
  ResetDirectory();
  open_ = false;
  dirty_ = false;
  create_ = false;
  mode_ = 0;
  path_.clear();
  return ok ? 1 : 0;
}

int CUnfsFile::IsStorage(std::string_view path) {
  CUnfsFolder folder;
  const int handle = OpenForReading(folder, path);
  if (handle < 0) return -1;
  UINT64 size = 0;
  platform::NativeFile* file = folder.FileOf(handle);
  // Looks for the trailer at the very end of the file, where IsStorageWithMarker looks just before
  // the marker.
  return file->GetSize(size) && container_format::HasTrailer(*file, size) ? 1 : 0;
}

bool CUnfsFile::Matches(std::size_t index, const std::string& pattern) const {
  const CUnfsEntry& entry = entries_[index];
  // The test for free comes first, since a free entry has no name to dereference.
  return !entry.IsFree() && MatchWildcardA(*entry.GetName(), pattern, false);
}

void CUnfsFile::Fill(const CUnfsEntry& entry, UnfsFindData* data) const {
  *data = UnfsFindData();
  data->dwFileAttributes = entry.attributes;
  data->ftCreationTime = entry.creationTime;
  data->ftLastAccessTime = entry.lastAccessTime;
  data->ftLastWriteTime = entry.lastWriteTime;
  data->nFileSizeLow = entry.size;
  SetFindName(data, entry.GetName() ? *entry.GetName() : std::string());
}

int CUnfsFile::FindFirst(std::string_view pattern, UnfsFindData* data) {
  if (!open_ || !data) return -1;
  const std::string text(pattern);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (Matches(i, text)) {
      Fill(entries_[i], data);
      const int handle = NextOldHandle();
      // Unlike a folder search this one stores no results, only the pattern and the index of the
      // last match; FindNext scans on from there in entries_ as it is at that moment.
      searches_.emplace(handle, Search{text, i});
      return handle;
    }
  }
  return -1;
}

int CUnfsFile::FindNext(int handle, UnfsFindData* data) {
  auto it = searches_.find(handle);
  if (!open_ || !data || it == searches_.end()) return 0;
  for (std::size_t i = it->second.index + 1; i < entries_.size(); ++i) {
    if (Matches(i, it->second.pattern)) {
      it->second.index = i;
      Fill(entries_[i], data);
      return 1;
    }
  }
  // Parks a finished search at the end, so that calling again on an unchanged directory does not
  // repeat the last match.
  it->second.index = entries_.size();
  return 0;
}

int CUnfsFile::FindClose(int handle) {
  return open_ && searches_.erase(handle) ? 1 : 0;
}

// The index is valid only until entries are added or removed. On a closed container the list is
// empty, so the answer is -1 without a test of open_.
int CUnfsFile::Find(std::string_view name) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!entries_[i].IsFree() && EqualNoCase(*entries_[i].GetName(), name))
      return static_cast<int>(i);
  }
  return -1;
}

int CUnfsFile::SetEntrySecondText(std::string_view name, std::string_view text) {
  const int index = Find(name);
  if (!open_ || index < 0) return 0;
  entries_[static_cast<std::size_t>(index)].SetSecondText(std::string(text));
  dirty_ = true;
  return 1;
}

// Turns entry i, which must exist, into free room and joins it with free neighbours, so that two
// free entries do not come to stand side by side.
void CUnfsFile::FreeEntry(std::size_t i) {
  entries_[i].SetName(std::nullopt);
  if (i + 1 == entries_.size()) {
    entries_.pop_back();
    // At the end no free room is kept: with A, a free entry and B, freeing B removes both and
    // leaves A as the last.
    if (!entries_.empty() && entries_.back().IsFree()) entries_.pop_back();
  } else {
    // The next neighbour is joined first, because erasing it leaves index i valid. With sizes 10
    // (free), 20, 30 (free) and 5, freeing the 20 gives 50, then 60, and the list ends as 60
    // (free) and 5.
    if (entries_[i + 1].IsFree()) {
      entries_[i].size += entries_[i + 1].size;
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    if (i > 0 && entries_[i - 1].IsFree()) {
      entries_[i - 1].size += entries_[i].size;
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  DWORD data = 0;
  for (const CUnfsEntry& entry : entries_) data += entry.size;
  dataSize_ = data;
  entryCount_ = static_cast<DWORD>(entries_.size());
}

int CUnfsFile::Delete(std::string_view name) {
  const int index = open_ ? Find(name) : -1;
  // An entry that a read handle still uses is not removed; the handle must be closed first.
  if (index < 0 || entries_[static_cast<std::size_t>(index)].readers > 0) return 0;
  FreeEntry(static_cast<std::size_t>(index));
  dirty_ = true;
  return 1;
}

int CUnfsFile::AddFromFile(platform::NativeFile& source, UINT64 size, DWORD attributes,
                           const FILETIME& creation, const FILETIME& lastWrite,
                           const FILETIME& lastAccess, std::string_view name) {
  // The new data is placed before a replaced entry gives up its room, so both must fit into 32
  // bits together, even if the final size would be smaller.
  if (size > 0xFFFFFFFFu || static_cast<UINT64>(dataSize_) + size > 0xFFFFFFFFu) return 0;
  const int existing = Find(name);
  if (existing >= 0 && entries_[static_cast<std::size_t>(existing)].readers > 0) return 0;
  // The data goes to the staging file first; the directory changes only when it is whole.
  if (!staging_) {
    // Made by the first addition and shared by later ones, each written behind the last, until
    // CloseFiles drops it.
    staging_ = std::make_unique<platform::TempFile>();
    if (!staging_->Create(realPath_.parent_path(), kTempPrefix, kTempSuffix)) {
      staging_.reset();
      return 0;
    }
  }
  platform::NativeFile& staging = staging_->File();
  UINT64 stageAt = 0;
  staging.GetSize(stageAt);
  std::vector<BYTE> buffer(static_cast<std::size_t>(std::min<UINT64>(size, kCopyChunk)));
  UINT64 done = 0;
  bool stopped = false;
  while (done < size && !stopped) {
    const std::size_t chunk = static_cast<std::size_t>(std::min<UINT64>(size - done, kCopyChunk));
    const std::size_t got = source.Read(buffer.data(), chunk);
    if (got == 0 || staging.WriteAt(stageAt + done, buffer.data(), got) != got) break;
    done += got;
    // A nonzero answer stops the copy, but after the last chunk nothing is missing any more and
    // the entry is still added.
    if (sink_ && sink_->OnProgress(this, done, size) != 0) stopped = true;
  }
  if (done < size) {
    // Cuts off the partial data, so a failed addition leaves neither bytes in the staging file nor
    // a change in the directory.
    staging.Truncate(stageAt);
    return 0;
  }

  CUnfsEntry entry;
  entry.SetName(std::string(name));
  entry.size = static_cast<DWORD>(size);
  entry.attributes = attributes;
  entry.creationTime = creation;
  entry.lastWriteTime = lastWrite;
  entry.lastAccessTime = lastAccess;
  entry.source = stageAt;
  entry.staged = true;
  entry.id = nextId_++;
  // The id is remembered, not the index, because the insertion below can shift the replaced entry.
  // 0 means that nothing is replaced.
  const unsigned replacedId = existing >= 0 ? entries_[static_cast<std::size_t>(existing)].id : 0;

  // Picks the smallest free entry that is large enough, with entries_.size() standing for none.
  // For 50 bytes and free sizes of 100, 40 and 60 it takes the 60.
  std::size_t chosen = entries_.size();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].IsFree() && entries_[i].size >= size &&
        (chosen == entries_.size() || entries_[i].size < entries_[chosen].size))
      chosen = i;
  }
  if (chosen == entries_.size()) {
    entry.offset = dataSize_;
    entries_.push_back(std::move(entry));
  } else {
    // The new entry takes the front of the free room and the rest stays free behind it: room of 60
    // at offset 500 becomes the entry at 500 and 10 free bytes at 550.
    entry.offset = entries_[chosen].offset;
    entries_[chosen].offset += static_cast<DWORD>(size);
    entries_[chosen].size -= static_cast<DWORD>(size);
    const bool exact = entries_[chosen].size == 0;
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(chosen), std::move(entry));
    // An exact fit leaves free room of size 0. The insertion has pushed it one place on, hence the
    // + 1.
    if (exact) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(chosen) + 1);
  }
  DWORD data = 0;
  for (const CUnfsEntry& e : entries_) data += e.size;
  dataSize_ = data;
  entryCount_ = static_cast<DWORD>(entries_.size());
  // Done last, so the old entry stays in place until the new one is in the list. Its room can
  // therefore serve only later additions.
  if (replacedId) FreeEntry(IndexOfId(replacedId));
  dirty_ = true;
  return 1;
}

int CUnfsFile::AddFile(std::string_view diskPath, std::string_view name) {
  if (!open_ || name.empty()) return 0;
  std::string folderPath, fileName;
  storage_detail::BasicStorageFolder<NarrowNames> folder;
  unfs::FileInfo info;
  if (!SplitFullPathA(diskPath, folderPath, fileName) || folder.Open(folderPath, 4) != 1 ||
      folder.GetFileInfo(fileName, info) != 1 ||
      (info.attributes & storage_detail::FILE_ATTRIBUTE_DIRECTORY))
    return 0;
  const auto handle =
      folder.OpenFile(fileName, storage_detail::GENERIC_READ, storage_detail::OPEN_EXISTING);
  platform::NativeFile* source = folder.FileOf(handle);
  if (!source) return 0;
  // The size was taken before the copy: bytes appended to the disk file since then are ignored,
  // and a file that has become shorter makes the addition fail.
  return AddFromFile(*source, info.size, info.attributes, info.creationTime, info.lastWriteTime,
                     info.lastAccessTime, name);
}

CUnfsFile::Handle* CUnfsFile::FindHandle(int handle) {
  auto it = handles_.find(handle);
  return open_ && it != handles_.end() ? &it->second : nullptr;
}

int CUnfsFile::OpenFile(std::string_view name, DWORD access, DWORD disposition) {
  if (!open_) return -1;
  Handle handle;
  handle.name = std::string(name);
  // A writer gets an empty temp file of its own, and the directory does not know of it before
  // CloseHandle; an entry of the same name stays readable until then. Write access wins when both
  // kinds are asked for.
  if (access & storage_detail::GENERIC_WRITE) {
    handle.write = true;
    handle.temp = std::make_unique<platform::TempFile>();
    if (!handle.temp->Create(realPath_.parent_path(), kTempPrefix, kTempSuffix)) return -1;
  } else if (access & storage_detail::GENERIC_READ) {
    const int index = Find(name);
    if (index < 0) return -1;
    CUnfsEntry& entry = entries_[static_cast<std::size_t>(index)];
    // Blocks Delete and replacement of this entry until CloseHandle counts it down again.
    entry.readers++;
    handle.entry = entry.id;
  } else {
    return -1;
  }
  const int value = NextOldHandle();
  handles_.emplace(value, std::move(handle));
  return value;
}

int CUnfsFile::CloseHandle(int value) {
  Handle* handle = FindHandle(value);
  if (!handle) return 0;
  if (!handle->write) {
    const std::size_t index = IndexOfId(handle->entry);
    if (index < entries_.size()) entries_[index].readers--;
    handles_.erase(value);
    return 0;
  }
  // Taken out before the erase, which destroys the handle and would take the temp file and the
  // name with it.
  std::unique_ptr<platform::TempFile> temp = std::move(handle->temp);
  const std::string name = handle->name;
  handles_.erase(value);
  platform::FileStatus status;
  // AddFromFile reads from the current position, which writing has left behind the data, so the
  // file goes back to its start.
  if (!temp->File().GetStatus(status) || !temp->File().Seek(0, 0)) return 0;
  return AddFromFile(temp->File(), status.size, storage_detail::AttributesOf(status),
                     status.creation, status.lastWrite, status.lastAccess, name);
}

int CUnfsFile::Write(int value, const void* buffer, DWORD count, DWORD* written) {
  Handle* handle = FindHandle(value);
  if (!handle || !handle->write || (!buffer && count)) return 0;
  const std::size_t n = handle->temp->File().Write(buffer, count);
  if (written) *written = static_cast<DWORD>(n);
  dirty_ = true;
  return n == count ? 1 : 0;
}

int CUnfsFile::Read(int value, void* buffer, DWORD count, DWORD* read) {
  Handle* handle = FindHandle(value);
  if (read) *read = 0;
  if (!handle || handle->write || (!buffer && count)) return 0;
  const std::size_t index = IndexOfId(handle->entry);
  if (index >= entries_.size()) return 0;
  const CUnfsEntry& entry = entries_[index];
  // Bytes left behind the position: with size 100, position 90 and a count of 50 only 10 are read.
  // At the end it is 0, and the call succeeds with nothing read.
  const UINT64 left = handle->position < entry.size ? entry.size - handle->position : 0;
  const std::size_t wanted = static_cast<std::size_t>(std::min<UINT64>(count, left));
  platform::NativeFile& from = entry.staged ? staging_->File() : file_;
  // Each handle brings its own position to ReadAt, so several readers can share one file without
  // disturbing each other.
  const std::size_t got = from.ReadAt(entry.source + handle->position, buffer, wanted);
  handle->position += got;
  if (read) *read = static_cast<DWORD>(got);
  return 1;
}

int CUnfsFile::Tell(int value) {
  Handle* handle = FindHandle(value);
  if (!handle) return 0;
  return static_cast<int>(handle->write ? handle->temp->File().Tell() : handle->position);
}

// A write handle answers the new position or -1, a read handle just 1.
int CUnfsFile::Seek(int value, int distance, int method) {
  Handle* handle = FindHandle(value);
  if (!handle) return 0;
  if (handle->write) {
    UINT64 position = 0;
    const INT64 d = method == 0 ? static_cast<INT64>(static_cast<DWORD>(distance)) : distance;
    return handle->temp->File().Seek(d, method, &position) ? static_cast<int>(position) : -1;
  }
  const std::size_t index = IndexOfId(handle->entry);
  const INT64 size = index < entries_.size() ? entries_[index].size : 0;
  INT64 position = static_cast<INT64>(handle->position);
  if (method == 0)
    position = static_cast<DWORD>(distance);
  else if (method == 1)
    position += distance;
  else if (method == 2)
    position = size - distance;
  // Method 2 counts back from the end: with size 100 a distance of 10 gives 90. A distance of -5
  // gives 105, which is held to 100, so a read position cannot leave the entry.
  handle->position = static_cast<UINT64>(std::clamp<INT64>(position, 0, size));
  return 1;
}

int CUnfsFile::Size(int value) {
  Handle* handle = FindHandle(value);
  if (!handle) return 0;
  if (handle->write) {
    UINT64 size = 0;
    return handle->temp->File().GetSize(size) ? static_cast<int>(size) : 0;
  }
  const std::size_t index = IndexOfId(handle->entry);
  return index < entries_.size() ? static_cast<int>(entries_[index].size) : 0;
}

int CUnfsFile::SetEnd(int value, int position) {
  Handle* handle = FindHandle(value);
  if (!handle || !handle->write) return 0;
  const UINT64 pos = static_cast<DWORD>(position);
  platform::NativeFile& file = handle->temp->File();
  return file.Seek(static_cast<INT64>(pos), 0) && file.Truncate(pos) ? 1 : 0;
}

int CUnfsFile::Extract(std::string_view name, std::string_view diskPath) {
  const int handle = OpenFile(name, storage_detail::GENERIC_READ, storage_detail::OPEN_EXISTING);
  if (handle < 0) return 0;
  // A copy, not a reference: the sink runs inside the loop, and additions or deletions it makes
  // would move entries_.
  const CUnfsEntry entry = entries_[IndexOfId(FindHandle(handle)->entry)];
  std::string folderPath, fileName;
  platform::TempFile out;
  // The temp file is made in the target's folder, and the target itself appears only after all
  // bytes have been copied.
  if (!SplitFullPathA(diskPath, folderPath, fileName) || fileName.empty() ||
      !out.Create(NarrowNames::ToFs(folderPath), kTempPrefix, kTempSuffix)) {
    CloseHandle(handle);
    return 0;
  }
  std::vector<BYTE> buffer(kCopyChunk);
  UINT64 done = 0;
  while (done < entry.size) {
    DWORD got = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<UINT64>(entry.size - done, kCopyChunk));
    if (!Read(handle, buffer.data(), chunk, &got) || got == 0 ||
        out.File().Write(buffer.data(), got) != got)
      break;
    done += got;
    if (sink_ && sink_->OnProgress(this, done, entry.size) != 0) break;
  }
  // Reached from each way out of the loop, so the entry's reader count goes down again even when
  // the copy was stopped.
  CloseHandle(handle);
  if (done < entry.size) return 0;
  return storage_detail::PlaceExtractedFile(out, NarrowNames::ToFs(diskPath), entry.creationTime,
                                            entry.lastAccessTime, entry.lastWriteTime,
                                            entry.attributes)
             ? 1
             : 0;
}
