/*
 * Keeps a Windows-style registry in one file. An operation that needs the file loads it whole into
 * a StoreImage, works on the sorted map in memory and, to change something, writes the whole image
 * back; nothing is cached between calls. Changing operations hold the file lock from before the
 * load until after the save, while queries take no lock. Keys and values are found by lower-case
 * text, with the spelling of their creation kept beside it. A file that fails to parse counts as
 * empty for queries.
 */
#include "platform/base/registry_store.h"

#include "platform/base/integration.h"
#include "platform/base/shell.h"
#include "platform/base/encoding.h"
#include "platform/base/file_lock.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

namespace fs = std::filesystem;

// --- Values ------------------------------------------------------------------------------------

namespace {

void AppendUtf16(std::vector<BYTE>& out, std::u16string_view text) {
  for (char16_t c : text) {
    out.push_back(static_cast<BYTE>(c & 0xFF));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
}

void AppendLe(std::vector<BYTE>& out, UINT64 value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>((value >> (8 * i)) & 0xFF));
}

// Reads as many bytes as asked without a check, so the caller must have tested the length. The
// cast comes before the shift because a byte promoted to int could not be shifted by 32 or more.
UINT64 ReadLe(const BYTE* data, int bytes) {
  UINT64 value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<UINT64>(data[i]) << (8 * i);
  return value;
}

} // namespace

bool IsKnownRootKey(HKEY root) {
  return root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE ||
         root == HKEY_USERS || root == HKEY_CURRENT_CONFIG;
}

RegistryValue RegistryValue::Dword(DWORD value) {
  RegistryValue result{REG_DWORD, {}};
  AppendLe(result.data, value, 4);
  return result;
}

RegistryValue RegistryValue::Qword(UINT64 value) {
  RegistryValue result{REG_QWORD, {}};
  AppendLe(result.data, value, 8);
  return result;
}

RegistryValue RegistryValue::String(std::u16string_view text, DWORD type) {
  RegistryValue result{type, {}};
  AppendUtf16(result.data, text);
  // The explicit length 1 keeps the zero unit in the view; built from the bare literal, the view
  // would stop before it and add nothing.
  AppendUtf16(result.data, std::u16string_view(u"\0", 1));
  return result;
}

RegistryValue RegistryValue::Binary(std::span<const BYTE> bytes) {
  return RegistryValue{REG_BINARY, std::vector<BYTE>(bytes.begin(), bytes.end())};
}

// Each text gets its own zero and one more ends the list: {"a", "b"} becomes a 0 b 0 0, which is
// 10 bytes, and an empty list is a single zero of 2 bytes.
RegistryValue RegistryValue::MultiString(const std::vector<std::u16string>& texts) {
  RegistryValue result{REG_MULTI_SZ, {}};
  for (const auto& text : texts) {
    AppendUtf16(result.data, text);
    AppendUtf16(result.data, std::u16string_view(u"\0", 1));
  }
  AppendUtf16(result.data, std::u16string_view(u"\0", 1));
  return result;
}

bool RegistryValue::GetDword(DWORD& value) const {
  if (type != REG_DWORD || data.size() != 4) return false;
  value = static_cast<DWORD>(ReadLe(data.data(), 4));
  return true;
}

bool RegistryValue::GetQword(UINT64& value) const {
  if (type != REG_QWORD || data.size() != 8) return false;
  value = ReadLe(data.data(), 8);
  return true;
}

// Does not look at the type. Stops at the first zero, accepts text without one, and leaves out an
// odd last byte because a unit needs two.
std::u16string RegistryValue::GetText() const {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto c = static_cast<char16_t>(ReadLe(&data[i], 2));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

bool RegistryValue::GetMultiString(std::vector<std::u16string>& texts) const {
  if (type != REG_MULTI_SZ) return false;
  texts.clear();
  std::u16string current;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto c = static_cast<char16_t>(ReadLe(&data[i], 2));
    if (c != 0) {
      current.push_back(c);
      continue;
    }
    if (current.empty()) break; // the empty text that ends the list
    texts.push_back(std::move(current));
    current.clear();
  }
  if (!current.empty()) texts.push_back(std::move(current));
  return true;
}

