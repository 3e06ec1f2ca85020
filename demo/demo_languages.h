#pragma once
// The two languages of the demo: English, the language the texts are written in, and German,
// whose language file translates them. The project's localisation covers the display texts
// (captions and the window title).

#include "platform/base/types.h"

#include <filesystem>
#include <string>

class CMenuProject;
class DemoIds;

struct DemoLanguages {
  GUID english{};
  GUID german{};
};

// Enters both languages into the project's settings, English the start language, and switches
// localisation on for the display texts.
DemoLanguages AddDemoLanguages(CMenuProject& project, DemoIds& ids);

// Writes the language files of the project's languages into its resources folder's
// "Languages" folder: every display text of the project with its translation (German from the
// demo's table, English the text itself). False, with what went wrong in problem, when a file
// cannot be written or a display text has no German translation.
bool WriteDemoLanguageFiles(CMenuProject& project, std::string& problem);
