/*
 * Copies a list of file texts into one destination, and stores that list beside the fields the
 * base class handles. Save and Load must agree on the key layout: the count at kFileCountKey, then
 * one text per key directly after it. Execute settles the destination once and then works through
 * the files in list order.
 */
#include "actions/prt_act_copy_files.h"

#include "actions/copy_destination.h"
#include "actions/stored_list.h"
#include "storage/file_utils.h"

namespace {

constexpr int kFileCountKey = 2000;

} // namespace

CPrtActCopyFiles::CPrtActCopyFiles()
    : CListedFieldsRecord(ActionTypeCopyFiles), destination_(this, TextCategoryPath, 1),
      subFolder_(this, TextCategoryPath, 1), browserTitle_(u"Select a folder") {
  destination_.AssignText(kDefaultCopyDestination);
}

CExpressionString& CPrtActCopyFiles::AddFile(std::u16string_view text) {
  auto file = std::make_unique<CExpressionString>(this, TextCategoryDisplay, 1);
  file->AssignText(text);
  files_.push_back(std::move(file));
  return *files_.back();
}

int CPrtActCopyFiles::Save(int flags, unfs::Settings& record) const {
  CListedFieldsRecord::Save(flags, record);
  record.SelectKey(kFileCountKey).WriteInt32(static_cast<std::int32_t>(files_.size()));
  // With three files the count 3 goes to key 2000 and the texts to 2001, 2002 and 2003.
  std::uint32_t key = kFileCountKey + 1;
  for (const auto& file : files_) WriteExpressionString(record.SelectKey(key++), *file);
  return 1;
}

int CPrtActCopyFiles::Load(int flags, unfs::Settings& record) {
  CListedFieldsRecord::Load(flags, record);
  files_.clear();
  std::int32_t count = 0;
  record.SelectKey(kFileCountKey).ReadInt32(count);
  // The loop appends one entry per count, so the stored number is capped against the record first.
  count = CapStoredCount(record, count, kFileCountKey + 1);
  for (int i = 0; i < count; ++i) {
    ReadExpressionString(record.SelectKey(static_cast<std::uint32_t>(kFileCountKey + 1 + i)),
                         AddFile(u""));
  }
  return 1;
}

void CPrtActCopyFiles::CollectLocalizable(CLocalizeList& list) {
  for (const auto& file : files_) {
    if (!file->IsEmpty()) list.PushBack(file.get());
  }
  CListedFieldsRecord::CollectLocalizable(list);
}

int CPrtActCopyFiles::Execute() {
  const std::u16string destination =
      ChooseCopyDestination(*this, fixedDestination, destination_, subFolder_, browserTitle_);
  if (destination.empty()) return 0;
  const DWORD copyFlags = GetCopyFlags(showCopyErrors);
  bool allCopied = true;
  for (const auto& file : files_) {
    std::u16string source = file->GetValue();
    // Zero ends the run with the later files untried, whereas a negative result is only remembered
    // and the next file still gets its turn.
    const int copied = CopyFileWithPolicy(source, destination, true, copyFlags);
    if (copied == 0) return 0; // the user aborted
    if (copied < 0) allCopied = false;
  }
  return allCopied ? 1 : 0;
}
