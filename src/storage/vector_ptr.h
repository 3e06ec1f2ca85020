#pragma once
// The program's vectors: CVectorPtr holds pointers and may own what they point at, CVectorEx
// holds values.
//
// Ownership of a CVectorPtr is fixed when it is constructed and cannot be changed afterwards:
// an owning vector deletes its elements when it is cleared with deletion, when an element is
// removed and when the vector itself goes; a view never deletes anything. A copy of either
// kind is a view of the same pointers, so no two vectors ever own one element.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class T> class CVectorPtr {
public:
  using value_type = T*;
  using const_iterator = typename std::vector<T*>::const_iterator;

  // Owns its elements unless ownsItems is false.
  explicit CVectorPtr(bool ownsItems = true) : owns_(ownsItems) {}
  ~CVectorPtr() { Clear(true); }

  // A vector is never copied (an owning one would then be deleted twice); a view that lists the
  // same elements and deletes none of them is asked for by name.
  CVectorPtr(const CVectorPtr&) = delete;
  CVectorPtr& operator=(const CVectorPtr&) = delete;
  CVectorPtr View() const {
    CVectorPtr view(false);
    view.items_ = items_;
    return view;
  }
  CVectorPtr(CVectorPtr&& other) noexcept : items_(std::move(other.items_)), owns_(other.owns_) {
    other.items_.clear();
  }
  CVectorPtr& operator=(CVectorPtr&& other) noexcept {
    if (this != &other) {
      Clear(true);
      items_ = std::move(other.items_);
      owns_ = other.owns_;
      other.items_.clear();
    }
    return *this;
  }

  bool OwnsItems() const { return owns_; }
  int GetCount() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }

  // The element at index, or null out of range.
  T* GetAt(int index) const {
    return index >= 0 && index < GetCount() ? items_[static_cast<std::size_t>(index)] : nullptr;
  }
  T* operator[](int index) const { return GetAt(index); }

  // Appends an element (an owning vector takes it over).
  void PushBack(T* item) { items_.push_back(item); }
  // Appends and answers the new count.
  int Add(T* item) {
    items_.push_back(item);
    return GetCount();
  }
  // Inserts before the element at index (at the end for index == count); answers the index,
  // or -1 for an index outside 0..count, and then nothing is taken over.
  int InsertAt(int index, T* item) {
    if (index < 0 || index > GetCount()) return -1;
    items_.insert(items_.begin() + index, item);
    return index;
  }
  // Takes the element at index out of the vector without deleting it; null out of range.
  T* Release(int index) {
    T* item = GetAt(index);
    if (index >= 0 && index < GetCount()) items_.erase(items_.begin() + index);
    return item;
  }
  // Takes the element at index out; an owning vector deletes it. False out of range.
  bool RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return false;
    T* item = Release(index);
    if (owns_) Destroy(item);
    return true;
  }
  // Index of the first element equal to item, or -1.
  int Find(const T* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  // Empties the vector; with deleteItems an owning vector deletes the elements. The vector is
  // already empty while they are deleted, so a destructor that looks at it sees no element.
  void Clear(bool deleteItems = true) {
    std::vector<T*> items;
    items.swap(items_);
    if (deleteItems && owns_) {
      for (T* item : items) Destroy(item);
    }
  }

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

private:
  static void Destroy(T* item) {
    static_assert(sizeof(T) > 0, "an owning vector deletes only complete types");
    delete item;
  }

  std::vector<T*> items_;
  bool owns_;
};

// A vector of values (ids, integers, language items) with the program's accessors.
template <class T> class CVectorEx {
public:
  using const_iterator = typename std::vector<T>::const_iterator;

  CVectorEx() = default;

  int GetCount() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  // Appends and answers the new count.
  int Add(const T& item) {
    items_.push_back(item);
    return GetCount();
  }
  void PushBack(const T& item) { items_.push_back(item); }
  // Copies the element at index into out; false (out unchanged) out of range.
  bool GetAt(int index, T& out) const {
    if (index < 0 || index >= GetCount()) return false;
    out = items_[static_cast<std::size_t>(index)];
    return true;
  }
  // The element at index, or a default value out of range.
  T GetAt(int index) const {
    T out{};
    GetAt(index, out);
    return out;
  }
  // The element at index; null out of range.
  T* GetPtr(int index) {
    return index >= 0 && index < GetCount() ? &items_[static_cast<std::size_t>(index)] : nullptr;
  }
  // The last element, or a default value for an empty vector.
  T GetLast() const { return items_.empty() ? T{} : items_.back(); }
  int InsertAt(int index, const T& item) {
    if (index < 0 || index > GetCount()) return -1;
    items_.insert(items_.begin() + index, item);
    return index;
  }
  bool RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return false;
    items_.erase(items_.begin() + index);
    return true;
  }
  // Removes and answers the last element; a default value for an empty vector.
  T PopBack() {
    if (items_.empty()) return T{};
    T item = std::move(items_.back());
    items_.pop_back();
    return item;
  }
  // Index of the first element equal to item, or -1.
  int Find(const T& item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  bool Contains(const T& item) const { return Find(item) >= 0; }
  void Clear() { items_.clear(); }

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const std::vector<T>& Items() const { return items_; }

private:
  std::vector<T> items_;
};
