// The file helpers of the fixture's temporary folder.
#include "action_fixture.h"

#include <fstream>
#include <iterator>

namespace act_test {

namespace fs = std::filesystem;

fs::path TempFolder::Write(const std::string& relative, const std::string& content) const {
  fs::path file = Path() / relative;
  // An output stream makes no folders, so those in the relative path must exist before the file
  // opens.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

std::string TempFolder::Read(const std::string& relative) const {
  // A file that cannot be opened gives an empty text, as the iterators then meet at once.
  std::ifstream in(Path() / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace act_test
