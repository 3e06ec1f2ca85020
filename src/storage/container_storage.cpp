/*
 * Keeps named entries in one container file: Open loads the directory into entries_, reads go
 * straight to the data area, and a change leaves the committed entries and directory untouched on
 * disk until a new directory is written. A change edits a Snapshot of the entries as a plan;
 * CommitPlan writes its directory and then makes entries_ match. One write handle at a time
 * streams into the container file and its entry waits in memory for the next write-back, while
 * others collect their bytes in temporary files. Nested calls take lock_ again, so it has to be
 * re-entrant.
 */
#include "storage/container_storage.h"

#include "platform/base/file_time.h"
#include "storage/container_format.h"
#include "storage/storage_paths.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace storage_detail {

namespace {

constexpr std::size_t kCopyChunk = 0x400000; // 4 MiB
// Free space is given back by a rewrite once it exceeds what the entries hold and this much.
constexpr UINT64 kCompactMinimumWaste = 64 * 1024;
constexpr std::string_view kTempPrefix = "ufs";
constexpr std::string_view kTempSuffix = ".tmp";

// Copies size bytes from source (at its current position) to file at offset; 1, -7 when the
// source gives out, -8 when a write fails.
int CopyIn(platform::NativeFile& source, platform::NativeFile& file, UINT64 offset, UINT64 size) {
  // The buffer stays within 4 MiB: for 10 MiB the loop asks for 4, 4 and 2 MiB. A size of 0 skips
  // the loop and succeeds.
  std::vector<BYTE> buffer(static_cast<std::size_t>(std::min<UINT64>(size, kCopyChunk)));
  UINT64 done = 0;
  while (done < size) {
    const std::size_t chunk = static_cast<std::size_t>(std::min<UINT64>(size - done, kCopyChunk));
    const std::size_t got = source.Read(buffer.data(), chunk);
    if (got == 0) return kStorageNotContainer;
    if (file.WriteAt(offset + done, buffer.data(), got) != got) return kStorageWriteFailed;
    done += got;
  }
  return kStorageOk;
}

} // namespace

template <class Traits> BasicStorageOpenFile<Traits>::BasicStorageOpenFile() {
  Reset();
}

// Close writes outstanding changes, but its result is lost here; a caller that must know whether
// they reached the disk calls Close itself.
template <class Traits> BasicStorageOpenFile<Traits>::~BasicStorageOpenFile() {
  if (this->open_) Close();
  Reset();
}

// Clears the state without writing anything; mode_, dirty_ and open_ are left to the callers. The
// order matters: read handles give back their entry locks while the entries still exist, the
// indexes go before the names they refer to, and the entries go before the block that
// LoadDirectory made them in.
template <class Traits> void BasicStorageOpenFile<Traits>::Reset() {
  std::lock_guard guard(lock_);
  for (auto& [value, handle] : handles_) {
    if (handle.entry) {
      handle.entry->readers--;
      handle.entry->lock.unlock();
    }
  }
  handles_.clear(); // write handles' temporary files are removed
  stream_ = kInvalidStorageHandle;
  index_.Clear();
  folded_.Clear();
  foldedBuilt_ = false;
  entries_.clear();
  block_.Free();
  committedEntries_ = 0;
  pendingFreed_.clear();
  infoChanged_ = false;
  magic_ = container_format::kMagic;
  totalLength_ = 0;
  headerSize_ = container_format::kHeaderSize;
  entryCount_ = 0;
  directorySize_ = 0;
  dataSize_ = 0;
  dataStart_ = 0;
  committedEnd_ = 0;
  markEnd_ = 0;
  tiled_ = true;
  file_.Close();
  pending_.reset();
  folderStorage_.Close();
  realPath_.clear();
  folder_.clear();
  path_.clear();
}

// --- Look-ups ----------------------------------------------------------------------------------

template <class Traits>
typename BasicStorageOpenFile<Traits>::Entry* BasicStorageOpenFile<Traits>::FindExact(View name) {
  const auto* slot = index_.Find(name);
  return slot ? slot->entry : nullptr;
}

// Adds and Delete look names up here, while opening for reading and the queries use FindExact. One
// entry under the folded name is answered from the slot; with two, say "A.txt" and "a.TXT", the
// slot's entry need not be the first in the directory, so the list is walked.
template <class Traits>
typename BasicStorageOpenFile<Traits>::Entry* BasicStorageOpenFile<Traits>::FindNoCase(View name) {
  if (!foldedBuilt_) {
    // Built on first use: a container opened for reading never needs it.
    foldedBuilt_ = true;
    folded_.Reserve(entries_.size());
    for (auto& entry : entries_)
      if (!entry->IsFree()) IndexFolded(*entry);
  }
  const auto* slot = folded_.Find(name);
  if (!slot) return nullptr;
  if (slot->count == 1) return slot->entry;
  // Names that differ only in case: the first in directory order.
  for (auto& entry : entries_) {
    if (!entry->IsFree() && Traits::EqualNoCase(*entry->name, name)) return entry.get();
  }
  return nullptr;
}

template <class Traits> void BasicStorageOpenFile<Traits>::IndexFolded(Entry& entry) {
  if (!foldedBuilt_) return;
  auto& slot = folded_.Insert(*entry.name);
  if (slot.count++ == 0) slot.Set(&entry);
}

template <class Traits> void BasicStorageOpenFile<Traits>::Index(Entry& entry) {
  index_.Insert(*entry.name).Set(&entry);
  IndexFolded(entry);
}

template <class Traits> void BasicStorageOpenFile<Traits>::Unindex(Entry& entry) {
  UnindexExact(entry);
  UnindexFolded(entry);
}

// With duplicate names the slot belongs to another entry, as LoadDirectory keeps the first; it is
// erased only when it points to this one.
template <class Traits> void BasicStorageOpenFile<Traits>::UnindexExact(Entry& entry) {
  if (auto* slot = index_.Find(*entry.name); slot && slot->entry == &entry) index_.Erase(*slot);
}

// Must run while the entry still has its name, which finds the slot and may be the slot's key.
// With a count of 2 and this entry standing for both, the count drops to 1 and the other entry
// takes over.
template <class Traits> void BasicStorageOpenFile<Traits>::UnindexFolded(Entry& entry) {
  if (!foldedBuilt_) return;
  auto* slot = folded_.Find(*entry.name);
  if (!slot) return;
  if (--slot->count == 0) {
    folded_.Erase(*slot);
    return;
  }
  if (slot->entry != &entry) return;
  // Another entry of the same folded name stands for it (and holds the slot's key from now on).
  for (auto& other : entries_) {
    if (other.get() != &entry && !other->IsFree() && folded_.Same(*other->name, *entry.name)) {
      slot->Set(other.get());
      return;
    }
  }
  // None left to hold the key: the slot goes rather than keep a name that is about to go.
  folded_.Erase(*slot);
}

