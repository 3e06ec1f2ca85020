#pragma once
// Files and folders: what a path names, folder chains, file sizes, folder listings, copies with a
// collision policy, deletion (permanent or to the trash), the folder picker and a registry read.
//
// Paths are stored paths: "\" or "/" separated, possibly differing in case from the disk; they
// reach the file system through platform::ResolveFsPath. Names are literal: "*" and "?" are
// ordinary characters unless a function says it takes a pattern. Paths composed by the player
// are handed over as single paths or lists of paths and are never split; only the text forms
// that take a list typed in a project split it at "|" and line feeds.

#include "platform/base/registry_store.h"
#include "platform/base/types.h"
#include "platform/base/window_handle.h"

#include <string>
#include <string_view>
#include <vector>

// --- Shell operation flags ---------------------------------------------------------------------
// Callers store and pass these; operations here never show a user interface, so only
// FOF_FILESONLY, FOF_ALLOWUNDO and FOF_MULTIDESTFILES change what happens.
inline constexpr DWORD FOF_MULTIDESTFILES = 0x0001;
inline constexpr DWORD FOF_SILENT = 0x0004;
inline constexpr DWORD FOF_NOCONFIRMATION = 0x0010;
inline constexpr DWORD FOF_ALLOWUNDO = 0x0040;
inline constexpr DWORD FOF_FILESONLY = 0x0080;
inline constexpr DWORD FOF_NOCONFIRMMKDIR = 0x0200;
inline constexpr DWORD FOF_NOERRORUI = 0x0400;
inline constexpr DWORD FOF_NO_UI = 0x0614;

// --- Path kinds and folders --------------------------------------------------------------------

inline constexpr int kPathKindFile = 1;
inline constexpr int kPathKindNone = 0;
inline constexpr int kPathKindFolder = -1;

// 1 an existing file (anything that is not a folder, a dangling link too), -1 an existing folder,
// 0 nothing there (and for an empty path). With pattern set, the last component is a wildcard
// pattern ("*", "?", matched without regard to case) and the answer is for the first matching
// item in name order.
int GetPathKind(std::u16string_view path, bool pattern = false);
// True when the path is a folder that this process may enter (search permission).
bool IsEnterableFolder(std::u16string_view path);
// Creates the folder and every missing parent (one trailing separator is ignored); true when the
// folder exists afterwards. A file in the way makes it fail.
bool CreateFolderChain(std::u16string_view path);
// CreateFolderChain of the folder part of a file path.
bool CreateParentFolders(std::u16string_view filePath);
// Low 32 bits of the file's size (the high 32 bits through high); 0 (and high 0) when there is
// nothing at the path; a folder answers 0.
DWORD GetFileSizeByName(std::u16string_view path, DWORD* high = nullptr);

// Appends to list the full paths (folder + "\" + name) of the files of folder that match
// baseName + "." + extension for each of the comma-separated extensions in turn (patterns, see
// MatchesFilePattern). With recurse, every subfolder (in name order) is searched the same way
// after the folder's own files; with listFolders, each subfolder is appended after its contents.
// Linked folders are listed but not entered. Answers the list's size.
int FindFilesByExtension(std::u16string_view folder, std::u16string_view baseName,
                         std::u16string_view extensions, bool recurse, bool listFolders,
                         std::vector<std::u16string>& list);
// The file-name patterns of the listings: "*" any run of characters, "?" one character, the rest
// compared without regard to case; a pattern ending in ".*" also matches a name without that
// dot ("*.*" matches every name).
bool MatchesFilePattern(std::u16string_view pattern, std::u16string_view name);

// --- Path lists --------------------------------------------------------------------------------

// The items of a project-typed list: the text cut at every "|" and line feed ("\r\n" counts as
// one line end); empty items are dropped.
std::vector<std::u16string> SplitPathList(std::u16string_view text);

