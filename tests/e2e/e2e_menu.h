#pragma once
// The menus the end-to-end tests play, made through the project interface as the authoring side
// makes them, and packaged onto a copy of the player program.
//
// One window of 360 x 240 with two pages:
//   page one (kPageOne colour): "Go" (kGo) opens page two; "Count" (kCount) adds 1 to the
//   persistent project variable "clicks", which the text below them shows in black;
//   page two (kPageTwo colour): "Close" (kClose) closes the menu.

#include "objects/project.h"
#include "x_display.h"

#include <filesystem>
#include <memory>
#include <string>

namespace e2e {

inline constexpr Rgb kPageOne{32, 160, 96};
inline constexpr Rgb kPageTwo{192, 48, 144};
inline constexpr Rgb kGo{0, 0, 255};
inline constexpr Rgb kCount{255, 160, 0};
inline constexpr Rgb kClose{96, 0, 0};

inline constexpr SIZE kPageSize{360, 240};
// Where the objects lie on their pages.
inline constexpr RECT kGoRect{20, 20, 120, 80};
inline constexpr RECT kCountRect{140, 20, 240, 80};
inline constexpr RECT kCountTextRect{20, 120, 340, 200};
// Away from where Go was: a second press at the same spot soon after the first is a double
// click, which the objects leave alone.
inline constexpr RECT kCloseRect{200, 140, 320, 200};

struct MenuOptions {
  std::u16string password; // empty: not protected
};

// The test menu as a project.
std::unique_ptr<CProject> BuildTestMenu(const MenuOptions& options = {});

// Packages the project onto a copy of the player at out; false on failure.
bool PackageMenu(CProject& project, const std::filesystem::path& out);

// The player program the tests run.
std::filesystem::path PlayerProgram();

} // namespace e2e