// The pointer goes into handles_, so opening or erasing a handle can invalidate it.
template <class Traits>
typename BasicStorageOpenFile<Traits>::Handle*
BasicStorageOpenFile<Traits>::FindHandle(StorageHandle handle) {
  if (!this->open_) return nullptr;
  const auto it = FindHandleSlot(handle);
  return it == handles_.end() ? nullptr : &it->second;
}

template <class Traits>
typename BasicStorageOpenFile<Traits>::HandleList::iterator
BasicStorageOpenFile<Traits>::FindHandleSlot(StorageHandle handle) {
  // Values only grow, so the list, appended to, stays in their order.
  const auto it = std::lower_bound(handles_.begin(), handles_.end(), handle,
                                   [](const auto& item, StorageHandle v) { return item.first < v; });
  return it != handles_.end() && it->first == handle ? it : handles_.end();
}

template <class Traits> void BasicStorageOpenFile<Traits>::EraseHandle(StorageHandle handle) {
  if (const auto it = FindHandleSlot(handle); it != handles_.end()) handles_.erase(it);
}

template <class Traits>
void BasicStorageOpenFile<Traits>::FillInfo(const Entry& entry, FileInfo& info) const {
  info = FileInfo();
  info.creationTime = entry.creationTime;
  info.lastAccessTime = entry.lastAccessTime;
  info.lastWriteTime = entry.lastWriteTime;
  info.attributes = entry.attributes;
  info.size = entry.size;
  const String& name = entry.name ? *entry.name : String();
  info.SetName(name);
  String full = path_;
  full.append(Traits::Literal("::"));
  full.append(name);
  info.SetFullName(full);
}

template <class Traits> std::size_t BasicStorageOpenFile<Traits>::GetEntryCount() {
  std::lock_guard guard(lock_);
  return entries_.size();
}

template <class Traits> UINT64 BasicStorageOpenFile<Traits>::GetDataStart() {
  std::lock_guard guard(lock_);
  return dataStart_;
}

// While a new container is still a temporary file, the identity is that of whatever stands at
// realPath_, which the first write-back replaces.
template <class Traits>
bool BasicStorageOpenFile<Traits>::GetIdentity(platform::FileIdentity& identity) const {
  if (!this->open_) return false;
  if (pending_) return platform::GetFileIdentity(realPath_, identity);
  return platform::GetFileIdentity(file_, identity);
}

// --- Open and close ----------------------------------------------------------------------------

template <class Traits>
void BasicStorageOpenFile<Traits>::LoadDirectory(const container_format::Directory& dir) {
  headerSize_ = dir.headerSize;
  entryCount_ = dir.entryCount;
  directorySize_ = dir.directorySize;
  dataSize_ = dir.dataSize;
  dataStart_ = dir.dataStart;
  committedEnd_ = dir.end;
  tiled_ = dir.tiled;
  entries_.reserve(dir.records.size());
  index_.Reserve(dir.records.size());
  block_.Allocate(dir.records.size());
  for (const container_format::Record& record : dir.records) {
    EntryPtr entry(block_.Make(entries_.size()));
    entry->headSize = record.headSize;
    entry->recordLength = record.recordLength;
    entry->offset = record.offset;
    entry->size = record.size;
    entry->attributes = record.attributes;
    entry->creationTime = record.creation;
    entry->lastWriteTime = record.lastWrite;
    entry->lastAccessTime = record.lastAccess;
    if (!record.free) {
      // Decoded into a string of the entry's own, because the record's views point into bytes of
      // dir, which are gone when Open returns.
      entry->name = Traits::DecodeStoredName(
          reinterpret_cast<const BYTE*>(record.name.data()), record.name.size(),
          record.headSize == container_format::kOldRecordHeadSize);
      // The first of several entries with one name is the one found.
      if (auto& slot = index_.Insert(*entry->name); !slot.entry) slot.Set(entry.get());
      IndexFolded(*entry);
    }
    entries_.push_back(std::move(entry));
  }
}

// The paths, mode_ and open_ are set last, after all checks have passed. Failures past the opening
// of the folder call Reset, so no half-loaded directory stays behind.
template <class Traits> int BasicStorageOpenFile<Traits>::Open(View path, int mode) {
  std::lock_guard guard(lock_);
  if (this->open_) return kStorageAlreadyOpen;
  String folder, file;
  if (!SplitFullPathT<Traits>(path, folder, file) || file.empty()) return kStorageCannotOpen;
  Reset();
  // A file that exists but is no container leads to create mode too, and the first write-back then
  // replaces it.
  if (mode == kModeOpenOrCreate)
    mode = IsStorage(path) == kStorageOk ? kModeReadWrite : kModeCreate;
  if (mode != kModeRead && mode != kModeReadWrite && mode != kModeCreate) return kStorageCannotOpen;
  const int folderResult = folderStorage_.Open(folder, kModeReadWrite);
  if (folderResult != kStorageOk) return folderResult;

  String joined = folder;
  joined.append(file);
  fs::path real;
  if (!RealFsPath<Traits>(path, real)) {
    Reset();
    return kStorageCannotOpen;
  }

  if (mode == kModeCreate) {
    platform::FileStatus status;
    if (platform::QueryPathStatus(real, status) && status.isDirectory) {
      Reset();
      return kStorageCannotOpen;
    }
    // The new container grows in the target's own folder; an existing file at realPath_ stays as
    // it is until CommitPlan swaps the two.
    pending_ = std::make_unique<platform::TempFile>();
    if (!pending_->Create(real.parent_path(), kTempPrefix, kTempSuffix)) {
      Reset();
      return kStorageCannotOpen;
    }
    dirty_ = true; // even an empty container is written on Close
  } else {
    const unsigned access =
        mode == kModeRead ? platform::kFileRead : platform::kFileRead | platform::kFileWrite;
    if (!file_.Open(real, access, platform::FileDisposition::OpenExisting)) {
      Reset();
      return kStorageCannotOpen;
    }
    // dir.end can lie before size: with a container ending at 188 and an interrupted change
    // reaching to 500, the reader yields the one ending at 188, and opening for writing cuts the
    // file there.
    container_format::Directory dir;
    UINT64 size = 0;
    if (!file_.GetSize(size) || !container_format::ReadDirectoryOfFile(
                                    file_, size, container_format::Reader::Current, dir)) {
      Reset();
      return kStorageNotContainer;
    }
    // A change that did not finish left its bytes behind the container: they go (a container
    // opened only for reading is left as it is).
    if (dir.end < size && mode != kModeRead) file_.Truncate(dir.end);
    LoadDirectory(dir);
    committedEntries_ = entries_.size();
    dirty_ = false;
  }
  mode_ = mode;
  realPath_ = real;
  folder_ = folder;
  path_ = joined;
  this->open_ = true;
  return kStorageOk;
}

