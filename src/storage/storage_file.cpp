/*
 * Forwards storage operations to a container object that is acquired from a registry on opening
 * and handed back on closing. The container pointer is the whole state that decides the outcome:
 * while it is null, operations answer with a failure value of their return type instead of
 * forwarding. Handles come from the container, so they mean something only between a successful
 * Open and the matching Close.
 */
#include "storage/storage_file.h"

#include "storage/folder_storage.h"

namespace storage_detail {

namespace {

// Declared without a general body: just the two name flavours below have a registry, and each must
// acquire and release through its own.
template <class Traits> BasicStorageRegistry<Traits>& RegistryOf();
template <> BasicStorageRegistry<WideNames>& RegistryOf<WideNames>() {
  return unfsws::GetUnfswsStorageRegistry();
}
template <> BasicStorageRegistry<NarrowNames>& RegistryOf<NarrowNames>() {
  return unfs::GetUnfsStorageRegistry();
}

} // namespace

// Hands back a container still held. A virtual call made in a destructor runs this class's Close,
// not an override further down.
template <class Traits> BasicStorageFile<Traits>::~BasicStorageFile() {
  if (container_) Close();
}

// A second Open is refused before the registry is asked, so the held container is not overwritten
// and left unreleased. A failed acquire gives 0 and leaves the object closed, ready for another
// try.
template <class Traits> int BasicStorageFile<Traits>::Open(View path, int mode) {
  if (container_) return kStorageAlreadyOpen;
  Container* container = RegistryOf<Traits>().Acquire(path, mode);
  if (!container) return 0;
  container_ = container;
  path_ = String(path);
  return kStorageOk;
}

// The pointer is dropped even when Release reports failure, so the object ends up closed either
// way. The 0 is reported once; a repeated Close gives -6.
template <class Traits> int BasicStorageFile<Traits>::Close() {
  if (!container_) return kStorageNotOpen;
  const bool closed = RegistryOf<Traits>().Release(container_, false);
  container_ = nullptr;
  path_.clear();
  return closed ? kStorageOk : 0;
}

template <class Traits> int BasicStorageFile<Traits>::Flush() {
  return container_ ? container_->Flush() : kStorageNotOpen;
}

// Examines the file at the path itself, so it works without an open container.
template <class Traits> int BasicStorageFile<Traits>::IsStorage(View path) {
  return IsContainerFileT<Traits>(path);
}

template <class Traits>
typename BasicStorageFile<Traits>::FilesEnumPtr BasicStorageFile<Traits>::Enumerate(View pattern) {
  return container_ ? container_->Enumerate(pattern) : nullptr;
}

template <class Traits> int BasicStorageFile<Traits>::GetFileInfo(View name, FileInfo& info) {
  return container_ ? container_->GetFileInfo(name, info) : kStorageNotOpen;
}

template <class Traits> int BasicStorageFile<Traits>::SetFileInfo(View name, const FileInfo& info) {
  return container_ ? container_->SetFileInfo(name, info) : kStorageNotOpen;
}

template <class Traits> int BasicStorageFile<Traits>::AddFile(View diskPath, View name) {
  return container_ ? container_->AddFile(diskPath, name) : kStorageNotOpen;
}

template <class Traits> int BasicStorageFile<Traits>::ExtractFile(View name, View diskPath) {
  return container_ ? container_->ExtractFile(name, diskPath) : kStorageNotOpen;
}

template <class Traits> int BasicStorageFile<Traits>::Delete(View name) {
  return container_ ? container_->Delete(name) : kStorageNotOpen;
}

template <class Traits> int BasicStorageFile<Traits>::Exists(View name) {
  return container_ ? container_->Exists(name) : kStorageNotOpen;
}

// When closed, the handle returned is -6 rather than -1, so test for a negative value, as
// WriteSettings and ReadSettings do.
template <class Traits>
StorageHandle BasicStorageFile<Traits>::OpenFile(View name, DWORD access, DWORD disposition) {
  return container_ ? container_->OpenFile(name, access, disposition) : kStorageNotOpen;
}

template <class Traits> bool BasicStorageFile<Traits>::CloseHandle(StorageHandle handle) {
  return container_ && container_->CloseHandle(handle);
}

// Must be forwarded: the inherited default would call CloseHandle, and the container would then
// store the partial entry that WriteSettings wants dropped after a short write.
template <class Traits> void BasicStorageFile<Traits>::DiscardHandle(StorageHandle handle) {
  if (container_) container_->DiscardHandle(handle);
}

template <class Traits>
DWORD BasicStorageFile<Traits>::Write(StorageHandle handle, const void* buffer, DWORD count) {
  return container_ ? container_->Write(handle, buffer, count) : 0;
}

// A result of 0 ends the read loop in ReadSettings.
template <class Traits>
DWORD BasicStorageFile<Traits>::Read(StorageHandle handle, void* buffer, DWORD count) {
  return container_ ? container_->Read(handle, buffer, count) : 0;
}

template <class Traits>
bool BasicStorageFile<Traits>::Seek(StorageHandle handle, INT64 distance, int method) {
  return container_ && container_->Seek(handle, distance, method);
}

template <class Traits> UINT64 BasicStorageFile<Traits>::Tell(StorageHandle handle) {
  return container_ ? container_->Tell(handle) : 0;
}

template <class Traits>
bool BasicStorageFile<Traits>::SetEnd(StorageHandle handle, INT64 position) {
  return container_ && container_->SetEnd(handle, position);
}

// The inherited GetSize32 calls this and keeps the low 32 bits. A 0 can mean a closed storage as
// well as an empty entry.
template <class Traits> UINT64 BasicStorageFile<Traits>::GetSize(StorageHandle handle) {
  return container_ ? container_->GetSize(handle) : 0;
}

// The member bodies are visible in this source alone, so both flavours are instantiated here for
// other sources to link against.
template class BasicStorageFile<WideNames>;
template class BasicStorageFile<NarrowNames>;

} // namespace storage_detail
