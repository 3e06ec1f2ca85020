/*
 * Finds a string by walking its block, since the strings have no offset table, and LoadStringTemp
 * narrows the result into its static buffer.
 */
#include "platform/base/string_resources.h"

#include "platform/base/encoding.h"
#include "platform/base/program_runner.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

std::u16string LoadStringResource(const ModuleResources& module, UINT id) {
  // Strings lie in blocks of sixteen: block id / 16 + 1, each string a length and its units.
  std::vector<BYTE> block;
  // Id 37 lies in block 37 / 16 + 1 = 3 and is the string at index 37 % 16 = 5.
  if (!module.Load(ResourceId(RT_STRING), ResourceId(static_cast<WORD>(id / 16 + 1)), block))
    return {};
  std::size_t at = 0;
  for (UINT index = 0; index < 16; ++index) {
    if (at + 2 > block.size()) return {};
    // The length counts UTF-16 units, low byte first: bytes 05 00 mean 5 units, so 10 bytes
    // follow.
    const std::size_t length = block[at] | (block[at + 1] << 8);
    at += 2;
    if (at + 2 * length > block.size()) return {};
    if (index == id % 16) {
      std::u16string text(length, u'\0');
      for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char16_t>(block[at + 2 * i] | (block[at + 2 * i + 1] << 8));
      return text;
    }
    at += 2 * length;
  }
  return {};
}

const char* LoadStringTemp(UINT id) {
  static char buffer[260];
  buffer[0] = '\0';
  ModuleResources module;
  if (!module.Open(GetRunningModulePath())) return buffer;
  std::string text;
  WideToMultiByte(LoadStringResource(module, id), kAnsiCodePage, text);
  // Longer text is cut to 259 bytes, which leaves room for the NUL.
  const std::size_t count = std::min(text.size(), sizeof(buffer) - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return buffer;
}

} // namespace platform