// The storage ends up closed whatever Flush returns; after a failed write-back the changes are
// lost and the result says so. An unfinished stream is dropped first, because CommitPlan would
// otherwise move its bytes to a temporary file for nothing.
template <class Traits> int BasicStorageOpenFile<Traits>::Close() {
  if (!this->open_) return kStorageNotOpen;
  {
    // A write handle still streaming goes without an entry.
    std::lock_guard guard(lock_);
    if (Handle* handle = FindHandle(stream_)) DropStream(*handle);
  }
  const int result = Flush();
  std::lock_guard guard(lock_);
  Reset();
  mode_ = 0;
  dirty_ = true;
  this->open_ = false;
  return result;
}

// Writes streamed entries and changed times and attributes as one new directory. The old
// directory's bytes turn into free space, hence the compaction check at the end. When the commit
// fails, ForgetPending takes the entry list back to what the disk holds.
template <class Traits> int BasicStorageOpenFile<Traits>::Flush() {
  std::lock_guard guard(lock_);
  if (!this->open_) return kStorageNotOpen;
  if (mode_ == kModeRead || !dirty_) return kStorageOk;
  if (const int tiled = MakeTiled(); tiled != kStorageOk) return tiled;
  Plan plan = Snapshot();
  if (!CommitPlan(plan)) {
    ForgetPending();
    return kStorageWriteFailed;
  }
  CompactIfWasteful();
  return kStorageOk;
}

template <class Traits> int BasicStorageOpenFile<Traits>::IsStorage(View path) {
  return IsContainerFileT<Traits>(path);
}

// --- Plans: the directory of the next state ----------------------------------------------------

template <class Traits>
typename BasicStorageOpenFile<Traits>::Plan BasicStorageOpenFile<Traits>::Snapshot() const {
  Plan plan;
  plan.reserve(entries_.size() + 2);
  for (const auto& entry : entries_) plan.push_back(Slot::Continuing(*entry));
  return plan;
}

// Relies on the slots following each other without gaps, so that the end of the last one is the
// size of the data area.
template <class Traits> UINT64 BasicStorageOpenFile<Traits>::PlanEnd(const Plan& plan) {
  return plan.empty() ? 0 : plan.back().offset + plan.back().size;
}

// Covers the old directory and the change mark with a free slot, so that the new directory lands
// behind them. With dataStart_ 0, 100 data bytes, a 60-byte directory and 28 bytes of header and
// trailer, committedEnd_ is 188 and markEnd_ 232; a plan ending at 100 gets a gap of 132 bytes and
// its directory goes to 232.
template <class Traits> void BasicStorageOpenFile<Traits>::ExtendToCommittedEnd(Plan& plan) const {
  const UINT64 written = std::max(committedEnd_, markEnd_);
  const UINT64 committed = written > dataStart_ ? written - dataStart_ : 0;
  const UINT64 end = PlanEnd(plan);
  if (end >= committed) return;
  if (!plan.empty() && plan.back().IsFree()) {
    plan.back().size += committed - end;
    return;
  }
  Slot gap;
  gap.offset = end;
  gap.size = committed - end;
  gap.creationTime = gap.lastWriteTime = gap.lastAccessTime = platform::CurrentFileTime();
  plan.push_back(std::move(gap));
}

