/*
 * Settles the shell flags and the target folder for the copy actions, either from the stored
 * destination or by asking the user.
 */
#include "actions/copy_destination.h"

#include "model/inner_variable_id.h"
#include "objects/menu_object.h"
#include "objects/menu_variable.h"
#include "platform/base/window_handle.h"
#include "storage/file_utils.h"
#include "storage/string_utils.h"

DWORD GetCopyFlags(int showCopyErrors) {
  const DWORD quiet = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR;
  return showCopyErrors ? quiet : quiet | FOF_NOERRORUI;
}

std::u16string ChooseCopyDestination(CMenuLink& action, int fixed, CExpressionString& destination,
                                     CExpressionString& subFolder, const CLocalizeString& title) {
  if (fixed) return destination.GetValue();
  std::u16string chosen;
  if (!BrowseForFolder(platform::GetMainWindowHandle(), u"", u"", chosen, title)) return {};
  // The variable receives the bare choice: picking C:\Data with sub-folder Sub stores C:\Data,
  // while the combined path is returned. Without a project object or variable the choice is still
  // returned.
  if (CMenuObject* project = action.GetProjectObject()) {
    if (CMenuVariable* last = project->GetInnerVariable(InnerVariableLastSelected)) {
      CConstValue value;
      value.SetString(chosen);
      last->SetValue(value);
    }
  }
  if (subFolder.IsEmpty()) return chosen;
  return CombinePath(chosen, subFolder.GetValue());
}
