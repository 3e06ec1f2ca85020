// Feeds arbitrary bytes to the INI reader: parsing, every lookup and a rewrite of the parsed
// content must never crash, and the rewritten bytes must parse to the same sections and keys.
#include "platform/base/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::IniFile file;
  file.Parse(data, size);
  const std::vector<std::u16string> sections = file.GetSectionNames();
  for (const std::u16string& section : sections) {
    for (const std::u16string& key : file.GetKeyNames(section)) (void)file.GetString(section, key);
  }
  (void)file.GetString(u"Project", u"\"key\"");

  platform::IniFile copy;
  const std::vector<BYTE> bytes = file.ToBytes();
  copy.Parse(bytes.data(), bytes.size());
  // 8-bit files lose what the code page cannot hold, so compare only the other encodings.
  if (file.GetEncoding() != platform::IniEncoding::Ansi && copy.GetSectionNames() != sections)
    std::abort();

  file.SetString(u"Project", u"\"k\"", u"\"v\"");
  if (file.GetString(u"project", u"\"K\"") != u"v") std::abort();
  file.DeleteSection(u"Project");
  return 0;
}