// Frees slot i and merges it with free neighbours: 10 free, 20 freed and 5 free become one slot of
// 35. The right neighbour goes first, so i still names the same slot for the left merge. A freed
// last slot is removed, with a free one before it, and ExtendToCommittedEnd covers the bytes again
// at commit.
template <class Traits> void BasicStorageOpenFile<Traits>::FreeSlot(Plan& plan, std::size_t i) {
  plan[i].MakeFree();
  if (i + 1 == plan.size()) {
    plan.pop_back();
    if (!plan.empty() && plan.back().IsFree()) plan.pop_back();
    return;
  }
  if (plan[i + 1].IsFree()) {
    plan[i].size += plan[i + 1].size;
    plan.erase(plan.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  if (i > 0 && plan[i - 1].IsFree()) {
    plan[i - 1].size += plan[i].size;
    plan.erase(plan.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

template <class Traits>
bool BasicStorageOpenFile<Traits>::BuildPlanTail(const Plan& plan, std::string& tail) {
  // Summed before anything is appended, because the directory size and the entry count have to fit
  // 32-bit header fields.
  UINT64 directorySize = 0;
  for (const Slot& slot : plan)
    directorySize += container_format::kRecordHeadSize +
                     (slot.IsFree() ? 0 : Traits::StoredNameSize(slot.Name()));
  if (directorySize > 0xFFFFFFFFu || plan.size() > 0xFFFFFFFFu) return false;
  tail.clear();
  tail.reserve(static_cast<std::size_t>(directorySize) + container_format::kHeaderSize +
               container_format::kTrailerSize);
  for (const Slot& slot : plan) {
    const bool named = !slot.IsFree();
    container_format::AppendRecordHead(
        tail, slot.offset, slot.size, slot.attributes, slot.creationTime, slot.lastWriteTime,
        slot.lastAccessTime, named ? static_cast<DWORD>(Traits::StoredNameSize(slot.Name())) : 0);
    if (named) Traits::AppendStoredName(tail, slot.Name());
  }
  container_format::AppendHeaderAndTrailer(tail, static_cast<DWORD>(plan.size()),
                                           static_cast<DWORD>(directorySize), PlanEnd(plan));
  return true;
}

// Puts the plan on disk and then into memory. Until the new trailer ends the file, a reader goes
// back to the mark and takes the container in front of it, so the mark is written first and the
// directory after it. Fields and entries_ change only once all writes succeeded; undoing streamed
// entries after a failure is left to the caller.
template <class Traits> bool BasicStorageOpenFile<Traits>::CommitPlan(Plan& plan) {
  ParkStream(); // the directory goes where the stream writes
  if (!WriteChangeMark()) return false;
  ExtendToCommittedEnd(plan);
  std::string tail;
  platform::NativeFile& file = File();
  // Computed after the extension, so in a container on disk the tail starts at or behind markEnd_
  // and overwrites no byte of the old directory.
  const UINT64 tailPosition = dataStart_ + PlanEnd(plan);
  bool ok = BuildPlanTail(plan, tail) &&
            file.WriteAt(tailPosition, tail.data(), tail.size()) == tail.size() &&
            file.Truncate(tailPosition + tail.size());
  if (ok && pending_) {
    // The first write-back of mode 8 puts the new container in place of the old file.
    ok = pending_->ReplaceKeepingPermissions(realPath_);
    if (ok) {
      file_ = pending_->Release();
      pending_.reset();
    }
  }
  if (!ok) {
    CutBack();
    return false;
  }
  committedEnd_ = tailPosition + tail.size();
  // The used mark now lies inside a free slot; the next change writes its own behind the new
  // trailer.
  markEnd_ = 0;
  entryCount_ = static_cast<DWORD>(plan.size());
  directorySize_ = static_cast<DWORD>(tail.size() - container_format::kHeaderSize -
                                      container_format::kTrailerSize);
  dataSize_ = PlanEnd(plan);
  headerSize_ = container_format::kHeaderSize;
  totalLength_ = static_cast<DWORD>(directorySize_ + (dataSize_ & 0xFFFFFFFFu) + 28);
  ApplyPlan(plan);
  dirty_ = false;
  infoChanged_ = false;
  return true;
}

// Continued entries are moved into the new list, not copied, so the Entry pointers held by open
// read handles stay valid while offsets change.
template <class Traits> void BasicStorageOpenFile<Traits>::ApplyPlan(Plan& plan) {
  // A plan keeps the order of the entries it continues, so one walk pairs them up. Names only
  // go (freed or dropped entries) or come (new slots); the exact index changes just for those.
  // The folded one would look among the entries, half moved during the walk, for one to stand for
  // a name that goes: when names go it is dropped instead, and built again when next used.
  bool namesGo = false;
  auto forget = [this, &namesGo](Entry& entry) {
    if (!entry.name) return;
    UnindexExact(entry);
    namesGo = true;
  };
  std::vector<EntryPtr> next;
  next.reserve(plan.size());
  std::vector<Entry*> named;
  std::size_t j = 0;
  for (Slot& slot : plan) {
    EntryPtr entry;
    if (slot.existing) {
      while (j < entries_.size() && entries_[j].get() != slot.existing) {
        forget(*entries_[j]); // dropped: a merged free slot or a deleted entry, never read
        ++j;
      }
      entry = std::move(entries_[j++]);
      entry->onDisk = true;
      if (slot.freed) {
        forget(*entry);
        entry->name.reset();
      }
    } else {
      entry = EntryPtr(new Entry());
      if (slot.newName) {
        entry->name = std::move(slot.newName);
        named.push_back(entry.get());
      }
    }
    entry->headSize = container_format::kRecordHeadSize;
    entry->offset = slot.offset;
    entry->size = slot.size;
    entry->attributes = slot.attributes;
    entry->creationTime = slot.creationTime;
    entry->lastWriteTime = slot.lastWriteTime;
    entry->lastAccessTime = slot.lastAccessTime;
    entry->recordLength =
        static_cast<DWORD>(container_format::kRecordHeadSize +
                           (entry->name ? Traits::StoredNameSize(*entry->name) : 0));
    next.push_back(std::move(entry));
  }
  // Entries behind the last continued one were dropped from the plan, such as a freed last slot.
  // Their names leave the index before the assignment below destroys them.
  for (; j < entries_.size(); ++j) forget(*entries_[j]);
  entries_ = std::move(next);
  if (namesGo) {
    folded_.Clear();
    foldedBuilt_ = false;
  }
  for (Entry* entry : named) {
    Index(*entry);
  }
  committedEntries_ = entries_.size();
  pendingFreed_.clear();
}

// Rewrites when the free bytes reach 64 KiB and exceed the live ones, or when live entries hold no
// bytes. Free 100,000 against live 90,000 rewrites, free 60,000 against live 10 does not, and free
// 500 against live 0 does. A failed rewrite is ignored, because the container already committed
// still stands.
template <class Traits> void BasicStorageOpenFile<Traits>::CompactIfWasteful() {
  if (pending_ || mode_ == kModeRead) return;
  UINT64 waste = 0, live = 0;
  for (const auto& entry : entries_) (entry->IsFree() ? waste : live) += entry->size;
  if (waste == 0 || (live != 0 && (waste < kCompactMinimumWaste || waste <= live))) return;
  RewriteWhole();
}

// Brings a container with gaps or shared bytes into the form plans rely on; a shared range is
// copied for each entry that covers it. Later changes keep that form, so one successful rewrite is
// enough.
template <class Traits> int BasicStorageOpenFile<Traits>::MakeTiled() {
  if (tiled_) return kStorageOk;
  if (!RewriteWhole()) return kStorageWriteFailed;
  tiled_ = true;
  return kStorageOk;
}

// Copies the named entries back to back into a temporary file that then replaces the container. A
// at 0 with 100 bytes, a free slot of 132 and B at 232 become A at 0 and B at 100. No stream may
// be in progress, as its start would refer to the replaced file: callers park it first, have none
// yet, or find tiled_ already true.
template <class Traits> bool BasicStorageOpenFile<Traits>::RewriteWhole() {
  if (pending_ || mode_ == kModeRead) return false;
  platform::TempFile temp;
  if (!temp.Create(realPath_.parent_path(), kTempPrefix, kTempSuffix)) return false;
  platform::NativeFile& out = temp.File();
  // The bytes in front of the container stay as they are.
  if (!platform::CopyFileBytes(file_, 0, out, 0, dataStart_)) return false;
  Plan plan;
  UINT64 offset = 0;
  for (const auto& entry : entries_) {
    if (entry->IsFree()) continue;
    if (!platform::CopyFileBytes(file_, dataStart_ + entry->offset, out, dataStart_ + offset,
                                 entry->size))
      return false;
    plan.push_back(Slot::Continuing(*entry));
    plan.back().offset = offset;
    offset += entry->size;
  }
  std::string tail;
  if (!BuildPlanTail(plan, tail) ||
      out.WriteAt(dataStart_ + offset, tail.data(), tail.size()) != tail.size() ||
      !temp.ReplaceKeepingPermissions(realPath_))
    return false;
  file_ = temp.Release();
  markEnd_ = 0;
  committedEnd_ = dataStart_ + offset + tail.size();
  entryCount_ = static_cast<DWORD>(plan.size());
  directorySize_ = static_cast<DWORD>(tail.size() - container_format::kHeaderSize -
                                      container_format::kTrailerSize);
  dataSize_ = offset;
  ApplyPlan(plan);
  return true;
}

// --- Entries of streaming write handles --------------------------------------------------------

template <class Traits> UINT64 BasicStorageOpenFile<Traits>::FreeEnd() const {
  // Adopted streams can reach past the mark: with markEnd_ 232 and a streamed entry of 50 bytes at
  // 232, the next stream starts at 282.
  const UINT64 dataEnd = entries_.empty() ? 0 : entries_.back()->offset + entries_.back()->size;
  return std::max({dataStart_ + dataEnd, committedEnd_, markEnd_});
}

// Has to succeed before the first byte of a change is written in place. Called again during the
// same change it does nothing, as markEnd_ shows that the mark stands. A container still in its
// temporary file needs none, because the file at realPath_ does not change before the swap.
template <class Traits> bool BasicStorageOpenFile<Traits>::WriteChangeMark() {
  if (pending_ || markEnd_ != 0) return true;
  // Whatever lies behind the committed end belongs to no container.
  std::string mark;
  if (!file_.Truncate(committedEnd_) ||
      !container_format::BuildChangeMark(file_, committedEnd_, mark) ||
      file_.WriteAt(committedEnd_, mark.data(), mark.size()) != mark.size()) {
    file_.Truncate(committedEnd_);
    return false;
  }
  markEnd_ = committedEnd_ + mark.size();
  return true;
}

// Removes the mark and everything behind the committed container, so streamed entries in memory
// must be dropped as well, which ForgetPending does. For a container not yet in place
// committedEnd_ is 0 and its temporary file is emptied.
template <class Traits> void BasicStorageOpenFile<Traits>::CutBack() {
  File().Truncate(committedEnd_);
  markEnd_ = 0;
}

// Streamed entries are appended, so a list longer than at the last commit has some to write.
// Changed times and attributes alone do not count.
template <class Traits> bool BasicStorageOpenFile<Traits>::HasUnwritten() const {
  return entries_.size() != committedEntries_ || !pendingFreed_.empty();
}

// Lets AddFromFile and Delete plan from a directory that is on disk. The stream is parked even
// when nothing is unwritten, because the change that follows needs the space behind the container.
template <class Traits> bool BasicStorageOpenFile<Traits>::CommitPending() {
  ParkStream();
  if (!HasUnwritten()) return true;
  Plan plan = Snapshot();
  if (CommitPlan(plan)) return true;
  ForgetPending();
  return false;
}

// Moves the streaming handle's bytes to a temporary file to clear the container's end. The
// position goes with them, so the writer continues where it was, and from then on the handle works
// like other write handles.
template <class Traits> void BasicStorageOpenFile<Traits>::ParkStream() {
  Handle* handle = FindHandle(stream_);
  stream_ = kInvalidStorageHandle;
  if (!handle) return;
  handle->streaming = false;
  auto temp = std::make_unique<platform::TempFile>();
  const bool moved =
      temp->Create(realPath_.parent_path(), kTempPrefix, kTempSuffix) &&
      platform::CopyFileBytes(File(), handle->start, temp->File(), 0, handle->length) &&
      temp->File().Seek(static_cast<INT64>(handle->position), 0);
  File().Truncate(handle->start);
  // A handle whose bytes could not be moved writes nothing more and stores nothing.
  if (moved) handle->temp = std::move(temp);
}

template <class Traits> void BasicStorageOpenFile<Traits>::DropStream(Handle& handle) {
  // With nothing else to write, the change mark goes too: the file ends in its trailer again.
  if (HasUnwritten())
    File().Truncate(handle.start);
  else
    CutBack();
  handle.streaming = false;
  stream_ = kInvalidStorageHandle;
}

// Turns a finished stream into an entry in memory; its bytes already lie in their final place and
// the directory follows at the next write-back. With data up to 100 and start 232, a free slot of
// 132 bytes is appended at 100 and the entry at 232, which keeps the list tiled. If the entry to
// replace is being read, nothing changes and the caller drops the stream.
template <class Traits> bool BasicStorageOpenFile<Traits>::AdoptStream(Handle& handle) {
  Entry* replaced = FindNoCase(handle.name);
  if (replaced && replaced->readers > 0) return false;
  const FILETIME now = platform::CurrentFileTime();
  const UINT64 dataEnd = entries_.empty() ? 0 : entries_.back()->offset + entries_.back()->size;
  const UINT64 offset = handle.start - dataStart_;
  const auto append = [&](UINT64 at, UINT64 size) {
    EntryPtr entry(new Entry());
    entry->headSize = container_format::kRecordHeadSize;
    entry->recordLength = container_format::kRecordHeadSize;
    entry->offset = at;
    entry->size = size;
    entry->creationTime = entry->lastWriteTime = entry->lastAccessTime = now;
    entry->onDisk = false;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
  };
  // The old directory and the change mark, between the entries and the new bytes: a free slot.
  if (offset > dataEnd) append(dataEnd, offset - dataEnd);
  Entry* added = append(offset, handle.length);
  added->attributes = FILE_ATTRIBUTE_ARCHIVE;
  added->name = handle.name;
  added->recordLength =
      static_cast<DWORD>(container_format::kRecordHeadSize + Traits::StoredNameSize(handle.name));
  if (replaced) {
    // Both indexes find their slots by the name, so it is moved out only afterwards.
    Unindex(*replaced);
    // Only an entry on disk comes back when the write-back fails; a streamed one goes then.
    if (replaced->onDisk) pendingFreed_.emplace_back(replaced, std::move(*replaced->name));
    replaced->name.reset();
  }
  Index(*added);
  dirty_ = true;
  return true;
}

// Undoes streamed entries after a failed write-back, whose CutBack removed their bytes: entries
// past committedEntries_ go, and those they replaced get their names back. Handles on the former
// are closed first, while their entry locks still exist.
template <class Traits> void BasicStorageOpenFile<Traits>::ForgetPending() {
  // Read handles on the streamed entries that go are closed with them.
  for (auto it = handles_.begin(); it != handles_.end();) {
    Entry* entry = it->second.entry;
    if (!entry || entry->onDisk) {
      ++it;
      continue;
    }
    entry->readers--;
    entry->lock.unlock();
    it = handles_.erase(it);
  }
  for (std::size_t i = committedEntries_; i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (!entry.name) continue;
    Unindex(entry);
  }
  entries_.resize(std::min(committedEntries_, entries_.size()));
  // Undone in reverse: of two entries with the same name, the one freed first is indexed last and
  // so is the one FindExact returns again.
  for (auto it = pendingFreed_.rbegin(); it != pendingFreed_.rend(); ++it) {
    Entry& entry = *it->first;
    entry.name = std::move(it->second);
    Index(entry);
  }
  pendingFreed_.clear();
  // What is left to write: changed times and attributes, or a new container not yet in place.
  dirty_ = infoChanged_ || pending_ != nullptr;
}

// --- Changes -----------------------------------------------------------------------------------

template <class Traits>
int BasicStorageOpenFile<Traits>::AddFromFile(platform::NativeFile& source, UINT64 size,
                                              DWORD attributes, const FILETIME& creation,
                                              const FILETIME& lastWrite, const FILETIME& lastAccess,
                                              View name) {
  // The slots below are chosen by what the directory on disk holds.
  if (!CommitPending()) return kStorageWriteFailed;
  Entry* replaced = FindNoCase(name);
  if (replaced && replaced->readers > 0) return kStorageAlreadyOpen;
  if (const int tiled = MakeTiled(); tiled != kStorageOk) return tiled;
  if (!WriteChangeMark()) return kStorageWriteFailed;
  // MakeTiled may have rebuilt entries_ and dropped the folded index, so the name is looked up
  // again in the list the plan is made from.
  replaced = FindNoCase(name);

  Plan plan = Snapshot();
  // Best fit among the free slots (all of them free on disk too): the smallest that is large
  // enough, the first of equal ones. The replaced entry is not free yet, so its bytes stay.
  std::size_t chosen = plan.size();
  // Equal slots keep the first, as a later one has to be smaller than bound. For 25 bytes and free
  // slots of 50, 30 and 30, the first 30 is chosen and split into the new entry and 5 free bytes
  // behind it.
  UINT64 bound = 0x7FFFFFFFFFFFFFFFull;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].IsFree() && plan[i].size >= size && plan[i].size < bound) {
      bound = plan[i].size;
      chosen = i;
    }
  }
  Slot added;
  added.size = size;
  added.attributes = attributes;
  added.creationTime = creation;
  added.lastWriteTime = lastWrite;
  added.lastAccessTime = lastAccess;
  added.newName = String(name);
  std::size_t addedIndex = 0;
  if (chosen == plan.size()) {
    // Behind everything the file holds, the old directory included.
    ExtendToCommittedEnd(plan);
    added.offset = PlanEnd(plan);
    plan.push_back(added);
    addedIndex = plan.size() - 1;
  } else if (plan[chosen].size == size) {
    added.offset = plan[chosen].offset;
    plan[chosen] = added;
    addedIndex = chosen;
  } else {
    added.offset = plan[chosen].offset;
    plan[chosen].offset += size;
    plan[chosen].size -= size;
    plan.insert(plan.begin() + static_cast<std::ptrdiff_t>(chosen), added);
    addedIndex = chosen;
  }
  const UINT64 target = added.offset;
  if (replaced) {
    for (std::size_t i = 0; i < plan.size(); ++i) {
      if (i != addedIndex && plan[i].existing == replaced) {
        FreeSlot(plan, i);
        break;
      }
    }
  }

  // The bytes go into space the committed directory lists as free, or behind that container, so
  // cutting the file back after a failure leaves the old entries complete.
  const int copied = CopyIn(source, File(), dataStart_ + target, size);
  if (copied != kStorageOk) {
    CutBack();
    return copied;
  }
  if (!CommitPlan(plan)) return kStorageWriteFailed;
  CompactIfWasteful();
  return kStorageOk;
}

// Size and times are taken before the file is opened; if it shrinks in between, CopyIn runs dry
// and the add fails with kStorageNotContainer.
template <class Traits> int BasicStorageOpenFile<Traits>::AddFile(View diskPath, View name) {
  std::lock_guard guard(lock_);
  if (!this->open_) return kStorageNotOpen;
  if (mode_ == kModeRead) return kStorageReadOnly;
  String folder, file;
  if (!SplitFullPathT<Traits>(diskPath, folder, file) || file.empty()) return kStorageNotFound;
  BasicStorageFolder<Traits> source;
  const int opened = source.Open(folder, kModeReadWrite);
  if (opened != kStorageOk) return opened;
  FileInfo info;
  if (source.GetFileInfo(file, info) != kStorageOk || (info.attributes & FILE_ATTRIBUTE_DIRECTORY))
    return kStorageNotFound;
  const StorageHandle handle = source.OpenFile(file, GENERIC_READ, OPEN_EXISTING);
  platform::NativeFile* sourceFile = source.FileOf(handle);
  if (!sourceFile) return kStorageNotFound;
  return AddFromFile(*sourceFile, info.size, info.attributes, info.creationTime, info.lastWriteTime,
                     info.lastAccessTime, name);
}

// The entry's bytes stay in the file as free space until an addition uses them or a rewrite drops
// them. An entry with open readers is refused before anything is written.
template <class Traits> int BasicStorageOpenFile<Traits>::Delete(View name) {
  std::lock_guard guard(lock_);
  if (!this->open_) return kStorageNotOpen;
  if (mode_ == kModeRead) return kStorageReadOnly;
  Entry* entry = FindNoCase(name);
  if (!entry) return kStorageNotFound;
  if (entry->readers > 0) return kStorageAlreadyOpen;
  if (!CommitPending()) return kStorageWriteFailed;
  if (const int tiled = MakeTiled(); tiled != kStorageOk) return tiled;
  entry = FindNoCase(name);
  Plan plan = Snapshot();
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].existing == entry) {
      FreeSlot(plan, i);
      break;
    }
  }
  if (!CommitPlan(plan)) return kStorageWriteFailed;
  CompactIfWasteful();
  return kStorageOk;
}

