#pragma once
// The open and save file dialogs and the overwrite question.

#include "platform/base/types.h"
#include "platform/base/window_handle.h"

#include <string>
#include <string_view>

namespace platform {

// The open (open set) or save file dialog. file holds the preset name on entry (cleared first
// for open when it is no existing file) and the chosen path on return; with multiSelect the
// result of several files is the folder, a NUL, each name followed by a NUL, and a final NUL
// (one file gives its path and a NUL). filter lists pairs of description and pattern, each
// ended by a NUL, the list ended by a second NUL; filterIndex counts from 1. The title is
// "Open file" or "Select file". 1 when a file was chosen, 0 otherwise (also when the result
// does not fit bufferSize characters).
int FileDialogW(HWND owner, std::u16string& file, int bufferSize, std::u16string_view folder,
                std::u16string_view filter, std::u16string_view defaultExtension, int filterIndex,
                bool open, bool multiSelect);
// The same over UTF-8 texts.
int FileDialogA(HWND owner, std::string& file, int bufferSize, std::string_view folder,
                std::string_view filter, std::string_view defaultExtension, int filterIndex,
                bool open, bool multiSelect);
// When the file exists, asks "File already exists\n<path>\nOverwrite ?" (caption "Warning",
// Yes and No) and answers 1 only for Yes; 1 without asking when it does not exist.
int ConfirmOverwriteA(HWND owner, const char* path);

} // namespace platform
