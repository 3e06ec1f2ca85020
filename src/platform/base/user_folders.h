#pragma once
// Folders of the user that the player writes to, beside those the built-in variables show
// (system_values.h).

#include <filesystem>

namespace platform {

// The user's private temporary folder: $XDG_RUNTIME_DIR when it is set and absolute, else
// $TMPDIR (or /tmp) + "/vantorel-<uid>", made with mode 0700 when missing. Empty when the
// folder is a symbolic link, not a folder, not owned by this user or open to other users, or
// cannot be made.
std::filesystem::path PrivateTempFolder();

// The user's configuration folder: $XDG_CONFIG_HOME when it is set and absolute, else
// ~/.config. Not created.
std::filesystem::path UserConfigFolder();

// The data folder shared by the users of the machine: the first absolute folder of
// $XDG_DATA_DIRS, else /usr/local/share. Not created.
std::filesystem::path SharedDataFolder();

} // namespace platform
