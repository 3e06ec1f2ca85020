#pragma once
// The process-wide table of open containers: every StorageFile on the same file shares one
// StorageOpenFile with one directory in memory. Files are told apart by what they are on disk
// (device and inode, or the same real path for a container not yet written), so two spellings of
// one path (case, relative and absolute, links) share a container. The table counts the users of
// each container and closes it when the last one lets go.

#include "storage/container_storage.h"

#include <memory>
#include <mutex>
#include <vector>

namespace storage_detail {

template <class Traits> class BasicStorageRegistry {
public:
  using View = typename Traits::View;
  using Container = BasicStorageOpenFile<Traits>;

  BasicStorageRegistry() = default;
  ~BasicStorageRegistry();
  BasicStorageRegistry(const BasicStorageRegistry&) = delete;
  BasicStorageRegistry& operator=(const BasicStorageRegistry&) = delete;

  // The container of the file at path, opened with mode when it is not open yet (the mode of a
  // later request is ignored), with one more user; null when it cannot be opened.
  Container* Acquire(View path, int mode);
  // One user less (all of them with force); the last one closes and destroys the container.
  // True when the container was closed and its Close answered 1.
  bool Release(View path, bool force);
  bool Release(Container* container, bool force);
  // Forced Release of every container.
  void ReleaseAll();
  std::size_t GetOpenCount();

private:
  Container* Find(View path);

  std::recursive_mutex lock_;
  std::vector<std::unique_ptr<Container>> containers_;
};

extern template class BasicStorageRegistry<WideNames>;
extern template class BasicStorageRegistry<NarrowNames>;

} // namespace storage_detail

namespace unfsws {
using StorageRegistry = storage_detail::BasicStorageRegistry<storage_detail::WideNames>;
StorageRegistry& GetUnfswsStorageRegistry();
} // namespace unfsws

namespace unfs {
using StorageRegistry = storage_detail::BasicStorageRegistry<storage_detail::NarrowNames>;
StorageRegistry& GetUnfsStorageRegistry();
} // namespace unfs