// A list of paths in the double-NUL form: each path followed by a NUL, the list ended by a
// second NUL. Built from a text whose items are separated by "|" or line feeds.
class CPathList {
public:
  CPathList() = default;
  explicit CPathList(const char16_t* text) { SetPaths(text); }
  // Replaces the list by the items of text (each separator becomes a NUL); null gives no list.
  void SetPaths(const char16_t* text);
  // The list, or null when there is none.
  const char16_t* GetList() const { return buffer_.empty() ? nullptr : buffer_.data(); }
  // The list's items up to its end (the first empty item).
  std::vector<std::u16string> GetPaths() const;

private:
  std::u16string buffer_;
};

// --- Shell operations --------------------------------------------------------------------------
// Results of copies: 1 done, 0 aborted, -1 failed. Copies keep each file's last-write time and
// replace an existing target whole (a read-only one too) through a temporary file and a rename.
// Names taken from a source never lead out of the target folder.

class CFileOperation {
public:
  // Without quiet, the flags are FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI.
  explicit CFileOperation(bool quiet = false);

  DWORD fFlags = 0;
  HWND hwnd = nullptr;
  bool fAnyOperationsAborted = false;

  // Deletes the files and folder trees of a project-typed list ("|" or line feeds between the
  // items, see SplitPathList).
  static bool DeleteFiles(std::u16string_view text, bool permanent);
  // Deletes the files and folder trees at the paths: permanently, or to the trash. True when
  // every item was deleted (a missing item counts as a failure); the others are still tried.
  static bool DeleteFiles(const std::vector<std::u16string>& paths, bool permanent);
};

// Copies what the source folder holds into the target folder (created with its parents): its
// files, and with recurse its subfolders with their contents. Existing files are replaced. The
// owner window, or else the main window, is disabled meanwhile. -1 when the source is no folder
// or when target is the source or (with recurse) lies inside it.
int CopyFolderContents(std::u16string_view source, std::u16string_view target, bool recurse,
                       DWORD flags, HWND owner);
// Copies one file into a folder: 2 skipped, 1 copied, 0 aborted, -1 failed. Without overwrite, an
// occupied target name gives way to a unique one (MakeUniqueCopyName), and when an identical
// file (same size and last-write time) is already there nothing is copied, source becomes that
// file's path and the answer is 2. A target that is the source itself answers 2. On 1 source
// becomes the target path.
int CopyFileWithPolicy(std::u16string& source, std::u16string_view folder, bool overwrite,
                       DWORD flags);
// Copies several files into one folder; each target is named as by CopyFileWithPolicy (a unique
// name unless overwrite) and written back into paths. 1 when every file was copied, else -1.
int CopyFilesToFolder(std::vector<std::u16string>& paths, std::u16string_view folder,
                      bool overwrite, DWORD flags);
// Finds a free target name: 1 when the target was free (or source and target are the same
// text), n + 1 when target became "<folder of target><base of source>(n)<lower-case extension>",
// -1 when the source is a folder or an identical file is already at the target, 0 when (1) to
// (998) are all taken.
int MakeUniqueCopyName(std::u16string_view source, std::u16string& target);

// Shows the folder picker with the title, limited to root and preselecting start when they are
// given (both are created on disk when not empty), with the edit box and the status text. 1 with
// the chosen folder in chosen, 0 (chosen empty) when nothing was chosen.
int BrowseForFolder(HWND owner, std::u16string_view root, std::u16string_view start,
                    std::u16string& chosen, std::u16string_view title);

// --- Registry and files ------------------------------------------------------------------------

// Reads a value of the process registry named by one 8-bit (ANSI code page) text: the key path,
// "\" and the value name (each at most 4047 characters). type, data and size work as the registry
// read of Windows' 8-bit form: size holds the buffer size and gets the size of the data; texts
// come back in the ANSI code page. True when the value was read (false when the buffer is too
// small; size then holds what is needed).
bool RegQueryValueByPath(platform::HKEY root, std::string_view keyAndValue, DWORD* type, BYTE* data,
                         DWORD* size);
// Opens the file (creating an empty one when there is none) and reads it to its end, discarding
// what it reads. True when the file could be opened.
bool ReadFileThrough(std::u16string_view path);
