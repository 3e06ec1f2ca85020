// Opens bytes as a container file and lists and reads it through both flavours and the older
// reader; when the first byte is odd, also streams an entry and one replacing it, reads them
// back, deletes an entry and reads the result again.
#include "platform/base/native_file.h"
#include "storage/container_storage.h"
#include "storage/old_container.h"

#include "storage_fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

template <class Container, class String> void ReadAllEntries(Container& c, const String& pattern) {
  auto e = c.Enumerate(pattern);
  std::vector<char> buffer(4096);
  while (auto* info = e->Next()) {
    typename Container::FileInfo copy;
    c.GetFileInfo(info->Name(), copy);
    const auto h =
        c.OpenFile(info->Name(), storage_constants::GENERIC_READ, storage_constants::OPEN_EXISTING);
    if (h < 0) continue;
    std::uint64_t total = 0;
    while (total < (1u << 20)) {
      const auto got = c.Read(h, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (got == 0) break;
      total += got;
    }
    c.Seek(h, -5, 2);
    c.Read(h, buffer.data(), 16);
    c.CloseHandle(h);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Written through its path every time: a change may have put a new file in the old one's place.
  const std::filesystem::path file = FuzzFolder() / "container.dat";
  {
    platform::NativeFile out;
    if (!out.Open(file, platform::kFileWrite, platform::FileDisposition::CreateAlways) ||
        out.Write(data, size) != size)
      return 0;
  }
  const std::string path = file.string();
  const std::u16string widePath(path.begin(), path.end());
  {
    unfsws::StorageOpenFile wide;
    if (wide.Open(widePath, 2) == 1) ReadAllEntries(wide, std::u16string(u"*"));
  }
  {
    unfs::StorageOpenFile narrow;
    if (narrow.Open(path, 2) == 1) ReadAllEntries(narrow, std::string("*"));
  }
  {
    CUnfsFile old;
    if (old.Open(path, 4) == 1) {
      UnfsFindData found;
      const int search = old.FindFirst("*", &found);
      while (search >= 0 && old.FindNext(search, &found)) {
      }
      old.FindClose(search);
      old.Close();
    }
  }
  if (size > 0 && (data[0] & 1)) {
    unfsws::StorageOpenFile wide;
    if (wide.Open(widePath, 4) == 1) {
      const auto h = wide.OpenFile(u"fuzz", storage_constants::GENERIC_WRITE,
                                   storage_constants::CREATE_ALWAYS);
      wide.Write(h, data, static_cast<DWORD>(size < 64 ? size : 64));
      wide.CloseHandle(h);
      // A streamed entry replaced before the directory is written, and read back.
      const auto replacing = wide.OpenFile(u"FUZZ", storage_constants::GENERIC_WRITE,
                                           storage_constants::CREATE_ALWAYS);
      wide.Write(replacing, data, static_cast<DWORD>(size < 16 ? size : 16));
      wide.CloseHandle(replacing);
      ReadAllEntries(wide, std::u16string(u"*"));
      wide.Delete(u"a");
      wide.Close();
      unfsws::StorageOpenFile again;
      if (again.Open(widePath, 2) == 1) ReadAllEntries(again, std::u16string(u"*"));
    }
  }
  return 0;
}