// --- The store file ----------------------------------------------------------------------------
//
// Layout, little-endian: "VREG", version 1, the number of keys, each key (root, path, number of
// values, each value (name, type, data)), and the CRC-32 of everything before it. Texts are a
// 32-bit count of UTF-16 units and the units; data is a 32-bit byte count and the bytes.

namespace {

constexpr std::array<BYTE, 4> kMagic = {'V', 'R', 'E', 'G'};
constexpr DWORD kVersion = 1;

// The common reflected CRC-32, a byte at a time with a table built on the first call; "123456789"
// gives 0xCBF43926.
DWORD Crc32(const BYTE* data, std::size_t size) {
  static const auto table = [] {
    std::array<DWORD, 256> t{};
    for (DWORD i = 0; i < 256; ++i) {
      DWORD c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  DWORD crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

struct StoredValue {
  std::u16string name; // as created
  RegistryValue value;
};

struct StoredKey {
  std::u16string path;                          // as created
  std::map<std::u16string, StoredValue> values; // by lower-case name
};

using KeyId = std::pair<HKEY, std::u16string>; // root and lower-case path

// The key path with empty components dropped ("a\\b\" is "a\b").
std::u16string NormalizeKeyPath(std::u16string_view path) {
  std::u16string result;
  std::size_t start = 0;
  // start can equal the length, after a trailing backslash or for an empty path; the component is
  // then empty and adds nothing. A normalized path comes out unchanged, which Parse uses as its
  // test.
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) {
      if (!result.empty()) result.push_back(u'\\');
      result.append(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return result;
}

// A cursor that checks the length before it reads. pos_ never passes size_, so size_ - pos_ cannot
// wrap around. After a false the position may already be past a count, so parsing has to stop
// there.
class Reader {
public:
  Reader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}
  bool Dword(DWORD& value) {
    if (size_ - pos_ < 4) return false;
    value = static_cast<DWORD>(ReadLe(data_ + pos_, 4));
    pos_ += 4;
    return true;
  }
  bool Text(std::u16string& text) {
    DWORD count = 0;
    // The rest is halved instead of the count doubled, which cannot overflow: 5 bytes left hold 2
    // units. Testing before resize keeps a damaged count from asking for a huge allocation.
    if (!Dword(count) || (size_ - pos_) / 2 < count) return false;
    text.resize(count);
    for (DWORD i = 0; i < count; ++i, pos_ += 2)
      text[i] = static_cast<char16_t>(ReadLe(data_ + pos_, 2));
    return true;
  }
  bool Bytes(std::vector<BYTE>& bytes) {
    DWORD count = 0;
    if (!Dword(count) || size_ - pos_ < count) return false;
    bytes.assign(data_ + pos_, data_ + pos_ + count);
    pos_ += count;
    return true;
  }
  bool AtEnd() const { return pos_ == size_; }

private:
  const BYTE* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

void AppendText(std::vector<BYTE>& out, std::u16string_view text) {
  AppendLe(out, text.size(), 4);
  AppendUtf16(out, text);
}

// Tells Save how to treat the file on disk: Missing and Loaded are written normally, Corrupt is
// moved aside first, Unreadable is refused.
enum class LoadState { Missing, Loaded, Corrupt, Unreadable };

class StoreImage {
public:
  std::map<KeyId, StoredKey> keys;
  LoadState state = LoadState::Missing;

  static StoreImage Load(const fs::path& file) {
    StoreImage image;
    std::error_code ec;
    const auto status = fs::status(file, ec);
    // Tested before ec, because a missing file can set ec as well and is no failure here.
    if (status.type() == fs::file_type::not_found) {
      image.state = LoadState::Missing;
      return image;
    }
    if (ec || status.type() != fs::file_type::regular) {
      image.state = LoadState::Unreadable;
      return image;
    }
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(file, bytes)) {
      image.state = LoadState::Unreadable;
      return image;
    }
    image.state = image.Parse(bytes) ? LoadState::Loaded : LoadState::Corrupt;
    // Parse fills the map as it goes, so a failure half way leaves keys behind that must not be
    // used.
    if (image.state == LoadState::Corrupt) image.keys.clear();
    return image;
  }

  bool Save(const fs::path& file) const {
    // The image was not read from the file, which may hold good keys that a save would replace.
    if (state == LoadState::Unreadable) return false;
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::exists(folder, ec)) {
      if (!CreateDirectories(folder)) return false;
      fs::permissions(folder, fs::perms::owner_all, ec);
    }
    if (state == LoadState::Corrupt) {
      // Keep the damaged file for whoever wants to look at it rather than losing it silently.
      fs::path aside = file;
      aside += ".corrupt";
      // The rename takes the place of an earlier ".corrupt" file. When it fails nothing is
      // written, so the damaged file stays where it is.
      fs::rename(file, aside, ec);
      if (ec) return false;
    }
    const std::vector<BYTE> bytes = Serialize();
    return WriteFileAtomically(file, bytes, 0600);
  }

  StoredKey* Find(HKEY root, const std::u16string& normalized) {
    auto it = keys.find({root, ToLowerText(normalized)});
    return it == keys.end() ? nullptr : &it->second;
  }

  // The key with every missing parent; an existing key keeps the case it has.
  StoredKey& Create(HKEY root, const std::u16string& normalized) {
    // Walks the prefixes from the top: "a\b\c" is cut at 1, 3 and npos into "a", "a\b" and
    // "a\b\c". Searching from 1 misses nothing, as a normalized path never begins with a
    // backslash. The empty path gives one entry, which holds the root's own values.
    std::size_t end = 0;
    for (;;) {
      end = normalized.find(u'\\', end + 1);
      const std::u16string part = normalized.substr(0, end);
      auto [it, added] = keys.try_emplace({root, ToLowerText(part)});
      if (added) it->second.path = part;
      if (end == std::u16string::npos) return it->second;
    }
  }

private:
  static bool ReadWholeFile(const fs::path& file, std::vector<BYTE>& bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                       &std::fclose);
    if (!in) return false;
    std::array<BYTE, 65536> buffer{};
    for (;;) {
      const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.get());
      bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + got);
      // A short read is the end or an error, and ferror tells them apart. A file of exactly 65536
      // bytes takes a second round that reads 0.
      if (got < buffer.size()) return !std::ferror(in.get());
    }
  }

