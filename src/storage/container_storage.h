#pragma once
// One open container file (format in container_format.h) behind the storage interface: the
// directory is held in memory, entries are served as streams through handles, disk files are
// added as entries, entries are extracted and deleted.
//
// Keeping the old container whole. A change never writes over anything the container on disk
// still refers to: new data goes into space that the directory on disk counts as free, or behind
// the end of the file; then the new directory, header and trailer are written behind everything,
// trailer last, which makes the change. The space of the old directory becomes a free slot. When
// any of these writes fails, the file is cut back to its old length and the directory in memory
// is left as it was, so the container reads exactly as before the operation. A replaced or
// deleted entry keeps its bytes until the new directory is in place.
//
// A crash part-way leaves no chance to cut back, so the first byte a change puts behind the old
// trailer is a change mark (container_format.h): until the new trailer ends the file, a reader
// takes the container in front of the mark, whole, and opening the file for writing cuts the
// unfinished change away.
//
// Adding a disk file and deleting write the directory back at once. A write handle streams its
// bytes straight to the free end of the file; closing it makes the entry in memory, and the
// directory is written once, by the next Flush or Close (or the next addition or deletion). Until
// then the entries it replaced keep their bytes, and a failed write-back cuts the file back and
// forgets those entries again. One write handle streams at a time; one opened while another
// streams writes to a temporary file and is added from it when closed, as is a streaming one
// that is still open when the directory must be written.
//
// Mode 8 builds the new container in a temporary file in the container's folder, which is renamed
// over the old file when the first change (or Close) is written back; until then the old file
// stays as it was. When free space grows larger than what the entries hold, the container is
// rewritten without it into a temporary file that is renamed over the old one. A container read
// with entries that do not tile its data area (gaps, or two entries over the same bytes) is
// rewritten that way before its first change.
//
// Temporary files (of mode 8, of rewrites and of write handles that do not stream) get unique
// names "ufs*.tmp" in the container's folder and are kept open while they are used.

#include "platform/base/file_identity.h"
#include "platform/base/native_file.h"
#include "platform/base/temp_file.h"
#include "storage/container_format.h"
#include "storage/folder_storage.h"
#include "storage/name_index.h"
#include "storage/storage.h"

#include <filesystem>
#include <memory>
#include <new>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace storage_detail {

// One directory entry in memory. What a read handle touches (the lock, the reader count, offset
// and size) comes first, side by side, so that reading an entry costs few cache misses.
template <class Traits> struct BasicContainerEntry {
  using String = typename Traits::String;

  // Held by every open read handle of the entry.
  std::recursive_mutex lock;
  unsigned readers = 0;
  UINT64 offset = 0;
  UINT64 size = 0;

  std::optional<String> name; // none for a free slot
  DWORD headSize = 56;
  DWORD recordLength = 56;
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  FILETIME creationTime;
  FILETIME lastWriteTime;
  FILETIME lastAccessTime;
  // The directory on disk holds the entry (false for one streamed since the last write-back).
  bool onDisk = true;
  // The entry lives in the block of the entries read from the directory (EntryBlock).
  bool inBlock = false;

  bool IsFree() const { return !name.has_value(); }
};

// The entries read from a directory, made in one allocation, in directory order (which is the
// order they are mostly read in). Each is released on its own through EntryRelease; the block
// goes when it is freed, after all of them.
template <class Entry> class EntryBlock {
public:
  EntryBlock() = default;
  EntryBlock(const EntryBlock&) = delete;
  EntryBlock& operator=(const EntryBlock&) = delete;
  ~EntryBlock() { Free(); }

  // Room for count entries (the block must be free); made one by one with Make.
  void Allocate(std::size_t count) {
    if (count == 0) return;
    items_ = static_cast<Entry*>(
        ::operator new(sizeof(Entry) * count, std::align_val_t(alignof(Entry))));
  }
  Entry* Make(std::size_t i) {
    Entry* entry = ::new (static_cast<void*>(items_ + i)) Entry();
    entry->inBlock = true;
    return entry;
  }
  void Free() {
    if (items_) ::operator delete(items_, std::align_val_t(alignof(Entry)));
    items_ = nullptr;
  }

private:
  Entry* items_ = nullptr;
};

