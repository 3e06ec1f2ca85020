/*
 * Keeps the texts in one vector ordered by age, so an item's position alone tells how recent it
 * is. Add and Remove look an item up through Find, and RemoveAt does the erasing for Remove and
 * for the overflow in Add. An erase shifts the later items down, so indexes found earlier go
 * stale.
 */
#include "model/recent_list.h"

#include "platform/base/encoding.h"

#include <cstring>
#include <string_view>

namespace {

// A null matches only another null, not an empty text.
bool SameTextNoCase(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return platform::EqualsNoCase(platform::Utf8ToUtf16(a), platform::Utf8ToUtf16(b));
}

} // namespace

const char* CRecentlyInfo::SetName(const char* text) {
  text_.reset();
  if (!text) return nullptr;
  const std::size_t length = std::strlen(text);
  text_ = std::make_unique<char[]>(length + 1);
  std::memcpy(text_.get(), text, length + 1);
  return text_.get();
}

int CRecentlyUsed::Add(const char* text) {
  const int index = Find(text);
  if (index < 0) {
    items_.push_back(std::make_unique<CRecentlyInfo>(text));
  } else {
    // Taken out before the erase, which would otherwise destroy the item.
    std::unique_ptr<CRecentlyInfo> item = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    items_.push_back(std::move(item));
  }
  // A ninth item pushes out index 0, and the answer is 8.
  if (GetCount() > maxCount_) RemoveAt(0);
  return GetCount();
}

int CRecentlyUsed::Find(const char* text) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (SameTextNoCase(items_[static_cast<std::size_t>(i)]->GetName(), text)) return i;
  }
  return -1;
}

CRecentlyInfo* CRecentlyUsed::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

void CRecentlyUsed::Remove(const char* text) {
  RemoveAt(Find(text));
}

void CRecentlyUsed::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  items_.erase(items_.begin() + index);
  if (items_.empty()) items_.shrink_to_fit();
}

void CRecentlyUsed::Clear() {
  items_.clear();
  items_.shrink_to_fit();
}
