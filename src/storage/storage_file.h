#pragma once
// StorageFile: the storage object the rest of the player creates (for the span of one load or
// save) to work with a container file. It asks the table of open containers for the container at
// its path, so every StorageFile on the same file shares one directory in memory, and forwards
// every operation to it. Whole entries are read and written as records with ReadSettings and
// WriteSettings.

#include "storage/open_container_registry.h"
#include "storage/storage.h"

#include <string>

namespace storage_detail {

template <class Traits> class BasicStorageFile : public BasicStorage<Traits> {
  using Base = BasicStorage<Traits>;

public:
  using typename Base::Char;
  using typename Base::FileInfo;
  using typename Base::FilesEnum;
  using typename Base::FilesEnumPtr;
  using typename Base::String;
  using typename Base::View;
  using Container = BasicStorageOpenFile<Traits>;
  VANTOREL_STORAGE_USING_OVERLOADS(Base);

  BasicStorageFile() = default;
  ~BasicStorageFile() override;

  // The path passed to Open; empty while closed.
  const Char* GetPath() override { return path_.c_str(); }
  [[nodiscard]] FilesEnumPtr Enumerate(View pattern) override;
  int GetFileInfo(View name, FileInfo& info) override;
  int SetFileInfo(View name, const FileInfo& info) override;
  int AddFile(View diskPath, View name) override;
  int ExtractFile(View name, View diskPath) override;
  int Delete(View name) override;
  int Exists(View name) override;
  StorageHandle OpenFile(View name, DWORD access, DWORD disposition) override;
  bool CloseHandle(StorageHandle handle) override;
  DWORD Write(StorageHandle handle, const void* buffer, DWORD count) override;
  DWORD Read(StorageHandle handle, void* buffer, DWORD count) override;
  bool Seek(StorageHandle handle, INT64 distance, int method) override;
  UINT64 Tell(StorageHandle handle) override;
  bool SetEnd(StorageHandle handle, INT64 position) override;
  UINT64 GetSize(StorageHandle handle) override;
  void DiscardHandle(StorageHandle handle) override;

  // 1; -4 already open; 0 when the container cannot be opened.
  int Open(View path, int mode) override;
  // 1 when this was the last user and the container closed cleanly (its directory written);
  // 0 otherwise, also while other users hold the container; -6 not open.
  int Close() override;
  int Flush() override;
  int IsStorage(View path) override;
  bool IsOpen() override { return container_ != nullptr; }

  String GetFolder() { return container_ ? container_->GetFolder() : String(); }
  // The shared container, or null while closed.
  Container* GetContainer() { return container_; }

private:
  Container* container_ = nullptr;
  String path_;
};

extern template class BasicStorageFile<WideNames>;
extern template class BasicStorageFile<NarrowNames>;

} // namespace storage_detail

namespace unfsws {
using StorageFile = storage_detail::BasicStorageFile<storage_detail::WideNames>;
} // namespace unfsws

namespace unfs {
using StorageFile = storage_detail::BasicStorageFile<storage_detail::NarrowNames>;
} // namespace unfs
