#pragma once
// A table of live objects behind opaque handles. A handle is a number that the table never gives
// out twice, so a handle used after its object went finds nothing and the call fails instead of
// touching freed memory. Drawing objects, windows, timer ids and storage handles each keep one.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace platform {

template <class T> class HandleTable {
public:
  // Handles start at first (high enough not to look like small integers) and grow by step.
  explicit HandleTable(std::uintptr_t first = 0x10000, std::uintptr_t step = 4)
      : next_(first), step_(step) {}

  // Puts the object into the table and answers its new handle (0 for a null object).
  std::uintptr_t Add(std::unique_ptr<T> object) {
    if (!object) return 0;
    const std::uintptr_t handle = next_;
    next_ += step_;
    objects_.emplace(handle, std::move(object));
    return handle;
  }
  // The live object behind a handle, or null for 0, a stale or an unknown handle.
  T* Find(std::uintptr_t handle) const {
    const auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second.get();
  }
  // Takes the object out of the table and hands it over (null for an unknown handle).
  std::unique_ptr<T> Take(std::uintptr_t handle) {
    const auto it = objects_.find(handle);
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<T> object = std::move(it->second);
    objects_.erase(it);
    return object;
  }
  std::size_t Size() const { return objects_.size(); }

  // Handles and their objects as pointers in the handle's type H (a pointer type).
  template <class H> static H ToHandle(std::uintptr_t id) { return reinterpret_cast<H>(id); }
  template <class H> static std::uintptr_t FromHandle(H handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
  }

private:
  std::unordered_map<std::uintptr_t, std::unique_ptr<T>> objects_;
  std::uintptr_t next_;
  std::uintptr_t step_;
};

} // namespace platform