// Changes memory only; times and attributes reach the file with the next directory. infoChanged_
// keeps the storage dirty when ForgetPending runs after a failed write-back. The size and name in
// info are ignored.
template <class Traits>
int BasicStorageOpenFile<Traits>::SetFileInfo(View name, const FileInfo& info) {
  std::lock_guard guard(lock_);
  Entry* entry = this->open_ ? FindExact(name) : nullptr;
  if (!entry) return kStorageTimesNotSet;
  entry->creationTime = info.creationTime;
  entry->lastWriteTime = info.lastWriteTime;
  entry->lastAccessTime = info.lastAccessTime;
  entry->attributes = info.attributes;
  dirty_ = true;
  infoChanged_ = true;
  return kStorageOk;
}

// --- Queries -----------------------------------------------------------------------------------

template <class Traits>
typename BasicStorageOpenFile<Traits>::FilesEnumPtr
BasicStorageOpenFile<Traits>::Enumerate(View pattern) {
  std::lock_guard guard(lock_);
  // The items are copies made under lock_, so later changes do not reach them. A closed storage
  // gives an empty enumeration.
  std::vector<FileInfo> items;
  if (this->open_) {
    for (const auto& entry : entries_) {
      if (entry->IsFree() || !MatchWildcardT<Traits>(*entry->name, pattern, false)) continue;
      FileInfo info;
      FillInfo(*entry, info);
      items.push_back(info);
    }
  }
  return FilesEnumPtr(new EnumImplByVal<FileInfo, FilesEnum>(std::move(items)));
}

