#pragma once
// The bundled demo menu, built through the project API.

#include <filesystem>
#include <string>

class CProject;

// The object kinds, records, events and actions the demo is made of, registered as the player
// registers them. Called once before the first project is made.
void InstallDemoServices();

// Builds the demo menu into a new, empty project: one window of 800 x 600 with three pages,
// their buttons, pictures, shapes, texts, check box, variables, timer, sound and two languages.
// The pictures, the sound and the language files are written into resourcesFolder (made when
// missing), which becomes the project's resources folder. False, with what went wrong in problem,
// when a part could not be made or written.
bool BuildDemoProject(CProject& project, const std::filesystem::path& resourcesFolder,
                      std::string& problem);
