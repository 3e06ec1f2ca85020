#pragma once
// A short most-recently-used list of 8-bit texts (such as the paths of recently opened
// projects): index 0 is the oldest item, the last index the most recent one, and the list keeps
// at most eight items. The list owns its items.

#include <memory>
#include <vector>

class CRecentlyInfo {
public:
  CRecentlyInfo() = default;
  explicit CRecentlyInfo(const char* text) { SetName(text); }
  virtual ~CRecentlyInfo() = default;
  CRecentlyInfo(const CRecentlyInfo&) = delete;
  CRecentlyInfo& operator=(const CRecentlyInfo&) = delete;

  // Frees the old text and keeps a copy of the new one (null keeps none); answers the copy.
  const char* SetName(const char* text);
  // The stored text, or null.
  const char* GetName() const { return text_.get(); }
  int GetValue() const { return value_; }

private:
  std::unique_ptr<char[]> text_;
  int value_ = 0;
};

class CRecentlyUsed {
public:
  static constexpr int kMaxCount = 8;

  CRecentlyUsed() = default;
  virtual ~CRecentlyUsed() { Clear(); }
  CRecentlyUsed(const CRecentlyUsed&) = delete;
  CRecentlyUsed& operator=(const CRecentlyUsed&) = delete;

  // Makes the text the most recent item: an item equal to it without regard to case moves to
  // the end (keeping its own spelling), else a new item is appended; the oldest item goes when
  // the list grows beyond eight. Answers the count afterwards.
  int Add(const char* text);
  // Index of the first item equal to the text without regard to case; -1 when none.
  int Find(const char* text) const;
  // The item, or null outside 0..count-1.
  CRecentlyInfo* GetAt(int index) const;
  // Deletes the first item Find answers; nothing when none.
  void Remove(const char* text);
  // Deletes the item at index; nothing outside 0..count-1.
  void RemoveAt(int index);
  // Deletes every item.
  void Clear();

  int GetCount() const { return static_cast<int>(items_.size()); }
  int GetMaxCount() const { return maxCount_; }

private:
  std::vector<std::unique_ptr<CRecentlyInfo>> items_;
  int maxCount_ = kMaxCount;
};