template <class Traits> int BasicStorageOpenFile<Traits>::GetFileInfo(View name, FileInfo& info) {
  std::lock_guard guard(lock_);
  Entry* entry = this->open_ ? FindExact(name) : nullptr;
  if (!entry) return kStorageNotFound;
  FillInfo(*entry, info);
  return kStorageOk;
}

template <class Traits> int BasicStorageOpenFile<Traits>::Exists(View name) {
  std::lock_guard guard(lock_);
  if (!this->open_) return kStorageNotOpen;
  return FindExact(name) ? kStorageOk : kStorageNotFound;
}

// --- Entry streams -----------------------------------------------------------------------------

template <class Traits>
StorageHandle BasicStorageOpenFile<Traits>::OpenFile(View name, DWORD access, DWORD disposition) {
  std::lock_guard guard(lock_);
  if (!this->open_) return kInvalidStorageHandle;
  // Three kinds of handle come from here: a reader bound to an entry, a writer streaming into the
  // container file, and writers with a temporary file of their own. With both access bits set
  // writing wins, and Read then returns 0.
  Handle handle;
  handle.access = access;
  if (access & GENERIC_WRITE) {
    handle.name = String(name);
    if (mode_ == kModeRead) return kStorageReadOnly;
    // The temporary file is new, so there is nothing for these dispositions to open.
    if (disposition != CREATE_NEW && disposition != CREATE_ALWAYS && disposition != OPEN_ALWAYS)
      return kInvalidStorageHandle;
    handle.write = true;
    if (stream_ == kInvalidStorageHandle) {
      // The stream writes behind everything the container on disk holds, after the change mark
      // (written with its first byte).
      if (MakeTiled() != kStorageOk) return kInvalidStorageHandle;
      // With committedEnd_ 188 and no mark yet, FreeEnd gives 188 and the stream starts at 232,
      // which leaves 44 bytes for the mark. A mark already written is counted by FreeEnd, and a
      // container not yet in place has none.
      handle.streaming = true;
      handle.start = FreeEnd() + (pending_ || markEnd_ ? 0 : container_format::kChangeMarkSize);
    } else {
      handle.temp = std::make_unique<platform::TempFile>();
      if (!handle.temp->Create(realPath_.parent_path(), kTempPrefix, kTempSuffix))
        return kInvalidStorageHandle;
    }
  } else if (access & GENERIC_READ) {
    Entry* entry = FindExact(name);
    if (!entry) return kInvalidStorageHandle;
    // Held until the handle is closed. The readers count is what Delete, AddFromFile and
    // AdoptStream test before they free an entry.
    entry->lock.lock();
    entry->readers++;
    handle.entry = entry;
  } else {
    return kInvalidStorageHandle;
  }
  const StorageHandle value = NextStorageHandle();
  if (handle.streaming) stream_ = value;
  handles_.emplace_back(value, std::move(handle));
  return value;
}

