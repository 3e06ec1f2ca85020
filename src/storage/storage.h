#pragma once
// The storage interface: a place that holds named files, either a disk folder (StorageFolder) or
// a container file (StorageOpenFile, reached through StorageFile). It exists twice, in namespace
// unfsws with UTF-16 names and paths and in namespace unfs with 8-bit names and paths; both are
// the one template below instantiated on the name traits of storage_names.h.
//
// Results are integers: 1 for success, 0 or a negative code (kStorage...) for failure. Streams
// are 64-bit handle values, -1 for failure; a handle belongs to the storage that gave it out and
// any other value is refused. Positions and sizes are 64-bit.

#include "platform/base/file_time.h"
#include "platform/base/types.h"
#include "storage/storage_names.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace unfs {
class Settings;
}

namespace storage_constants {

// --- Result codes --------------------------------------------------------------------------
inline constexpr int kStorageOk = 1;
inline constexpr int kStorageNotFound = -1;         // not found, not openable, failed
inline constexpr int kStorageNotContainerFile = -2; // IsContainerFile: no "unf!" trailer
inline constexpr int kStorageAlreadyOpen = -4;      // already open; an entry in use by a reader
inline constexpr int kStorageCannotOpen = -5;       // cannot open or create
inline constexpr int kStorageNotOpen = -6;          // not open, or an empty entry read as a record
inline constexpr int kStorageNotContainer = -7;     // not a container, or a read failed
inline constexpr int kStorageWriteFailed = -8;      // a write or the directory write-back failed
inline constexpr int kStorageSeekFailed = -9;       // positioning failed
inline constexpr int kStorageCloseFailed = -12;     // closing a written entry failed
inline constexpr int kStorageTimesNotSet = -14;     // file times not set, or entry absent
inline constexpr int kStorageReadOnly = -18;        // change refused in read-only mode

// --- Open modes ----------------------------------------------------------------------------
inline constexpr int kModeRead = 2;          // read-only
inline constexpr int kModeReadWrite = 4;     // read and write an existing one
inline constexpr int kModeCreate = 8;        // create (or empty) and use
inline constexpr int kModeOpenOrCreate = 12; // an existing one when it is a storage, else create

// --- Win32 access masks, creation dispositions and attributes -------------------------------
inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

using StorageHandle = std::int64_t;
inline constexpr StorageHandle kInvalidStorageHandle = -1;

} // namespace storage_constants

