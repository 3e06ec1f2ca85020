#pragma once
// The private work folder of one run of the player: the project's files are extracted into it
// and it is deleted when the program ends. It lies in the user's private temporary folder and is
// named like the executable; a second player of the same name running at the same time gets the
// first free name of "<name>(1)" to "<name>(99)".

#include <string>
#include <string_view>

// Trims the trailing "\" and then "/" characters of path and creates the first folder of the
// candidates path, path(1) ... path(99) that does not exist yet, storing its path; true when one
// was made. Making the folder is the test, so two players can never take the same one. When all
// hundred exist, names with the process id are tried, so that the player never uses a folder it
// did not make.
bool MakeUniqueFolderName(std::u16string& path);

// The work folder of an executable: its base name in the private temporary folder, made by
// MakeUniqueFolderName; empty when there is no private temporary folder or no folder could be
// made.
std::u16string CreateWorkFolder(std::u16string_view executable);

// Deletes the folder and everything below it (links are removed, never followed); nothing for
// an empty path.
void DeleteWorkFolder(std::u16string_view folder);
