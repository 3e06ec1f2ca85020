// Fuzzes the package reader's file table: the input is a file table (with or without its magic,
// chosen by the first byte), extracted into a fresh folder that is emptied afterwards.
#include "platform/base/fs_path.h"
#include "storage/resource_package.h"

#include "storage_fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

class Sink : public IResManagerNotify {
public:
  int OnResourceProgress(int code, std::intptr_t value) override {
    run.Apply(code, value);
    return 0;
  }
  CResourceProgressRun run;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool withMagic = (data[0] & 1) != 0;
  const std::filesystem::path file = FuzzFolder() / "table";
  const std::filesystem::path work = FuzzFolder() / "stage" / "work";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  CResourcePackage reader;
  Sink sink;
  reader.sink = &sink;
  reader.ExtractFiles(platform::FromFsPath(file), platform::FromFsPath(work),
                      CResourcePackage::kFileTableMagic, 0, withMagic);
  std::error_code ec;
  // Whatever the table held, nothing may appear beside the work folder.
  for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder() / "stage", ec)) {
    if (entry.path() != work) __builtin_trap();
  }
  std::filesystem::remove_all(FuzzFolder() / "stage", ec);
  return 0;
}
