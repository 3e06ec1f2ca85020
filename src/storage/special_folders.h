#pragma once
// The folders that the player names by kind: the user's documents and application-data
// folders (each with the product folder below it), the folder of the player's executable and
// the temporary folder. Folder texts are file-system paths that end in "/".

#include <string>
#include <string_view>

// Folder kinds.
inline constexpr int CSIDL_PERSONAL = 0x0005;        // documents
inline constexpr int CSIDL_APPDATA = 0x001A;         // the user's configuration
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;   // the user's data
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;  // the data shared by all users
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026;   // the folder of the player's executable
inline constexpr int kFolderKindTemporary = 0x10000; // the user's private temporary folder

// The folder of a kind, ending in "/"; empty for a kind not listed above or a folder the system
// does not give. The documents and application-data folders get the product folder appended
// (none when it is empty); the temporary folder is the private one, else the user's data folder.
std::u16string GetSpecialFolder(int kind, std::u16string_view productFolder);

// GetSpecialFolder's length + 1 (0 when there is none); with a buffer the text is copied,
// cut to size - 1 characters and terminated.
int GetSpecialFolderText(int kind, std::u16string_view productFolder, char16_t* buffer, int size);

// The folder of the kind; with a sub-folder, that below it ending in "/" (made with every
// missing parent when create is set); then the file name appended.
std::u16string GetSpecialFolderPath(int kind, std::u16string_view productFolder,
                                    std::u16string_view subFolder, std::u16string_view fileName,
                                    bool create);
// The same in 8 bits for the plug-ins: UTF-8, so that every name survives.
std::string GetSpecialFolderPathA(int kind, std::u16string_view productFolder,
                                  std::u16string_view subFolder, std::string_view fileName,
                                  bool create);