  bool Parse(const std::vector<BYTE>& bytes) {
    // The smallest file is 16 bytes: magic, version, key count and CRC at 4 each, which is what an
    // empty store serializes to.
    if (bytes.size() < kMagic.size() + 12) return false;
    const std::size_t body = bytes.size() - 4;
    if (Crc32(bytes.data(), body) != static_cast<DWORD>(ReadLe(bytes.data() + body, 4)))
      return false;
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return false;
    Reader reader(bytes.data() + kMagic.size(), body - kMagic.size());
    DWORD version = 0, keyCount = 0;
    if (!reader.Dword(version) || version != kVersion || !reader.Dword(keyCount)) return false;
    for (DWORD k = 0; k < keyCount; ++k) {
      DWORD root = 0, valueCount = 0;
      std::u16string path;
      if (!reader.Dword(root) || !IsKnownRootKey(root) || !reader.Text(path) ||
          !reader.Dword(valueCount))
        return false;
      const std::u16string normalized = NormalizeKeyPath(path);
      // Serialize writes neither such paths nor a root entry without values, so either one marks
      // the file as corrupt.
      if (normalized != path || (path.empty() && valueCount == 0)) return false;
      StoredKey& key = Create(root, normalized);
      for (DWORD v = 0; v < valueCount; ++v) {
        StoredValue value;
        if (!reader.Text(value.name) || !reader.Dword(value.value.type) ||
            !reader.Bytes(value.value.data))
          return false;
        std::u16string lower = ToLowerText(value.name);
        if (!key.values.emplace(std::move(lower), std::move(value)).second)
          return false; // the same name twice
      }
    }
    return reader.AtEnd();
  }