// Closing is what stores a written file: a stream is adopted where it lies, a temporary file is
// copied in by AddFromFile. False from a write handle means its file was not stored.
template <class Traits> bool BasicStorageOpenFile<Traits>::CloseHandle(StorageHandle value) {
  std::lock_guard guard(lock_);
  Handle* handle = FindHandle(value);
  if (!handle) return false;
  if (!handle->write) {
    handle->entry->readers--;
    handle->entry->lock.unlock();
    EraseHandle(value);
    return true;
  }
  if (handle->streaming) {
    stream_ = kInvalidStorageHandle;
    const bool adopted = AdoptStream(*handle);
    if (!adopted) DropStream(*handle);
    EraseHandle(value);
    if (!adopted) return false;
    // Replaced entries keep their bytes until the next write-back: once they outgrow what the
    // entries hold, the directory is written and the free space given back.
    UINT64 waste = 0, live = 0;
    for (const auto& entry : entries_) (entry->IsFree() ? waste : live) += entry->size;
    if (waste > kCompactMinimumWaste && waste > live) {
      if (!CommitPending()) return false;
      CompactIfWasteful();
    }
    return true;
  }
  // Taken out before EraseHandle ends the handle; AddFromFile may also erase other handles, so no
  // pointer into handles_ is kept across it.
  std::unique_ptr<platform::TempFile> temp = std::move(handle->temp);
  const String name = handle->name;
  EraseHandle(value);
  if (!temp) return false; // its bytes were lost
  platform::NativeFile& file = temp->File();
  platform::FileStatus status;
  // CopyIn reads from the current position, which the writer may have left anywhere.
  if (!file.GetStatus(status) || !file.Seek(0, 0)) return false;
  const int result = AddFromFile(file, status.size, AttributesOf(status), status.creation,
                                 status.lastWrite, status.lastAccess, name);
  return result == kStorageOk;
}

// Ends a write handle without storing an entry; a read handle is closed as usual.
template <class Traits> void BasicStorageOpenFile<Traits>::DiscardHandle(StorageHandle value) {
  std::lock_guard guard(lock_);
  Handle* handle = FindHandle(value);
  if (handle && handle->write) {
    if (handle->streaming) DropStream(*handle);
    EraseHandle(value); // a temporary file goes with it
  } else if (handle)
    CloseHandle(value);
}

template <class Traits>
DWORD BasicStorageOpenFile<Traits>::Write(StorageHandle value, const void* buffer, DWORD count) {
  std::lock_guard guard(lock_);
  Handle* handle = FindHandle(value);
  if (!handle || !handle->write || (!buffer && count)) return 0;
  if (handle->streaming) {
    // The first write puts the mark into the room OpenFile left in front of start.
    if (!WriteChangeMark()) return 0;
    const std::size_t written = File().WriteAt(handle->start + handle->position, buffer, count);
    handle->position += written;
    // Rewriting after a seek back must not shorten the stream: with length 100 and 10 bytes
    // written at 20, position becomes 30 and length stays 100.
    handle->length = std::max(handle->length, handle->position);
    return static_cast<DWORD>(written);
  }
  return handle->temp ? static_cast<DWORD>(handle->temp->File().Write(buffer, count)) : 0;
}

