/*
 * Passes the folder text's current value to the shell helper and returns that helper's answer.
 */
#include "actions/prt_act_browse_folder.h"

#include "actions/shell_open.h"

CPrtActBrowseFolder::CPrtActBrowseFolder()
    : CListedFieldsRecord(ActionTypeBrowseFolder), folder_(this, TextCategoryPath, 1) {}

int CPrtActBrowseFolder::Execute() {
  return OpenWithShell(folder_.GetValue());
}
