#pragma once
// Packaging a menu project onto the player executable, as the player reads it back at start-up:
//   the player's bytes, zero bytes up to 2 MiB, the marker,
//   the settings block (the project's CProjectSettings record saved with flags 0xffffff),
//   the project-data block (the project record saved with flags 0xffffff),
//   the file table: every file below the project's resources folder as "Resources\...", and,
//   when the settings' layout (key 500) is 1, every file below its disk-root folder as
//   "DiskRoot\...". With the layout and the file table beside the executable (key 404) the
//   table goes, without magic, into a file of its own beside the output with the extension
//   "dat", where the player looks for it then.
// A folder that does not exist adds no files. The folders are taken as the project's settings
// give them (GetFolder); a relative folder lies below the project folder, or, while the project
// has none, below the current folder.

#include <filesystem>

class CMenuProject;

// Writes the package of project onto a copy of the player executable at output (mode 0755).
// True when everything was written; on failure nothing new is left at output (the package is
// written under a temporary name in output's folder and renamed at the end).
bool PackageMenuProject(CMenuProject& project, const std::filesystem::path& player,
                        const std::filesystem::path& output);