namespace storage_detail {

using namespace storage_constants;

// A fresh handle value, unique in the process (never -1 or another failure code).
StorageHandle NextStorageHandle();

// --- File information ----------------------------------------------------------------------

template <class CharT> struct BasicFileInfo {
  static constexpr std::size_t kNameSize = 260;
  static constexpr std::size_t kFullNameSize = 1040;

  FILETIME creationTime;
  FILETIME lastAccessTime;
  FILETIME lastWriteTime;
  DWORD attributes = 0;
  UINT64 size = 0;
  CharT name[kNameSize] = {};         // at most 259 characters and a NUL
  CharT fullName[kFullNameSize] = {}; // at most 1039 characters and a NUL

  std::basic_string_view<CharT> Name() const { return name; }
  std::basic_string_view<CharT> FullName() const { return fullName; }
  // Copies the text, cut to the field's size, up to its first NUL.
  void SetName(std::basic_string_view<CharT> text) { Copy(name, kNameSize, text); }
  void SetFullName(std::basic_string_view<CharT> text) { Copy(fullName, kFullNameSize, text); }

private:
  static void Copy(CharT* out, std::size_t size, std::basic_string_view<CharT> text) {
    std::size_t n = 0;
    while (n + 1 < size && n < text.size() && text[n] != 0) {
      out[n] = text[n];
      ++n;
    }
    while (n < size) out[n++] = 0;
  }
};

// --- Enumerators ---------------------------------------------------------------------------

class IUnfsEnum {
public:
  virtual ~IUnfsEnum() = default;
  // Deletes the enumerator.
  virtual void Release() = 0;
  // Moves on by n; false (and the position at the end) when that passes the last item.
  virtual bool Skip(UINT n) = 0;
  virtual void Reset() = 0;
  virtual UINT Count() = 0;
};

// Deletes an enumerator through its Release.
struct UnfsEnumRelease {
  void operator()(IUnfsEnum* enumerator) const {
    if (enumerator) enumerator->Release();
  }
};
// An enumerator owned by its holder.
template <class Enum> using UnfsEnumPtr = std::unique_ptr<Enum, UnfsEnumRelease>;

template <class Info> class BasicStorageFilesEnum : public IUnfsEnum {
public:
  // The item at the position, which then advances; null at the end.
  virtual Info* Next() = 0;
  // The item i, position untouched; null when i is beyond the last.
  virtual Info* At(UINT index) = 0;
};

// An enumerator over its own copy of the items.
template <class Item, class Interface> class EnumImplByVal : public Interface {
public:
  explicit EnumImplByVal(std::vector<Item> items) : items_(std::move(items)) {}
  void Release() override { delete this; }
  bool Skip(UINT n) override {
    const UINT64 target = static_cast<UINT64>(position_) + n;
    if (target < items_.size()) {
      position_ = static_cast<UINT>(target);
      return true;
    }
    position_ = Count();
    return false;
  }
  void Reset() override { position_ = 0; }
  UINT Count() override { return static_cast<UINT>(items_.size()); }
  Item* Next() override {
    if (position_ >= items_.size()) return nullptr;
    return &items_[position_++];
  }
  Item* At(UINT index) override { return index < items_.size() ? &items_[index] : nullptr; }

private:
  std::vector<Item> items_;
  UINT position_ = 0;
};

// --- Wildcards -----------------------------------------------------------------------------

// The container's pattern match: "#" one digit, "?" one character, "*" any run, "[set]" and
// "[!set]" with ranges "a-z"; without caseSensitive both sides are upper-cased first. A set left
// unclosed at the end of the pattern matches nothing.
template <class Traits>
bool MatchWildcardT(typename Traits::View name, typename Traits::View pattern, bool caseSensitive);

// --- The interface -------------------------------------------------------------------------

template <class Traits> class BasicIStorage {
public:
  using Char = typename Traits::Char;
  using String = typename Traits::String;
  using View = typename Traits::View;
  using FileInfo = BasicFileInfo<Char>;
  using FilesEnum = BasicStorageFilesEnum<FileInfo>;
  using FilesEnumPtr = UnfsEnumPtr<FilesEnum>;

  virtual ~BasicIStorage() = default;

  virtual const Char* GetPath() = 0;
  virtual const Char* GetName() = 0;
  virtual int GetFlags() = 0;
  // An enumerator owned by the caller, or null.
  [[nodiscard]] virtual FilesEnumPtr Enumerate(View pattern) = 0;
  virtual int GetFileInfo(View name, FileInfo& info) = 0;
  virtual int SetFileInfo(View name, const FileInfo& info) = 0;
  virtual int AddFile(View diskPath, View name) = 0;
  virtual int ExtractFile(View name, View diskPath) = 0;
  virtual int Delete(View name) = 0;
  virtual int Exists(View name) = 0;
  virtual StorageHandle OpenFile(View name, DWORD access, DWORD disposition) = 0;
  virtual bool CloseHandle(StorageHandle handle) = 0;
  virtual DWORD Write(StorageHandle handle, const void* buffer, DWORD count) = 0;
  virtual DWORD Read(StorageHandle handle, void* buffer, DWORD count) = 0;
  // Method 0 from the start, 1 from the current position, 2 from the end.
  virtual bool Seek(StorageHandle handle, INT64 distance, int method) = 0;
  virtual UINT64 Tell(StorageHandle handle) = 0;
  virtual bool SetEnd(StorageHandle handle, INT64 position) = 0;
  virtual UINT64 GetSize(StorageHandle handle) = 0;
  virtual DWORD GetSize32(StorageHandle handle) = 0;
};

// The common base of the storages: the open flag, the flags word and the defaults. In the wide
// flavour every operation that takes a name or a path also takes 8-bit text, converted from the
// ANSI code page.
struct NoAnsiForm {
  NoAnsiForm() = delete;
};

template <class Traits> class BasicStorage : public BasicIStorage<Traits> {
  using AnsiView = std::conditional_t<Traits::kWide, std::string_view, const NoAnsiForm&>;

public:
  using typename BasicIStorage<Traits>::Char;
  using typename BasicIStorage<Traits>::String;
  using typename BasicIStorage<Traits>::View;
  using typename BasicIStorage<Traits>::FileInfo;
  using typename BasicIStorage<Traits>::FilesEnum;
  using typename BasicIStorage<Traits>::FilesEnumPtr;

  BasicStorage() = default;
  ~BasicStorage() override = default;
  BasicStorage(const BasicStorage&) = delete;
  BasicStorage& operator=(const BasicStorage&) = delete;

  const Char* GetName() override { return empty_; }
  int GetFlags() override { return flags_; }
  FilesEnumPtr Enumerate(View) override { return nullptr; }
  int GetFileInfo(View, FileInfo&) override { return 0; }
  int AddFile(View, View) override { return 0; }
  int ExtractFile(View, View) override { return 0; }
  int Delete(View) override { return 0; }
  int Exists(View) override { return -1; }
  StorageHandle OpenFile(View, DWORD, DWORD) override { return kInvalidStorageHandle; }
  bool CloseHandle(StorageHandle) override { return false; }
  DWORD Write(StorageHandle, const void*, DWORD) override { return 0; }
  DWORD Read(StorageHandle, void*, DWORD) override { return 0; }
  bool Seek(StorageHandle, INT64, int) override { return false; }
  UINT64 Tell(StorageHandle) override { return 0; }
  bool SetEnd(StorageHandle, INT64) override { return false; }
  UINT64 GetSize(StorageHandle) override { return 0; }
  DWORD GetSize32(StorageHandle handle) override {
    return static_cast<DWORD>(this->GetSize(handle) & 0xFFFFFFFFu);
  }

  virtual int Open(View, int) { return -1; }
  virtual int Close() { return 1; }
  virtual int Flush() { return 0; }
  virtual int IsStorage(View) { return -1; }
  virtual bool IsOpen() { return open_; }

  // Stores the whole record as the named entry: 1; -6 not open; -5 entry not creatable; -8 short
  // write (the entry keeps its previous content); -12 storing the entry failed.
  int WriteSettings(View name, unfs::Settings& record);
  // Loads the named entry whole into the record (read mode): 1; -6 not open or an empty entry;
  // -5 entry not openable; -7 the entry could not be read whole (the record is left as it was).
  int ReadSettings(View name, unfs::Settings& record);

  // 8-bit forms of the wide flavour (in the 8-bit flavour the parameter type cannot be made, so
  // these do not exist there).
  int Open(AnsiView path, int mode) requires Traits::kWide {
    return Open(View(FromAnsi(path)), mode);
  }
  [[nodiscard]] FilesEnumPtr Enumerate(AnsiView pattern) requires Traits::kWide {
    return this->Enumerate(View(FromAnsi(pattern)));
  }
  int AddFile(AnsiView diskPath, AnsiView name) requires Traits::kWide {
    return this->AddFile(View(FromAnsi(diskPath)), View(FromAnsi(name)));
  }
  int ExtractFile(AnsiView name, AnsiView diskPath) requires Traits::kWide {
    return this->ExtractFile(View(FromAnsi(name)), View(FromAnsi(diskPath)));
  }
  int Delete(AnsiView name) requires Traits::kWide { return this->Delete(View(FromAnsi(name))); }
  int Exists(AnsiView name) requires Traits::kWide { return this->Exists(View(FromAnsi(name))); }
  StorageHandle OpenFile(AnsiView name, DWORD access, DWORD disposition) requires Traits::kWide {
    return this->OpenFile(View(FromAnsi(name)), access, disposition);
  }
  int WriteSettings(AnsiView name, unfs::Settings& record) requires Traits::kWide {
    return WriteSettings(View(FromAnsi(name)), record);
  }
  int ReadSettings(AnsiView name, unfs::Settings& record) requires Traits::kWide {
    return ReadSettings(View(FromAnsi(name)), record);
  }
  std::string GetPathA() requires Traits::kWide { return ToAnsi(this->GetPath()); }

  // Releases a handle whose content must not be kept: a container's write handle is dropped
  // without storing its entry. The default closes the handle.
  virtual void DiscardHandle(StorageHandle handle);

protected:
  static String FromAnsi(std::string_view text);
  // Never called: the 8-bit forms do not exist in the 8-bit flavour.
  static String FromAnsi(const NoAnsiForm&) { return String(); }
  static std::string ToAnsi(View text);

  bool open_ = false;
  int flags_ = 1;

private:
  static constexpr Char empty_[1] = {};
};

extern template class BasicStorage<WideNames>;
extern template class BasicStorage<NarrowNames>;

// Brings the base's overloads of the named operations into a derived storage, which overrides
// some of them (so that the 8-bit forms stay visible).
#define VANTOREL_STORAGE_USING_OVERLOADS(Base)                                                     \
  using Base::Open;                                                                                \
  using Base::Enumerate;                                                                           \
  using Base::AddFile;                                                                             \
  using Base::ExtractFile;                                                                         \
  using Base::Delete;                                                                              \
  using Base::Exists;                                                                              \
  using Base::OpenFile;                                                                            \
  using Base::WriteSettings;                                                                       \
  using Base::ReadSettings

} // namespace storage_detail

