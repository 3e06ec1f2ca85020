#pragma once
// The saved values of persistent variables between runs of a player. They live in the
// container file "variable.dat", entry "storage_base.dat", of a folder named after the player
// with the extension "vdata" in the user's state folder ($XDG_STATE_HOME/vantorel/, by default
// ~/.local/state/vantorel/). The entry is one record with a named key per persistent variable:
// the key is the variable's full dotted name in UTF-8, the value its text in UTF-16.
//
// A save writes a complete new container to a temporary file in the same folder and renames it
// over the old one, so a save that fails leaves the previous values whole.

#include "storage/settings.h"

#include <filesystem>
#include <optional>
#include <string_view>

class CMenuObject;

inline constexpr char16_t kSavedVariablesFileName[] = u"variable.dat";
inline constexpr char16_t kSavedVariablesEntryName[] = u"storage_base.dat";

// <state folder>/<baseName>.vdata/variable.dat; empty when there is no state folder or the base
// name is empty, ".", ".." or holds a "/" or "\" (it could not name a folder of its own).
std::filesystem::path GetSavedVariablesPath(std::u16string_view baseName);

// The saved record of the file: std::nullopt when the file cannot be opened as a container or
// has no readable entry.
std::optional<unfs::Settings> ReadSavedVariablesRecord(const std::filesystem::path& file);

// Reads the saved record (a missing or unreadable file, a missing or empty entry give an empty
// one) and restores the values into the project's tree (StoreValue(0, record)); registry
// variables read the registry in any case. Answers the tree's answer.
int RestoreSavedVariables(CMenuObject& project, const std::filesystem::path& file);

// Collects the values of the project's tree (StoreValue(1, record)). With nothing to save the
// file and then its folder, when empty, are removed; otherwise the record is written (see
// above). 1 when the values were written or there was nothing to write, 0 when the write
// failed (the old file is then untouched).
int SaveSavedVariables(CMenuObject& project, const std::filesystem::path& file);
