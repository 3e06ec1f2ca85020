/*
 * Settles the destination first, through the same helper as the copy-files action, and leaves the
 * whole copy to CopyFolderContents.
 */
#include "actions/prt_act_copy_folder.h"

#include "actions/copy_destination.h"
#include "storage/file_utils.h"

CPrtActCopyFolder::CPrtActCopyFolder()
    : CListedFieldsRecord(ActionTypeCopyFolder), source_(this, TextCategoryPath, 1),
      destination_(this, TextCategoryPath, 1), subFolder_(this, TextCategoryPath, 1) {
  destination_.AssignText(kDefaultCopyDestination);
}

int CPrtActCopyFolder::Execute() {
  const std::u16string destination =
      ChooseCopyDestination(*this, fixedDestination, destination_, subFolder_, browserTitle_);
  if (destination.empty()) return 0;
  // Only an answer of exactly 1 counts as success; any other value, a negative one included,
  // becomes 0.
  return CopyFolderContents(source_.GetValue(), destination, includeSubFolders != 0,
                            GetCopyFlags(showCopyErrors), nullptr) == 1
             ? 1
             : 0;
}
