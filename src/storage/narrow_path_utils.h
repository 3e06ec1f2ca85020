#pragma once
// Folder and path helpers of the 8-bit storage and the older container. 8-bit paths are the
// bytes of a UTF-8 path on this system; "\" and "/" both separate components.

#include <string>
#include <string_view>

// 0 for a null path or nothing there, -1 for a folder, 1 for anything else.
int GetPathKindA(const char* path);
// True when the path is a folder this process may enter. The working directory is not touched.
bool CanChangeToFolderA(const char* path);
// The drive and directory of the path (up to and including its last separator).
std::string SplitDriveAndFolderA(std::string_view path);
// Creates the folder and every missing parent (one trailing separator is ignored); true when
// it is a folder afterwards.
bool CreateFolderChainA(std::string_view path);
// CreateFolderChainA of the folder part of a file path.
bool CreateParentFoldersA(std::string_view path);
// The absolute path split into folder (ending in a separator) and file name.
bool SplitFullPathA(std::string_view path, std::string& folder, std::string& file);
// Appends "\" when the text does not end in one.
void AppendSeparatorA(std::string& text);

// A stored path and the path it last resolved to.
class RelativePathA {
public:
  void Set(std::string_view path, const char* resolved = nullptr);
  const std::string& GetStored() const { return stored_; }
  const std::string& GetResolved() const { return resolved_; }
  // Flag 4: the base's trailing separators are ignored. Flag 1: when nothing is resolved, the
  // stored path only when it names an existing file (else empty).
  std::string Resolve(std::string_view base, int flags);
  std::string ResolveFromCurrentDirectory(int flags);

private:
  friend void MakeRelativePathA(RelativePathA&, std::string_view, std::string_view, int);
  std::string stored_;
  std::string resolved_;
};

// True for a non-empty path without ":", without two "\" in a row and not rooted at "/".
bool IsRelativePathA(std::string_view path);
// The path when it names an existing item that is not a folder, else null.
const char* ExistingFileOrNullA(const char* path);
// Stores in out the target relative to the base folder ("..\" for each level up); flag 4 says
// the base ends in a separator.
void MakeRelativePathA(RelativePathA& out, std::string_view target, std::string_view base,
                       int flags);
