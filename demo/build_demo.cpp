// vantorel-demo-build <player executable> <output executable>
// Builds the bundled demo menu and packages it onto a copy of the player executable.

#include "demo/demo_project.h"
#include "demo/menu_package.h"
#include "objects/project.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

int Fail(const std::string& message) {
  std::fputs(("vantorel-demo-build: " + message + "\n").c_str(), stderr);
  return 1;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: vantorel-demo-build <player executable> <output executable>\n", stderr);
    return 2;
  }
  const std::filesystem::path player = argv[1];
  const std::filesystem::path output = argv[2];
  std::error_code error;
  if (!std::filesystem::is_regular_file(player, error)) {
    return Fail("no player executable at " + player.string());
  }
  // The resource files are made in a folder beside the output and packaged from there.
  std::filesystem::path resources = output;
  resources.replace_filename("." + output.filename().string() + ".resources");
  std::filesystem::remove_all(resources, error);

  InstallDemoServices();
  int result = 0;
  {
    CProject project;
    std::string problem;
    if (!BuildDemoProject(project, resources, problem)) {
      result = Fail("the demo menu could not be built: " + problem);
    } else if (!PackageMenuProject(project, player, output)) {
      result = Fail("the package could not be written to " + output.string());
    }
  }
  std::filesystem::remove_all(resources, error);
  return result;
}
