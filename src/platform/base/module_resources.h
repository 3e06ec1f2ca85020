#pragma once
// Resources of modules (the player, plug-ins, resource modules, icon sources), read and written
// without loading the module: nothing here ever runs a module's code.
//
// Two sources are read:
//  - our own resource table, which a module file carries after its code. It is followed by a
//    trailer of its own at the very end of the file, so an ELF file still runs as before:
//      table    u32 version 1, u32 entry count, then per entry: type, name (each a u16 length L
//               and L UTF-16 units, or 0xFFFF and a u16 number), u16 language, u32 data size,
//               the data
//      trailer  u64 offset of the table from the file's start, u64 table size, 8 magic bytes
//    (all integers little-endian). A rewrite goes to a temporary file in the same folder that
//    is renamed over the module, so a failed write leaves the old file whole.
//  - the resource directory of PE files (read only), so that modules and icon sources made on
//    Windows can be read. Entries of our table replace PE entries of the same type, name and
//    language.

#include "platform/base/native_file.h"
#include "platform/base/types.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Resource types as Windows numbers them.
inline constexpr WORD RT_CURSOR = 1;
inline constexpr WORD RT_BITMAP = 2;
inline constexpr WORD RT_ICON = 3;
inline constexpr WORD RT_STRING = 6;
inline constexpr WORD RT_RCDATA = 10;
inline constexpr WORD RT_GROUP_CURSOR = 12;
inline constexpr WORD RT_GROUP_ICON = 14;
inline constexpr WORD RT_VERSION = 16;
inline constexpr WORD RT_HTML = 23;
inline constexpr WORD RT_MANIFEST = 24;

// Language of the resources the writers store: English (United States).
inline constexpr WORD kResourceLanguageEnUs = 1033;
// Language-neutral resources.
inline constexpr WORD kResourceLanguageNeutral = 0;

// A resource type or name: a 16-bit number or a text. Texts compare without regard to case and
// are kept upper-cased, as Windows keeps them; "#123" is the number 123.
class ResourceId {
public:
  ResourceId() = default;
  ResourceId(WORD number) : number_(number) {}
  ResourceId(std::u16string_view text);
  ResourceId(const std::u16string& text) : ResourceId(std::u16string_view(text)) {}
  ResourceId(const char16_t* text) : ResourceId(std::u16string_view(text ? text : u"")) {}

  bool IsNumber() const { return text_.empty(); }
  WORD Number() const { return number_; }
  const std::u16string& Text() const { return text_; }

  friend bool operator==(const ResourceId& a, const ResourceId& b) {
    return a.text_ == b.text_ && (!a.text_.empty() || a.number_ == b.number_);
  }
  // The order of Windows' directories and enumerations: texts (by their upper-case code units)
  // before numbers (ascending).
  friend bool operator<(const ResourceId& a, const ResourceId& b);

private:
  WORD number_ = 0;
  std::u16string text_;
};

// One resource of a module: where its bytes lie in the module file.
struct ResourceInfo {
  ResourceId type;
  ResourceId name;
  WORD language = 0;
  std::uint64_t offset = 0;
  std::uint32_t size = 0;
};

class ModuleFile;

// The resources of one module file, read-only.
class ModuleResources {
public:
  ModuleResources();
  ~ModuleResources();
  ModuleResources(const ModuleResources&) = delete;
  ModuleResources& operator=(const ModuleResources&) = delete;

  // Reads the resource lists of the module: its PE directory when it is a PE file, then our own
  // table. False when the file cannot be opened as a regular file; a module without resources
  // opens with none. A malformed PE directory or table contributes nothing.
  bool Open(const std::filesystem::path& module);
  bool IsOpen() const;
  void Close();

  // The resource of that type and name: the language-neutral one, else the en-US one, else the
  // first in language order. Null when there is none.
  const ResourceInfo* Find(const ResourceId& type, const ResourceId& name) const;
  // The resource of that type, name and language exactly; null when there is none.
  const ResourceInfo* Find(const ResourceId& type, const ResourceId& name, WORD language) const;
  // Reads a resource's bytes; false when they cannot be read whole.
  bool Read(const ResourceInfo& info, std::vector<BYTE>& out) const;
  // Reads info.size bytes from info.offset into out (a part of a resource may be described).
  bool ReadInto(const ResourceInfo& info, void* out) const;
  // Find and Read in one.
  bool Load(const ResourceId& type, const ResourceId& name, std::vector<BYTE>& out) const;

  // The distinct names of a type in enumeration order (texts first, then numbers).
  std::vector<ResourceId> EnumNames(const ResourceId& type) const;
  // Every resource, ordered by type, name and language.
  const std::vector<ResourceInfo>& Items() const { return items_; }

  // Limits of what is read from outside files.
  static constexpr std::size_t kMaxEntries = 1u << 20;

private:
  std::unique_ptr<ModuleFile> file_;
  std::vector<ResourceInfo> items_;
};

// A set of changes to the resources of one module (as BeginUpdateResource, UpdateResource and
// EndUpdateResource on Windows). Changes are kept in memory and written by End.
class ResourceUpdate {
public:
  ResourceUpdate();
  ~ResourceUpdate(); // discards what was not ended
  ResourceUpdate(const ResourceUpdate&) = delete;
  ResourceUpdate& operator=(const ResourceUpdate&) = delete;

  // Starts changes to an existing regular file. The entries of its own table are kept unless
  // deleteExisting is set (resources of a PE directory stay readable either way). False when
  // the file does not exist, cannot be read or its table cannot be read whole.
  bool Begin(const std::filesystem::path& module, bool deleteExisting);
  bool IsActive() const { return active_; }
  // Adds or replaces the resource of that type, name and language; no data (null, 0) removes
  // it. False when no update is active or the memory cannot be had.
  bool Update(const ResourceId& type, const ResourceId& name, WORD language, const void* data,
              std::size_t size);
  // With discard, drops the changes and answers true. Otherwise writes the module's code, the
  // new table and its trailer to a temporary file in the module's folder, gives it the module's
  // permissions and renames it over the module; false (the module left as it was) on any
  // failure. Either way the update is no longer active.
  bool End(bool discard);

  // The entries that End would write, ordered by type, name and language.
  struct Entry {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    std::vector<BYTE> data;
  };
  const std::vector<Entry>& Entries() const { return entries_; }

private:
  bool active_ = false;
  std::filesystem::path module_;
  std::uint64_t codeSize_ = 0;
  std::vector<Entry> entries_;
};

} // namespace platform