template <class Traits>
DWORD BasicStorageOpenFile<Traits>::Read(StorageHandle value, void* buffer, DWORD count) {
  std::lock_guard guard(lock_);
  Handle* handle = FindHandle(value);
  if (!handle || handle->write || (!buffer && count)) return 0;
  const Entry& entry = *handle->entry;
  if (handle->position >= entry.size) return 0;
  const UINT64 wanted = std::min<UINT64>(count, entry.size - handle->position);
  // The offset is taken from the entry on each call, so a rewrite that moves the entry between two
  // reads does not disturb the handle.
  const std::size_t got = File().ReadAt(dataStart_ + entry.offset + handle->position, buffer,
                                        static_cast<std::size_t>(wanted));
  handle->position += got;
  return static_cast<DWORD>(got);
}

// The kinds of handle differ at the edges: a stream refuses a target before 0 but may go past its
// end, while a reader is clamped to its entry, so 90 plus 20 in an entry of 100 gives 100.
template <class Traits>
bool BasicStorageOpenFile<Traits>::Seek(StorageHandle value, INT64 distance, int method) {
  std::lock_guard guard(lock_);
  Handle* handle = FindHandle(value);
  if (!handle) return false;
  if (handle->write && handle->streaming) {
    // As a file's own position: from the start, the current place or the end, never before 0.
    const INT64 base = method == 1   ? static_cast<INT64>(handle->position)
                       : method == 2 ? static_cast<INT64>(handle->length)
                                     : 0;
    INT64 position = 0;
    if ((method < 0 || method > 2) || __builtin_add_overflow(base, distance, &position) ||
        position < 0)
      return false;
    handle->position = static_cast<UINT64>(position);
    return true;
  }
  if (handle->write) return handle->temp && handle->temp->File().Seek(distance, method);
  const INT64 size = static_cast<INT64>(std::min<UINT64>(handle->entry->size, INT64_MAX));
  INT64 position = static_cast<INT64>(handle->position);
  auto add = [](INT64 a, INT64 b) {
    INT64 r = 0;
    // An overflowing sum sticks to the limit on its side, and the clamp below turns that into 0 or
    // size.
    if (__builtin_add_overflow(a, b, &r)) return b < 0 ? INT64_MIN : INT64_MAX;
    return r;
  };
  if (method == 0)
    position = distance;
  else if (method == 1)
    position = add(position, distance);
  else if (method == 2)
    position = add(size, distance);
  position = std::clamp<INT64>(position, 0, size);
  handle->position = static_cast<UINT64>(position);
  return true;
}

template <class Traits> UINT64 BasicStorageOpenFile<Traits>::Tell(StorageHandle value) {
  std::lock_guard guard(lock_);
  Handle* handle = FindHandle(value);
  if (!handle) return 0;
  if (handle->write && !handle->streaming) return handle->temp ? handle->temp->File().Tell() : 0;
  return handle->position;
}

template <class Traits>
bool BasicStorageOpenFile<Traits>::SetEnd(StorageHandle value, INT64 position) {
  std::lock_guard guard(lock_);
  Handle* handle = FindHandle(value);
  if (!handle || !handle->write || position < 0) return false;
  if (handle->streaming) {
    // The stream is last in the file, so the cut takes only its own bytes. The mark has to stand
    // first, because writing it later would truncate the file to committedEnd_ and undo the new
    // length.
    if (!WriteChangeMark() || !File().Truncate(handle->start + static_cast<UINT64>(position)))
      return false;
    handle->position = handle->length = static_cast<UINT64>(position);
    return true;
  }
  if (!handle->temp) return false;
  platform::NativeFile& file = handle->temp->File();
  return file.Seek(position, 0) && file.Truncate(static_cast<UINT64>(position));
}

// A stream reports the length reached so far; a write handle whose temporary file was lost reports
// 0.
template <class Traits> UINT64 BasicStorageOpenFile<Traits>::GetSize(StorageHandle value) {
  std::lock_guard guard(lock_);
  Handle* handle = FindHandle(value);
  if (!handle) return 0;
  if (!handle->write) return handle->entry->size;
  if (handle->streaming) return handle->length;
  UINT64 size = 0;
  return handle->temp && handle->temp->File().GetSize(size) ? size : 0;
}

// Fills a temporary file in the target's folder and puts it in place at the end, so a failed copy
// leaves an existing target alone. lock_ is not held over the loop: Read takes it for each chunk,
// and the open read handle keeps Delete and additions from freeing the entry meanwhile.
template <class Traits> int BasicStorageOpenFile<Traits>::ExtractFile(View name, View diskPath) {
  if (!this->open_) return kStorageNotOpen;
  String folder, file;
  platform::TempFile temp;
  if (!SplitFullPathT<Traits>(diskPath, folder, file) || file.empty()) return kStorageCannotOpen;
  const fs::path target = Traits::ToFs(diskPath);
  platform::FileStatus status;
  if ((platform::QueryPathStatus(target, status) && status.isDirectory) ||
      !temp.Create(Traits::ToFs(folder), kTempPrefix, kTempSuffix))
    return kStorageCannotOpen;
  const StorageHandle handle = OpenFile(name, GENERIC_READ, OPEN_EXISTING);
  if (handle < 0) return kStorageNotFound;
  FileInfo info;
  {
    std::lock_guard guard(lock_);
    FillInfo(*FindHandle(handle)->entry, info);
  }
  int result = kStorageOk;
  std::vector<BYTE> buffer(static_cast<std::size_t>(std::min<UINT64>(info.size, kCopyChunk)));
  UINT64 done = 0;
  while (done < info.size) {
    const DWORD chunk = static_cast<DWORD>(std::min<UINT64>(info.size - done, kCopyChunk));
    const DWORD got = Read(handle, buffer.data(), chunk);
    if (got == 0) {
      result = kStorageNotContainer;
      break;
    }
    if (temp.File().Write(buffer.data(), got) != got) {
      result = kStorageWriteFailed;
      break;
    }
    done += got;
  }
  CloseHandle(handle);
  if (result != kStorageOk) return result;
  return PlaceExtractedFile(temp, target, info.creationTime, info.lastAccessTime,
                            info.lastWriteTime, info.attributes)
             ? kStorageOk
             : kStorageWriteFailed;
}

// The member definitions are in this .cpp, so both name types are instantiated here; a third would
// need its own line.
template class BasicStorageOpenFile<WideNames>;
template class BasicStorageOpenFile<NarrowNames>;

} // namespace storage_detail
