#pragma once
// Folder storage: a disk folder behind the storage interface. Every item is the folder path
// followed by the item's name; names that would lead out of the folder (absolute ones, or with a
// ".." component) are refused like missing items.

#include "platform/base/native_file.h"
#include "storage/storage.h"

#include <map>
#include <string>

namespace storage_detail {

template <class Traits> class BasicStorageFolder : public BasicStorage<Traits> {
  using Base = BasicStorage<Traits>;

public:
  using typename Base::Char;
  using typename Base::FileInfo;
  using typename Base::FilesEnum;
  using typename Base::FilesEnumPtr;
  using typename Base::String;
  using typename Base::View;
  VANTOREL_STORAGE_USING_OVERLOADS(Base);

  BasicStorageFolder() = default;
  ~BasicStorageFolder() override;

  // The folder path (ending in one separator while open, empty while closed).
  const Char* GetPath() override { return path_.c_str(); }
  // Items whose names match the pattern (the file-listing rules: "*" and "?" without regard to
  // case), the folder's entries for itself and its parent included; empty when closed.
  [[nodiscard]] FilesEnumPtr Enumerate(View pattern) override;
  // 1; -1 not found.
  int GetFileInfo(View name, FileInfo& info) override;
  // Sets the item's last-access and last-write times: 1; -5 not openable; -14 not set.
  int SetFileInfo(View name, const FileInfo& info) override;
  // Copies a disk file in as the item (creating its folders), replacing it whole: 1; -1; -6.
  int AddFile(View diskPath, View name) override;
  // Copies the item to a disk file, creating the disk file's missing folders: 1; -1; -6.
  int ExtractFile(View name, View diskPath) override;
  int Delete(View name) override;
  // 1 for a file; -1 missing or a folder; -6 not open.
  int Exists(View name) override;
  // Creates the item's missing folders and opens it; -1 on failure or when closed.
  StorageHandle OpenFile(View name, DWORD access, DWORD disposition) override;
  bool CloseHandle(StorageHandle handle) override;
  DWORD Write(StorageHandle handle, const void* buffer, DWORD count) override;
  DWORD Read(StorageHandle handle, void* buffer, DWORD count) override;
  bool Seek(StorageHandle handle, INT64 distance, int method) override;
  UINT64 Tell(StorageHandle handle) override;
  bool SetEnd(StorageHandle handle, INT64 position) override;
  UINT64 GetSize(StorageHandle handle) override;

  // Modes 2, 4, 8, 12: 1; -4 already open; -1 folder missing (mode 4); -5 not creatable.
  int Open(View path, int mode) override;
  int Close() override;
  int Flush() override { return 1; }
  // 1 for an existing folder, -1 otherwise.
  int IsStorage(View path) override;

  String GetFolder() { return path_; }
  // Folder path + name; empty when closed.
  String GetItemPath(View name);

  // The open file behind a handle of this storage, or null.
  platform::NativeFile* FileOf(StorageHandle handle);

private:
  // The item path of a name that stays inside the folder; empty otherwise or when closed.
  String SafeItemPath(View name);

  String path_;
  int mode_ = 0;
  std::map<StorageHandle, platform::NativeFile> handles_;
};

extern template class BasicStorageFolder<WideNames>;
extern template class BasicStorageFolder<NarrowNames>;

// 1 when the file at path ends in a container trailer, -2 when it does not (or is shorter than a
// trailer), -1 when its folder or the file cannot be opened.
template <class Traits> int IsContainerFileT(typename Traits::View path);

} // namespace storage_detail

namespace unfsws {
using StorageFolder = storage_detail::BasicStorageFolder<storage_detail::WideNames>;
int IsContainerFile(std::u16string_view path);
// The absolute path split into folder (ending in a separator) and file name.
bool SplitFullPath(std::u16string_view path, std::u16string& folder, std::u16string& file);
} // namespace unfsws

namespace unfs {
using StorageFolder = storage_detail::BasicStorageFolder<storage_detail::NarrowNames>;
int IsContainerFile(std::string_view path);
} // namespace unfs
