#pragma once
// The folder picker: a modal dialog with a folder tree (limited to the root folder when one is
// set), an optional edit box for a folder name or path, an optional status line that shows the
// selected folder and an optional check box.

#include "platform/base/types.h"
#include "platform/base/window_handle.h"

#include <string>
#include <string_view>

namespace platform {

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_STATUSTEXT = 0x0004;
inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;

class CBrowseForFolder {
public:
  // No owner, empty title, no root or start folder, flags BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT |
  // BIF_NEWDIALOGSTYLE.
  CBrowseForFolder() = default;

  void SetOwner(HWND owner) { owner_ = owner; }
  // The text shown above the tree.
  void SetTitle(std::u16string_view title) { title_ = title; }
  // An empty path answers false and changes nothing; otherwise the folder is kept and created on
  // disk with every missing parent, and the answer is whether it is a folder afterwards.
  bool SetRootFolder(std::u16string_view path);
  bool SetInitialFolder(std::u16string_view path);
  void SetEditBox(bool on) { SetFlag(BIF_EDITBOX, on); }
  void SetStatusText(bool on) { SetFlag(BIF_STATUSTEXT, on); }
  // A check box beside the buttons (none unless set), with its text and initial state; the
  // state it has when the dialog closes, chosen or cancelled, is kept.
  void SetShowCheckBox(bool show) { showCheckBox_ = show; }
  void SetCheckBoxText(std::u16string_view text) { checkBoxText_ = text; }
  void SetCheckState(bool checked) { checked_ = checked; }
  bool GetCheckState() const { return checked_; }

  UINT GetFlags() const { return flags_; }
  HWND GetOwner() const { return owner_; }
  const std::u16string& GetRootFolder() const { return root_; }
  const std::u16string& GetInitialFolder() const { return initial_; }

  // Shows the dialog, preselecting the initial folder (or, without one, the folder chosen last in
  // this process when it still exists). 1 with the chosen folder's path in path; 0 with path
  // empty when nothing was chosen. A typed name is taken below the selected folder; a typed path
  // outside the root folder, or one that names a file, is not accepted.
  int Browse(std::u16string& path);

  // The folder chosen last with any picker of this process (empty when none).
  static std::u16string LastChosenFolder();

private:
  void SetFlag(UINT flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }

  HWND owner_ = nullptr;
  std::u16string initial_;
  std::u16string title_;
  std::u16string root_;
  UINT flags_ = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_NEWDIALOGSTYLE;
  bool showCheckBox_ = false;
  std::u16string checkBoxText_;
  bool checked_ = false;
};

} // namespace platform

using platform::CBrowseForFolder;
