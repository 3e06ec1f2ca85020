#pragma once
// The two name encodings of the storage: UTF-16 names and paths (namespace unfsws) and 8-bit
// names and paths (namespace unfs). The storage classes are one implementation, a template on
// one of these traits types, so the two flavours behave alike by construction.
//
// Paths of either flavour use "\" (or "/") as separator and reach the file system only through
// ToFs, which converts them to "/" and UTF-8 and matches names on disk without regard to case.
// 8-bit paths are taken as the bytes of a UTF-8 path, which is what this file system holds; entry
// names of the 8-bit flavour are kept as bytes and never converted.

#include "platform/base/types.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace storage_detail {

struct WideNames {
  using Char = char16_t;
  using String = std::u16string;
  using View = std::u16string_view;
  static constexpr bool kWide = true;

  static std::filesystem::path ToFs(View path);
  static String FromFs(const std::filesystem::path& path);
  // An ASCII literal in this encoding.
  static String Literal(std::string_view ascii);

  // The bytes a directory record stores for a name: UTF-16 units and a NUL unit.
  static std::string EncodeStoredName(View name);
  static void AppendStoredName(std::string& out, View name);
  static std::size_t StoredNameSize(View name) { return name.size() * 2 + 2; }
  // A name as a record stores it: UTF-16 when the byte count is even and the byte before the last
  // is zero, else 8-bit text in the ANSI code page; either up to its first NUL. Records of the old
  // 52-byte form always hold 8-bit names.
  static String DecodeStoredName(const BYTE* bytes, std::size_t count, bool oldForm);

  static Char Upper(Char c);
  static bool EqualNoCase(View a, View b);
  // The unit in lower case: names whose units all fold alike are the names EqualNoCase finds
  // equal.
  static Char FoldedChar(Char c);
};

struct NarrowNames {
  using Char = char;
  using String = std::string;
  using View = std::string_view;
  static constexpr bool kWide = false;

  static std::filesystem::path ToFs(View path);
  static String FromFs(const std::filesystem::path& path);
  static String Literal(std::string_view ascii) { return String(ascii); }

  // The name's bytes and a NUL.
  static std::string EncodeStoredName(View name);
  static void AppendStoredName(std::string& out, View name) {
    out.append(name);
    out.push_back('\0');
  }
  static std::size_t StoredNameSize(View name) { return name.size() + 1; }
  // The stored bytes as they are, up to the first NUL.
  static String DecodeStoredName(const BYTE* bytes, std::size_t count, bool oldForm);

  // ASCII letters are upper-cased; other bytes stay as they are.
  static Char Upper(Char c);
  static bool EqualNoCase(View a, View b);
  // The byte in upper case: names whose bytes all fold alike are the names EqualNoCase finds
  // equal.
  static Char FoldedChar(Char c) { return Upper(c); }
};

} // namespace storage_detail
