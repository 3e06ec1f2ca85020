// Feeds arbitrary bytes to the registry store as its file: reading must never crash, and a write
// over a damaged file must leave a valid store.
#include "platform/base/registry_store.h"

#include "storage_fuzz_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The store's checksum, so that most inputs reach the parser behind it.
std::uint32_t Crc32(const uint8_t* data, size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path file = FuzzFolder() / "registry";
  // The first byte chooses: odd appends the checksum of the rest, even takes the rest as it is.
  const bool sealed = size > 0 && (data[0] & 1);
  std::vector<uint8_t> bytes(data + (size > 0 ? 1 : 0), data + size);
  if (sealed) {
    const std::uint32_t crc = Crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  }
  if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  RegistryStore store(file);
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    for (const auto& key : store.SubKeyNames(root, u"")) {
      RegistryValue value;
      for (const auto& name : store.ValueNames(root, key)) {
        if (store.QueryValue(root, key, name, value)) {
          (void)value.GetText();
          std::vector<std::u16string> texts;
          value.GetMultiString(texts);
        }
      }
    }
  }
  // Writing (which flushes to the disk) only now and then, to keep the runs fast.
  if (size > 1 && data[1] == 0x5A &&
      store.SetValue(HKEY_CURRENT_USER, u"Fuzz", u"v", RegistryValue::Dword(1))) {
    RegistryValue value;
    if (!store.QueryValue(HKEY_CURRENT_USER, u"Fuzz", u"v", value)) std::abort();
  }
  return 0;
}