  std::vector<BYTE> Serialize() const {
    std::vector<BYTE> out(kMagic.begin(), kMagic.end());
    AppendLe(out, kVersion, 4);
    std::size_t count = 0;
    // A root entry can be left without values after its last one is deleted. The same condition
    // leaves it out of the count here and of the body below; if the two differed, Parse would
    // refuse the file.
    for (const auto& [id, key] : keys) count += (id.second.empty() && key.values.empty()) ? 0 : 1;
    AppendLe(out, count, 4);
    // Map order puts "a" before "a\b", so Parse creates the parent from its own record, with its
    // own spelling, before a subkey could create it.
    for (const auto& [id, key] : keys) {
      if (id.second.empty() && key.values.empty()) continue;
      AppendLe(out, id.first, 4);
      AppendText(out, key.path);
      AppendLe(out, key.values.size(), 4);
      for (const auto& [lower, value] : key.values) {
        AppendText(out, value.name);
        AppendLe(out, value.value.type, 4);
        AppendLe(out, value.value.data.size(), 4);
        out.insert(out.end(), value.value.data.begin(), value.value.data.end());
      }
    }
    AppendLe(out, Crc32(out.data(), out.size()), 4);
    return out;
  }
};

// Names of a map's entries, in the map's order.
template <class Map, class NameOf> std::vector<std::u16string> Names(const Map& map, NameOf name) {
  std::vector<std::u16string> names;
  for (const auto& entry : map) names.push_back(name(entry));
  return names;
}

} // namespace

// --- Operations --------------------------------------------------------------------------------

bool RegistryStore::KeyExists(HKEY root, std::u16string_view keyPath) const {
  if (!IsKnownRootKey(root)) return false;
  const std::u16string normalized = NormalizeKeyPath(keyPath);
  if (normalized.empty()) return true;
  StoreImage image = StoreImage::Load(file_);
  return image.Find(root, normalized) != nullptr;
}

bool RegistryStore::CreateKey(HKEY root, std::u16string_view keyPath) {
  if (!IsKnownRootKey(root)) return false;
  const std::u16string normalized = NormalizeKeyPath(keyPath);
  if (normalized.empty()) return true;
  // Taken before the load: two writers that loaded the same image would each save it, and the
  // later save would drop the earlier change. The lock lasts until the function returns, after
  // Save.
  const FileLock lock(FileLock::LockFileOf(file_));
  if (!lock.Held()) return false;
  StoreImage image = StoreImage::Load(file_);
  if (image.Find(root, normalized)) return true;
  image.Create(root, normalized);
  return image.Save(file_);
}

bool RegistryStore::DeleteKey(HKEY root, std::u16string_view keyPath) {
  const std::u16string normalized = NormalizeKeyPath(keyPath);
  if (!IsKnownRootKey(root) || normalized.empty()) return false;
  const FileLock lock(FileLock::LockFileOf(file_));
  if (!lock.Held()) return false;
  StoreImage image = StoreImage::Load(file_);
  const std::u16string lower = ToLowerText(normalized);
  if (!image.keys.erase({root, lower})) return false;
  const std::u16string prefix = lower + u"\\";
  // The ending backslash limits the range to real subkeys: for "a" it takes "a\b" but not "ab".
  // Starting at the prefix rather than behind the erased key matters because "a b" sorts between
  // "a" and "a\b", as a space comes before a backslash.
  for (auto it = image.keys.lower_bound({root, prefix});
       it != image.keys.end() && it->first.first == root &&
       it->first.second.compare(0, prefix.size(), prefix) == 0;)
    it = image.keys.erase(it);
  return image.Save(file_);
}

