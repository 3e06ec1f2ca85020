#pragma once
// A private folder for one test under the system's temporary folder, named after the running
// test, made fresh and removed with everything in it (read-only parts too) when the object goes.

#include <filesystem>

namespace test_common {

class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

} // namespace test_common
