#pragma once
// A font file that no system knows: a copy of Liberation Sans whose family name is changed to
// "Vantorel Sans X" (the same length) inside its naming table.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace font_fixture {

inline constexpr char16_t kFamily[] = u"Vantorel Sans X";

inline std::filesystem::path SystemFontFile() {
  return "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
}

// Writes the renamed copy to target; false when the system font is missing or has no naming
// table.
inline bool WriteRenamedFont(const std::filesystem::path& target) {
  std::ifstream in(SystemFontFile(), std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.size() < 12) return false;
  const auto u16 = [&](std::size_t at) { return (bytes[at] << 8) | bytes[at + 1]; };
  const auto u32 = [&](std::size_t at) {
    return (std::uint32_t(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) |
           bytes[at + 3];
  };
  const std::string from = "Liberation Sans";
  const std::string to = "Vantorel Sans X";
  bool renamed = false;
  const int tables = u16(4);
  for (int t = 0; t < tables; ++t) {
    const std::size_t entry = 12 + 16 * static_cast<std::size_t>(t);
    if (entry + 16 > bytes.size()) return false;
    if (std::string(bytes.begin() + entry, bytes.begin() + entry + 4) != "name") continue;
    const std::size_t begin = u32(entry + 8);
    const std::size_t end = begin + u32(entry + 12);
    if (end > bytes.size()) return false;
    for (std::size_t i = begin; i < end; ++i) {
      // UTF-16 big-endian records (Windows and Unicode platforms).
      if (i + 2 * from.size() <= end) {
        bool match = true;
        for (std::size_t k = 0; k < from.size() && match; ++k)
          match = bytes[i + 2 * k] == 0 && bytes[i + 2 * k + 1] == from[k];
        if (match) {
          for (std::size_t k = 0; k < to.size(); ++k) bytes[i + 2 * k + 1] = to[k];
          renamed = true;
        }
      }
      // 8-bit records (Macintosh platform).
      if (i + from.size() <= end &&
          std::string(bytes.begin() + i, bytes.begin() + i + from.size()) == from) {
        for (std::size_t k = 0; k < to.size(); ++k) bytes[i + k] = to[k];
      }
    }
  }
  if (!renamed) return false;
  std::ofstream out(target, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

} // namespace font_fixture
