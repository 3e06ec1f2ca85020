#pragma once
// Where the copy actions copy to: the destination folder they name, or a folder the user
// chooses (then written into the project's LAST_SELECTED variable, with the sub-folder added).

#include "model/expression_string.h"
#include "model/localize.h"
#include "platform/base/types.h"

#include <string>

// The shell's copy flags of the copy actions: no confirmations, and no error messages unless
// they are to be shown.
DWORD GetCopyFlags(int showCopyErrors);

// With fixed set, the expanded destination as it is. Otherwise the folder picker (titled, owned
// by the main window); empty when it is cancelled. A chosen folder goes into the project's
// variable 215 and, when the stored sub-folder text is not empty, is combined with the expanded
// sub-folder.
std::u16string ChooseCopyDestination(CMenuLink& action, int fixed, CExpressionString& destination,
                                     CExpressionString& subFolder, const CLocalizeString& title);

// The destination both copy actions start with: the user's documents folder.
inline constexpr char16_t kDefaultCopyDestination[] = u"%MYDOCUMENTS%\\";
