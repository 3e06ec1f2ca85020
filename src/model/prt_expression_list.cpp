/*
 * Stores, copies and merges a list of expression texts for records that own the entries
 * themselves. Every pass over the list goes through the virtual entry hooks, with textsPerEntry_
 * fixing the key layout. The listValid_ flag separates a list that is really empty from one
 * emptied by merging several records, and a masked copy relies on it to leave the target's entries
 * alone.
 */
#include "model/prt_expression_list.h"

#include <algorithm>
#include <cstring>

int CapStoredCount(int count, const unfs::Settings& nested) {
  if (count <= 0) return 0;
  // Each entry takes at least its head and a numeric key; the header's count bounds the walk.
  constexpr std::size_t kSmallestEntry = unfs::Settings::kEntryHeadSize + 4;
  // The limit counts stored keys, not list entries, so it is an upper bound: three two-text items
  // take 7 keys, and a claimed count of 100 is cut to 7.
  const std::size_t size = nested.GetRecordSize();
  if (size < unfs::Settings::kHeaderSize) return 0;
  std::uint32_t headerCount = 0;
  std::memcpy(&headerCount, nested.GetRecordData() + 4, sizeof(headerCount));
  const std::size_t fitting = (size - unfs::Settings::kHeaderSize) / kSmallestEntry;
  const std::size_t entries = std::min<std::size_t>(headerCount, fitting);
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), entries));
}

CPrtExpressionListBase::CPrtExpressionListBase(PropertyTypeId typeId, int textsPerEntry)
    : CPropertyBase(typeId), textsPerEntry_(textsPerEntry) {}

namespace {

// Key 1 is kept for the count, so texts start at 2: entry 1, text 1 with two texts per entry gives
// 1 * 2 + 1 + 2 = 5.
std::uint32_t EntryKey(int entry, int textsPerEntry, int text) {
  return static_cast<std::uint32_t>(entry * textsPerEntry + text + 2);
}

} // namespace

int CPrtExpressionListBase::Save(int flags, unfs::Settings& record) const {
  CPropertyBase::Save(flags, record);
  unfs::Settings nested;
  const int count = GetEntryCount();
  nested.SelectKey(1).WriteInt32(count);
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < textsPerEntry_; ++j) {
      WriteExpressionString(nested.SelectKey(EntryKey(i, textsPerEntry_, j)), GetEntryText(i, j));
    }
  }
  record.SelectKey(1).WriteNested(nested);
  return 1;
}

int CPrtExpressionListBase::Load(int flags, unfs::Settings& record) {
  CPropertyBase::Load(flags, record);
  unfs::Settings nested;
  ClearEntries();
  record.SelectKey(1).ReadNested(nested);
  int count = 0;
  nested.SelectKey(1).ReadInt32(count);
  count = CapStoredCount(count, nested);
  for (int i = 0; i < count; ++i) {
    // The entry must exist before GetEntryText(i, j) can return a text to read into.
    AppendEntry();
    for (int j = 0; j < textsPerEntry_; ++j) {
      ReadExpressionString(nested.SelectKey(EntryKey(i, textsPerEntry_, j)), GetEntryText(i, j));
    }
  }
  return 1;
}

std::unique_ptr<CPropertyBase> CPrtExpressionListBase::Clone() const {
  std::unique_ptr<CPrtExpressionListBase> copy = MakeEmpty();
  copy->CopyFrom(*this);
  return copy;
}

void CPrtExpressionListBase::AssignFrom(const CPropertyBase& other) {
  auto* list = dynamic_cast<const CPrtExpressionListBase*>(&other);
  if (list && list->GetTypeId() == GetTypeId()) {
    if (list != this) CopyFrom(*list);
  } else {
    CPropertyBase::AssignFrom(other);
  }
}

// The source must be of the same record type, since CopyListFields casts it without a check;
// AssignFrom and MergeMixed compare type ids first.
void CPrtExpressionListBase::CopyFrom(const CPrtExpressionListBase& other) {
  if (&other == this) return;
  if (GetMaskFlag() == 0) {
    // The qualified call matters: the virtual AssignFrom would lead straight back here and never
    // end.
    CPropertyBase::AssignFrom(other);
    listValid_ = true;
    return;
  }
  CPropertyBase::CopyFrom(other);
  // A source emptied by MergeMixed leaves the existing entries in place, yet its fields are still
  // copied below.
  if (other.listValid_) {
    ClearEntries();
    const int count = other.GetEntryCount();
    for (int i = 0; i < count; ++i) {
      AppendEntry();
      for (int j = 0; j < textsPerEntry_; ++j) {
        GetEntryText(i, j).AssignText(other.GetEntryText(i, j).GetStoredText());
      }
    }
  }
  CopyListFields(other);
}

void CPrtExpressionListBase::MergeMixed(const CPropertyBase* other, int first) {
  auto* list = dynamic_cast<const CPrtExpressionListBase*>(other);
  // The derived fields are only comparable within one record type.
  if (!list || list->GetTypeId() != GetTypeId()) return;
  if (first) {
    CopyFrom(*list);
    return;
  }
  MergeState(*list);
  MergeListFields(*list);
  // Lists are not compared, so even two identical ones leave the merged record without entries.
  ClearEntries();
  listValid_ = false;
}

void CPrtExpressionListBase::CollectLocalizable(CLocalizeList& list) {
  const int count = GetEntryCount();
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < textsPerEntry_; ++j) {
      CExpressionString& text = GetEntryText(i, j);
      // Collects pointers to the live texts, which hold only until the entries are cleared.
      if (!text.IsEmpty()) list.PushBack(&text);
    }
  }
}
