/*
 * Hands out shared containers, so that requests for one file on disk end up on one object. Acquire
 * looks the path up and either adds a user to the container it finds or opens a new one; Release
 * takes a user away, and the last one moves the container out of the table and closes it. One lock
 * covers each lookup together with the change that follows, and it is recursive because public
 * methods call each other while holding it.
 */
#include "storage/open_container_registry.h"

#include "platform/base/file_identity.h"
#include "storage/storage_paths.h"

#include <algorithm>

namespace storage_detail {

template <class Traits> BasicStorageRegistry<Traits>::~BasicStorageRegistry() {
  ReleaseAll();
}

// Takes no lock itself: Acquire and Release call it with lock_ held.
template <class Traits>
typename BasicStorageRegistry<Traits>::Container* BasicStorageRegistry<Traits>::Find(View path) {
  std::filesystem::path real;
  if (!RealFsPath<Traits>(path, real)) return nullptr;
  platform::FileIdentity identity;
  // A file not yet on disk has no identity, so only an equal real path can match it.
  const bool exists = platform::GetFileIdentity(real, identity);
  for (const auto& container : containers_) {
    if (container->GetRealPath() == real) return container.get();
    platform::FileIdentity other;
    if (exists && container->GetIdentity(other) && other == identity) return container.get();
  }
  return nullptr;
}

template <class Traits>
typename BasicStorageRegistry<Traits>::Container* BasicStorageRegistry<Traits>::Acquire(View path,
                                                                                        int mode) {
  std::lock_guard guard(lock_);
  if (Container* shared = Find(path)) {
    shared->SetUseCount(shared->GetUseCount() + 1);
    return shared;
  }
  auto container = std::make_unique<Container>();
  if (container->Open(path, mode) != kStorageOk) return nullptr;
  container->SetUseCount(1);
  containers_.push_back(std::move(container));
  return containers_.back().get();
}

template <class Traits>
bool BasicStorageRegistry<Traits>::Release(Container* container, bool force) {
  std::lock_guard guard(lock_);
  auto it = std::find_if(containers_.begin(), containers_.end(),
                         [&](const auto& held) { return held.get() == container; });
  if (!container || it == containers_.end()) return false;
  if (!force) {
    container->SetUseCount(container->GetUseCount() - 1);
    if (container->GetUseCount() > 0) return false;
  }
  // Ownership leaves the table before Close runs, and the container is destroyed on return, so the
  // caller's pointer must not be used afterwards.
  std::unique_ptr<Container> closing = std::move(*it);
  containers_.erase(it);
  return closing->Close() == kStorageOk;
}

template <class Traits> bool BasicStorageRegistry<Traits>::Release(View path, bool force) {
  std::lock_guard guard(lock_);
  return Release(Find(path), force);
}

template <class Traits> void BasicStorageRegistry<Traits>::ReleaseAll() {
  std::lock_guard guard(lock_);
  while (!containers_.empty()) Release(containers_.back().get(), true);
}

template <class Traits> std::size_t BasicStorageRegistry<Traits>::GetOpenCount() {
  std::lock_guard guard(lock_);
  return containers_.size();
}

template class BasicStorageRegistry<WideNames>;
template class BasicStorageRegistry<NarrowNames>;

} // namespace storage_detail

namespace unfsws {
StorageRegistry& GetUnfswsStorageRegistry() {
  static StorageRegistry registry;
  return registry;
}
} // namespace unfsws

namespace unfs {
StorageRegistry& GetUnfsStorageRegistry() {
  static StorageRegistry registry;
  return registry;
}
} // namespace unfs