bool RegistryStore::QueryValue(HKEY root, std::u16string_view keyPath,
                               std::u16string_view valueName, RegistryValue& value) const {
  if (!IsKnownRootKey(root)) return false;
  StoreImage image = StoreImage::Load(file_);
  const StoredKey* key = image.Find(root, NormalizeKeyPath(keyPath));
  if (!key) return false;
  auto it = key->values.find(ToLowerText(valueName));
  if (it == key->values.end()) return false;
  value = it->second.value;
  return true;
}

bool RegistryStore::SetValue(HKEY root, std::u16string_view keyPath, std::u16string_view valueName,
                             const RegistryValue& value) {
  if (!IsKnownRootKey(root)) return false;
  const FileLock lock(FileLock::LockFileOf(file_));
  if (!lock.Held()) return false;
  StoreImage image = StoreImage::Load(file_);
  StoredKey& key = image.Create(root, NormalizeKeyPath(keyPath));
  auto [it, added] = key.values.try_emplace(ToLowerText(valueName));
  // A later write keeps the first spelling: "Volume" set again as "VOLUME" replaces the value and
  // stays "Volume".
  if (added) it->second.name = std::u16string(valueName);
  it->second.value = value;
  return image.Save(file_);
}

bool RegistryStore::DeleteValue(HKEY root, std::u16string_view keyPath,
                                std::u16string_view valueName) {
  if (!IsKnownRootKey(root)) return false;
  const FileLock lock(FileLock::LockFileOf(file_));
  if (!lock.Held()) return false;
  StoreImage image = StoreImage::Load(file_);
  StoredKey* key = image.Find(root, NormalizeKeyPath(keyPath));
  // Returns before Save when there is nothing to delete, so the file is not rewritten. The key
  // stays even when its last value goes.
  if (!key || !key->values.erase(ToLowerText(valueName))) return false;
  return image.Save(file_);
}

std::vector<std::u16string> RegistryStore::SubKeyNames(HKEY root,
                                                       std::u16string_view keyPath) const {
  std::vector<std::u16string> names;
  if (!IsKnownRootKey(root)) return names;
  StoreImage image = StoreImage::Load(file_);
  const std::u16string normalized = NormalizeKeyPath(keyPath);
  if (!normalized.empty() && !image.Find(root, normalized)) return names;
  const std::u16string prefix = normalized.empty() ? u"" : ToLowerText(normalized) + u"\\";
  for (auto it = image.keys.lower_bound({root, prefix});
       it != image.keys.end() && it->first.first == root &&
       it->first.second.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    const std::u16string& lower = it->first.second;
    // Takes direct children only: for "a", "a\b" gives "b" and "a\b\c" is passed over for its
    // further backslash. The size test drops the root's own entry. The name is cut from the path
    // as created at a length measured in lower-case text, so ToLowerText must keep the number of
    // UTF-16 units.
    if (lower.size() > prefix.size() && lower.find(u'\\', prefix.size()) == std::u16string::npos)
      names.push_back(it->second.path.substr(prefix.size()));
  }
  return names;
}

std::vector<std::u16string> RegistryStore::ValueNames(HKEY root,
                                                      std::u16string_view keyPath) const {
  if (!IsKnownRootKey(root)) return {};
  StoreImage image = StoreImage::Load(file_);
  const StoredKey* key = image.Find(root, NormalizeKeyPath(keyPath));
  if (!key) return {};
  // The order is that of the lower-case names, not of creation.
  return Names(key->values, [](const auto& entry) { return entry.second.name; });
}

// --- The process's file ------------------------------------------------------------------------

fs::path DefaultRegistryStoreFile() {
  fs::path base;
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, so the variable cannot tie the
  // file to the working folder.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    base = fs::path(config);
  else
    base = HomeFolder() / ".config";
  return base / "vantorel" / "registry";
}

fs::path RegistryStoreFile() {
  return GetIntegration().GetRegistryStoreFile();
}

} // namespace platform