// --- The two flavours ------------------------------------------------------------------------

namespace unfsws {
using namespace storage_constants;
using FileInfo = storage_detail::BasicFileInfo<char16_t>;
using IUnfsEnum = storage_detail::IUnfsEnum;
using IStorageFilesEnum = storage_detail::BasicStorageFilesEnum<FileInfo>;
template <class Item, class Interface>
using EnumImplByVal = storage_detail::EnumImplByVal<Item, Interface>;
using IStorage = storage_detail::BasicIStorage<storage_detail::WideNames>;
using Storage = storage_detail::BasicStorage<storage_detail::WideNames>;

inline bool MatchWildcard(std::u16string_view name, std::u16string_view pattern,
                          bool caseSensitive) {
  return storage_detail::MatchWildcardT<storage_detail::WideNames>(name, pattern, caseSensitive);
}
} // namespace unfsws

namespace unfs {
using namespace storage_constants;
using FileInfo = storage_detail::BasicFileInfo<char>;
using IUnfsEnum = storage_detail::IUnfsEnum;
using IStorageFilesEnum = storage_detail::BasicStorageFilesEnum<FileInfo>;
template <class Item, class Interface>
using EnumImplByVal = storage_detail::EnumImplByVal<Item, Interface>;
using IStorage = storage_detail::BasicIStorage<storage_detail::NarrowNames>;
using Storage = storage_detail::BasicStorage<storage_detail::NarrowNames>;
} // namespace unfs

// The 8-bit pattern match (same grammar, ASCII letters upper-cased).
inline bool MatchWildcardA(std::string_view name, std::string_view pattern, bool caseSensitive) {
  return storage_detail::MatchWildcardT<storage_detail::NarrowNames>(name, pattern, caseSensitive);
}
