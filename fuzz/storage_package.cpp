// Fuzzes the package reader's record blocks: the input is a package appendix from its settings
// block on, read as the start-up reads it (settings block, then project-data block).
#include "platform/base/fs_path.h"
#include "storage/resource_package.h"

#include "storage_fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = FuzzFolder() / "package";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::u16string path = platform::FromFsPath(file);
  CResourcePackage reader;
  unfs::Settings settings, project;
  const DWORD next = reader.ReadSettingsBlock(path, CResourcePackage::kSettingsMagic, 0, settings);
  if (next != 0) {
    std::int32_t value = 0;
    settings.SelectKey(500).ReadInt32(value);
    reader.ReadSettingsBlock(path, CResourcePackage::kProjectDataMagic, static_cast<int>(next),
                             project);
  }
  reader.FindMarker(path);
  return 0;
}
