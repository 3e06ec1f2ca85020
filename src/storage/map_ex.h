#pragma once
// The program's maps, ordered by key: CMapEx maps keys to values, CMapPtrEx maps keys to
// pointers and may own what they point at.
//
// Ownership of a CMapPtrEx is fixed when it is constructed. An owning map deletes a value when
// it is replaced, removed or cleared and when the map goes; it cannot be copied.

#include <cstddef>
#include <map>
#include <memory>
#include <utility>

template <class K, class V> class CMapEx {
public:
  using const_iterator = typename std::map<K, V>::const_iterator;

  CMapEx() = default;

  // Sets (adds or replaces) the value of key.
  void Set(const K& key, const V& value) { items_[key] = value; }
  // Copies the value of key into out; false (out unchanged) when the key is absent.
  bool Get(const K& key, V& out) const {
    auto it = items_.find(key);
    if (it == items_.end()) return false;
    out = it->second;
    return true;
  }
  // The value of key, or fallback when it is absent.
  V GetOr(const K& key, const V& fallback) const {
    auto it = items_.find(key);
    return it == items_.end() ? fallback : it->second;
  }
  // The stored value of key, or null.
  const V* Lookup(const K& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : &it->second;
  }
  V* Lookup(const K& key) {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : &it->second;
  }
  bool Contains(const K& key) const { return items_.find(key) != items_.end(); }
  // Removes the key; false when it was absent.
  bool Remove(const K& key) { return items_.erase(key) != 0; }
  void Clear() { items_.clear(); }
  int GetCount() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

private:
  std::map<K, V> items_;
};

template <class K, class V> class CMapPtrEx {
public:
  using const_iterator = typename std::map<K, V*>::const_iterator;

  // Owns its values unless ownsItems is false.
  explicit CMapPtrEx(bool ownsItems = true) : owns_(ownsItems) {}
  ~CMapPtrEx() { Clear(); }
  CMapPtrEx(const CMapPtrEx&) = delete;
  CMapPtrEx& operator=(const CMapPtrEx&) = delete;

  bool OwnsItems() const { return owns_; }

  // Stores value under key; an owning map deletes the value it replaces (unless it is the
  // same pointer).
  void Set(const K& key, V* value) {
    auto it = items_.find(key);
    if (it == items_.end()) {
      items_.emplace(key, value);
      return;
    }
    V* old = it->second;
    it->second = value;
    if (owns_ && old != value) Destroy(old);
  }
  void Set(const K& key, std::unique_ptr<V> value) { Set(key, value.release()); }
  // The value of key, or null.
  V* Get(const K& key) const {
    auto it = items_.find(key);
    return it == items_.end() ? nullptr : it->second;
  }
  bool Contains(const K& key) const { return items_.find(key) != items_.end(); }
  // Removes the key; an owning map deletes its value. False when the key was absent.
  bool Remove(const K& key) {
    V* value = Release(key);
    if (!value && !Contains(key)) return false;
    if (owns_) Destroy(value);
    return true;
  }
  // Takes the value of key out of the map without deleting it; null when absent.
  V* Release(const K& key) {
    auto it = items_.find(key);
    if (it == items_.end()) return nullptr;
    V* value = it->second;
    items_.erase(it);
    return value;
  }
  // Empties the map; an owning map deletes the values, after the map is already empty.
  void Clear() {
    std::map<K, V*> items;
    items.swap(items_);
    if (owns_) {
      for (auto& entry : items) Destroy(entry.second);
    }
  }
  int GetCount() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

private:
  static void Destroy(V* value) {
    static_assert(sizeof(V) > 0, "an owning map deletes only complete types");
    delete value;
  }

  std::map<K, V*> items_;
  bool owns_;
};
