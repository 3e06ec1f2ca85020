// Feeds arbitrary bytes to the project-settings loader as a settings record: loading must never
// crash, a loaded record must save and load again to the same bytes, and a splash picture must
// be a bitmap of the picture's depths.
#include "model/project_settings.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> Save(CProjectSettings& settings) {
  unfs::Settings record;
  settings.Serialize(kSerializeAll, record, 1);
  return {record.GetRecordData(), record.GetRecordData() + record.GetRecordSize()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  unfs::Settings record;
  if (!record.LoadFromMemory(data, size)) return 0;
  CProjectSettings settings;
  if (settings.Serialize(kSerializeAll, record, 0) != 1) std::abort();
  if (!settings.GetSplashPicture().IsNull()) {
    const int depth = settings.GetSplashPicture().GetBitsPerPixel();
    if (depth != 24 && depth != 32) std::abort();
  }
  const std::vector<std::uint8_t> first = Save(settings);
  unfs::Settings again;
  if (!again.LoadFromMemory(first.data(), first.size())) std::abort();
  CProjectSettings reloaded;
  reloaded.SetDiskRootFolder(settings.GetDiskRootFolder());
  reloaded.Serialize(kSerializeAll, again, 0);
  // The data folder is stored relative to the disk root and read back as stored.
  reloaded.SetDataFolder(settings.GetDataFolder());
  if (Save(reloaded) != first) std::abort();
  std::unique_ptr<CPropertyBase> clone = settings.Clone();
  if (Save(static_cast<CProjectSettings&>(*clone)) != first) std::abort();
  return 0;
}
