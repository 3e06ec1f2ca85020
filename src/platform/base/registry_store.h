#pragma once
// The registry of this player: typed values under keys, each key named by a root key and a
// "\"-separated path. Key and value names compare without regard to case and keep the case they
// were created with. Everything lives in one file (by default "registry" under
// $XDG_CONFIG_HOME/vantorel/, ~/.config/vantorel/ when that is unset), read afresh by every
// operation and written whole to a temporary file in the same folder that is then renamed over
// the old one, so a failed write leaves the old file as it was. A file that cannot be parsed reads
// as an empty registry; the first write then keeps it aside as "<name>.corrupt". A file that
// exists but cannot be read refuses every write. Every change holds the lock of the lock file
// "<name>.lock" beside the store (file_lock.h) from its read to its write, so that players
// running at the same time never lose each other's changes; a change that cannot take the lock
// is refused.

#include "platform/base/types.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Root keys, by the numbers that records store.
using HKEY = DWORD;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;
inline constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

// True for the root keys above.
bool IsKnownRootKey(HKEY root);

// One value: its type and its bytes as the registry holds them (numbers little-endian, texts
// UTF-16LE with their terminating NUL, a multi-string as NUL-terminated texts and one more NUL).
struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;

  static RegistryValue Dword(DWORD value);
  static RegistryValue Qword(UINT64 value);
  // REG_SZ or REG_EXPAND_SZ.
  static RegistryValue String(std::u16string_view text, DWORD type = REG_SZ);
  static RegistryValue Binary(std::span<const BYTE> bytes);
  static RegistryValue MultiString(const std::vector<std::u16string>& texts);

  // False when the type or the size does not fit.
  bool GetDword(DWORD& value) const;
  bool GetQword(UINT64& value) const;
  // The data of any type read as UTF-16LE up to its first NUL (an odd last byte is dropped).
  std::u16string GetText() const;
  // The texts of a REG_MULTI_SZ value (false for another type).
  bool GetMultiString(std::vector<std::u16string>& texts) const;

  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

class RegistryStore {
public:
  explicit RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& File() const { return file_; }

  bool KeyExists(HKEY root, std::u16string_view keyPath) const;
  // Creates the key with every missing parent; true when it exists afterwards.
  bool CreateKey(HKEY root, std::u16string_view keyPath);
  // Deletes the key with its values and every key below it; false when there was none.
  bool DeleteKey(HKEY root, std::u16string_view keyPath);
  // False when the key or the value is missing.
  bool QueryValue(HKEY root, std::u16string_view keyPath, std::u16string_view valueName,
                  RegistryValue& value) const;
  // Creates the key when needed and sets the value (the empty name is the key's default value).
  bool SetValue(HKEY root, std::u16string_view keyPath, std::u16string_view valueName,
                const RegistryValue& value);
  bool DeleteValue(HKEY root, std::u16string_view keyPath, std::u16string_view valueName);
  // Names of the keys right below a key, and of a key's values, in the order of their lower-case
  // forms; empty when the key is missing.
  std::vector<std::u16string> SubKeyNames(HKEY root, std::u16string_view keyPath) const;
  std::vector<std::u16string> ValueNames(HKEY root, std::u16string_view keyPath) const;

private:
  std::filesystem::path file_;
};

// The file of the process's registry, as the platform integration answers it (integration.h):
// DefaultRegistryStoreFile by default.
std::filesystem::path RegistryStoreFile();
// The default file: "registry" under $XDG_CONFIG_HOME/vantorel/ (when set and absolute), else
// under ~/.config/vantorel/.
std::filesystem::path DefaultRegistryStoreFile();
// The store on the process's registry file.
inline RegistryStore ProcessRegistry() {
  return RegistryStore(RegistryStoreFile());
}

} // namespace platform
