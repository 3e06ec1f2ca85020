// Fuzzes the module resource readers: the input is a module file (a PE file, or a file that
// carries our resource table), opened, enumerated and read; then an update is begun and
// discarded.
#include "platform/base/module_resources.h"

#include "storage_fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = FuzzFolder() / "module";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  platform::ModuleResources module;
  if (module.Open(file)) {
    std::vector<BYTE> bytes;
    for (const auto& item : module.Items()) {
      if (!module.Read(item, bytes) || bytes.size() != item.size) __builtin_trap();
    }
    module.EnumNames(platform::RT_GROUP_ICON);
  }
  platform::ResourceUpdate update;
  if (update.Begin(file, false)) update.End(true);
  return 0;
}