// Releases an entry of either kind: one of the block is only destroyed.
template <class Entry> struct EntryRelease {
  void operator()(Entry* entry) const {
    if (entry->inBlock)
      std::destroy_at(entry);
    else
      delete entry;
  }
};

template <class Traits> class BasicStorageOpenFile : public BasicStorage<Traits> {
  using Base = BasicStorage<Traits>;

public:
  using typename Base::Char;
  using typename Base::FileInfo;
  using typename Base::FilesEnum;
  using typename Base::FilesEnumPtr;
  using typename Base::String;
  using typename Base::View;
  using Entry = BasicContainerEntry<Traits>;
  using EntryPtr = std::unique_ptr<Entry, EntryRelease<Entry>>;
  VANTOREL_STORAGE_USING_OVERLOADS(Base);

  BasicStorageOpenFile();
  ~BasicStorageOpenFile() override;

  // The full path of the open container; empty when closed.
  const Char* GetPath() override { return path_.c_str(); }
  // Entries that are not free and whose names match (MatchWildcard, case-insensitive), in
  // directory order. Never null.
  [[nodiscard]] FilesEnumPtr Enumerate(View pattern) override;
  // The entry with exactly this name: 1; -1 absent or not open.
  int GetFileInfo(View name, FileInfo& info) override;
  // Times and attributes into the entry with exactly this name, written back with the next
  // change or Flush: 1; -14 absent or not open.
  int SetFileInfo(View name, const FileInfo& info) override;
  // Stores a disk file as the named entry, replacing one whose name differs only in case:
  // 1; -6 not open; -18 mode 2; -1 source missing; -4 the replaced entry is open for reading;
  // -7 source read failed; -8 write or write-back failed (the container is as before).
  int AddFile(View diskPath, View name) override;
  // Writes the entry to a disk file (through a temporary file beside it, so a failure leaves an
  // existing disk file whole): 1; -6; -5 not creatable; -1 entry absent; -7 read; -8 write.
  int ExtractFile(View name, View diskPath) override;
  // Deletes the first entry whose name equals this one without regard to case: 1; -6; -18;
  // -1 absent; -4 open for reading; -8 write-back failed (the entry is kept).
  int Delete(View name) override;
  int Exists(View name) override;
  // GENERIC_WRITE: a write handle streaming to the free end of the container (or to a temporary
  // file), made the entry by CloseHandle (-18 in mode 2). GENERIC_READ: a read handle on the
  // entry with exactly this name. -1 else.
  StorageHandle OpenFile(View name, DWORD access, DWORD disposition) override;
  // A write handle makes its bytes the entry: whether that succeeded.
  bool CloseHandle(StorageHandle handle) override;
  DWORD Write(StorageHandle handle, const void* buffer, DWORD count) override;
  DWORD Read(StorageHandle handle, void* buffer, DWORD count) override;
  bool Seek(StorageHandle handle, INT64 distance, int method) override;
  UINT64 Tell(StorageHandle handle) override;
  bool SetEnd(StorageHandle handle, INT64 position) override;
  UINT64 GetSize(StorageHandle handle) override;
  // A write handle goes without storing anything.
  void DiscardHandle(StorageHandle handle) override;

  // 1; -4 already open; -1 folder missing; -5 file not openable or creatable; -7 not a container.
  int Open(View path, int mode) override;
  // Flush, then closes: the result of Flush; -6 not open.
  int Close() override;
  // Writes the directory back when it changed (not in mode 2): 1; -8 failed; -6 not open.
  int Flush() override;
  int IsStorage(View path) override;

  // The folder that holds the container file, ending in a separator.
  String GetFolder() { return folder_; }

  // Used by the table of open containers.
  int GetUseCount() const { return useCount_; }
  void SetUseCount(int count) { useCount_ = count; }
  // The container's file on disk, links resolved (empty when closed).
  const std::filesystem::path& GetRealPath() const { return realPath_; }
  // The device and inode of the file at the container's path; false when there is none yet.
  bool GetIdentity(platform::FileIdentity& identity) const;

  // The number of entries, free slots included, and the file offset of the data area.
  std::size_t GetEntryCount();
  UINT64 GetDataStart();

private:
  struct Slot {
    Entry* existing = nullptr; // the entry this slot continues, or null for a new one
    bool freed = false;        // the existing entry loses its name in this plan
    UINT64 offset = 0;
    UINT64 size = 0;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    FILETIME creationTime;
    FILETIME lastWriteTime;
    FILETIME lastAccessTime;
    std::optional<String> newName; // the name of a new slot
    // A slot that continues entry as it is.
    static Slot Continuing(Entry& entry) {
      Slot slot;
      slot.existing = &entry;
      slot.offset = entry.offset;
      slot.size = entry.size;
      slot.attributes = entry.attributes;
      slot.creationTime = entry.creationTime;
      slot.lastWriteTime = entry.lastWriteTime;
      slot.lastAccessTime = entry.lastAccessTime;
      return slot;
    }
    bool IsFree() const { return existing ? freed || existing->IsFree() : !newName.has_value(); }
    const String& Name() const { return existing ? *existing->name : *newName; }
    void MakeFree() {
      if (existing)
        freed = true;
      else
        newName.reset();
    }
  };
  using Plan = std::vector<Slot>;

  struct Handle {
    String name;
    DWORD access = 0;
    bool write = false;
    Entry* entry = nullptr; // read handles
    UINT64 position = 0;
    std::unique_ptr<platform::TempFile> temp; // write handles that do not stream
    // A streaming write handle: its bytes lie at start .. start + length of the container file.
    bool streaming = false;
    UINT64 start = 0;
    UINT64 length = 0;
  };
  using HandleList = std::vector<std::pair<StorageHandle, Handle>>;

  void Reset();
  // The entries and the name index from a directory read from the file.
  void LoadDirectory(const container_format::Directory& dir);
  platform::NativeFile& File() { return pending_ ? pending_->File() : file_; }
  Entry* FindExact(View name);
  Entry* FindNoCase(View name);
  // The case-folded index follows every name that comes or goes.
  void IndexFolded(Entry& entry);
  void UnindexFolded(Entry& entry);
  void UnindexExact(Entry& entry);
  // A name that comes or goes, in both indexes.
  void Index(Entry& entry);
  void Unindex(Entry& entry);
  Handle* FindHandle(StorageHandle handle);
  typename HandleList::iterator FindHandleSlot(StorageHandle handle);
  // Closes nothing: the handle's record goes (with a write handle's temporary file).
  void EraseHandle(StorageHandle handle);
  void FillInfo(const Entry& entry, FileInfo& info) const;

  Plan Snapshot() const;
  static UINT64 PlanEnd(const Plan& plan);
  // Makes the plan's data area reach the committed end of the file (old directory included).
  void ExtendToCommittedEnd(Plan& plan) const;
  // Frees a slot and merges it with free neighbours; trailing free slots are dropped.
  static void FreeSlot(Plan& plan, std::size_t index);
  // Writes the plan's directory behind everything and makes it the container's state; on
  // failure the file is cut back and nothing changes.
  bool CommitPlan(Plan& plan);
  // The directory, header and trailer of a plan; false when they do not fit the format.
  static bool BuildPlanTail(const Plan& plan, std::string& tail);
  void ApplyPlan(Plan& plan);
  // Rewrites the container without free space when that space has grown large.
  void CompactIfWasteful();
  // Writes the whole container anew into a temporary file renamed over the old one: the entries
  // back to back in directory order, each with bytes of its own, and no free space. False (the
  // container as before) on failure.
  bool RewriteWhole();
  // A directory read with entries that do not tile the data area (gaps, shared bytes) is
  // rewritten whole before the first change, so that a change never writes over bytes another
  // entry still holds: 1, or -8 when the rewrite failed (nothing changed).
  int MakeTiled();
  // The file offset behind every entry, the directory on disk and the change mark: where new
  // bytes go.
  UINT64 FreeEnd() const;
  // Before the first byte of a change goes behind the committed end of the container file, the
  // change mark goes there (container_format.h), so that a change cut short by a crash leaves a
  // file that reads as the container before it. Nothing to do for mode 8's new file, which is no
  // container until it is renamed. False (the file as before) when it cannot be written.
  bool WriteChangeMark();
  // Cuts the file back to the committed container; the change mark goes with the rest.
  void CutBack();
  // Entries in memory that the directory on disk does not hold yet (made, or freed).
  bool HasUnwritten() const;
  // Entries made by streaming handles (and the entries they replaced) written back, when there
  // are any; a streaming handle still open moves to a temporary file first.
  bool CommitPending();
  void ParkStream();
  // A closed streaming handle's bytes become the named entry in memory; false when the entry it
  // would replace is open for reading.
  bool AdoptStream(Handle& handle);
  void DropStream(Handle& handle);
  // After a failed write-back: the entries made and freed since the last one are undone.
  void ForgetPending();
  // The new entry's data from source (size bytes) into the container, then the directory.
  int AddFromFile(platform::NativeFile& source, UINT64 size, DWORD attributes,
                  const FILETIME& creation, const FILETIME& lastWrite, const FILETIME& lastAccess,
                  View name);

  int mode_ = 0;
  String path_;
  String folder_;
  std::filesystem::path realPath_;
  DWORD magic_ = 0x21666E75u;
  DWORD totalLength_ = 0;
  DWORD headerSize_ = 16;
  DWORD entryCount_ = 0;
  DWORD directorySize_ = 0;
  UINT64 dataSize_ = 0;
  // Declared before the entries: it goes after them.
  EntryBlock<Entry> block_;
  std::vector<EntryPtr> entries_;
  // Exact name: the entry it finds.
  NameIndex<Traits, Entry, false> index_;
  // Folded name: one entry of it and how many there are (a scan finds the first of several).
  NameIndex<Traits, Entry, true> folded_;
  bool foldedBuilt_ = false;
  // Entries as the directory on disk has them; entries made since are behind them in entries_.
  std::size_t committedEntries_ = 0;
  // Entries freed in memory since the last write-back, with their names.
  std::vector<std::pair<Entry*, String>> pendingFreed_;
  // The streaming write handle, or kInvalidStorageHandle.
  StorageHandle stream_ = kInvalidStorageHandle;
  UINT64 dataStart_ = 0;
  // The length of the file as last written whole (data, directory, header and trailer).
  UINT64 committedEnd_ = 0;
  // The end of the change mark behind the committed end, or 0 while there is none.
  UINT64 markEnd_ = 0;
  // The entries tile the data area (always, unless a directory read said otherwise).
  bool tiled_ = true;
  bool dirty_ = true;
  bool infoChanged_ = false; // times or attributes set since the last write-back
  int useCount_ = 0;
  std::recursive_mutex lock_;
  BasicStorageFolder<Traits> folderStorage_;
  platform::NativeFile file_;
  // Mode 8: the new container, not yet renamed over the old file.
  std::unique_ptr<platform::TempFile> pending_;
  // The open handles in the order of their values (one allocation for all, kept while open).
  HandleList handles_;
};

extern template class BasicStorageOpenFile<WideNames>;
extern template class BasicStorageOpenFile<NarrowNames>;

} // namespace storage_detail

namespace unfsws {
using ContainerEntry = storage_detail::BasicContainerEntry<storage_detail::WideNames>;
using StorageOpenFile = storage_detail::BasicStorageOpenFile<storage_detail::WideNames>;
} // namespace unfsws

namespace unfs {
using ContainerEntry = storage_detail::BasicContainerEntry<storage_detail::NarrowNames>;
using StorageOpenFile = storage_detail::BasicStorageOpenFile<storage_detail::NarrowNames>;
} // namespace unfs
