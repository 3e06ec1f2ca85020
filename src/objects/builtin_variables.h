#pragma once
// The project's built-in variables: the project folders (200, 201), the current language (202),
// the user's folders (210 to 215) and the Windows version (220 to 225), all inner variables of
// the project object. Their values come from the project and from the system values provider
// (platform/system_values.h).

#include <string_view>

class CMenuObject;

// The groups of the built-ins.
enum BuiltinVariableGroup : int {
  BuiltinGroupPaths = 0,    // 200, 201
  BuiltinGroupFolders = 1,  // 210 to 215
  BuiltinGroupVersion = 2,  // 220 to 225
  BuiltinGroupLanguage = 3, // 202
};

// Deletes the project's inner variables and creates the 14 built-ins in the order 200, 201,
// 202, 211, 212, 210, 213, 214, 215, 220, 221, 222, 224, 225: text for 200 to 220, integer for
// 221, 222 and 224, boolean for 225; no mirrored record; access flags 5 (255 for 202).
void CreateProjectBuiltinVariables(CMenuObject& project);

// Gives the built-ins their values (SetValue; texts as strings, numbers as integers): 200 and
// 201 the folders given, 210 to 214 the user's documents, local application data, desktop,
// music and pictures folders (empty when the system names none), 215 the empty text, 224 the
// product type, 221 and 222 the major and minor version, 220 the version name, 225 1 for the
// x64 profile (a 32-bit player on 64-bit Windows), else 0. 202 is the project's own.
void SetProjectSystemVariables(CMenuObject& project, std::u16string_view rootFolder,
                               std::u16string_view resourcesFolder);
