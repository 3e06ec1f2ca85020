#pragma once
// Localisation: every localisable text of the project (CILocalize) whose category the project's
// localisation flags select is registered under its source text, the text as the author wrote
// it. A language is a language file that maps escaped source texts to translations; switching
// the language gives every registered text the translation of its source text, or the source
// text itself when the file has none.
//
// Language file: the resources folder's "Languages" folder, the language's name with the
// extension "lng"; an INI file (UTF-16 with its byte-order mark as written here; 8-bit files
// are read too) with one section "Project" of lines "<escaped source>"="<escaped translation>".
// A translation that unescapes to "$(none)" stands for the empty text; an empty or missing one
// leaves the source text. A language name that is not a plain file name (a path, "..") has no
// file.
//
// The registered texts belong to their records. The register is built anew on every
// InitLocalization, and before any text is changed the project's texts are collected again:
// only texts that are still part of the project are touched, and entries of texts that have
// gone are dropped.

#include "model/localize.h"
#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"
#include "storage/vector_ptr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CProjectSettings;

// What localisation needs of the project that holds it.
class ILocalizeProject {
public:
  virtual ~ILocalizeProject() = default;
  virtual CProjectSettings& GetLocalizeSettings() = 0;
  // Every localisable text of the project (the project's CollectLocalizable).
  virtual void CollectProjectTexts(CLocalizeList& list) = 0;
  // After a switch: the project's run mode passed down again, then its variables refreshed.
  virtual void OnLanguageSwitched() = 0;
};

class CLocalizeHelper {
public:
  // The name GetLanguageName answers while no language is selected.
  static constexpr char16_t kSourceLanguageName[] = u"SourceLanguage";
  // The translation that stands for the empty text.
  static constexpr char16_t kNoneValue[] = u"$(none)";

  CLocalizeHelper() = default;
  virtual ~CLocalizeHelper() = default;
  CLocalizeHelper(const CLocalizeHelper&) = delete;
  CLocalizeHelper& operator=(const CLocalizeHelper&) = delete;

  // The project that contains the helper.
  virtual ILocalizeProject* GetLocalizeProject() = 0;

  // Registers the selected texts of the project anew (a second call first gives the texts
  // registered before their source texts back and forgets them), then applies the start
  // language.
  void InitLocalization();
  // The list registered under the source text, created empty when missing.
  CLocalizeList& GetStringsForKey(const std::u16string& source);
  // Switches to the language (the null id or an id not in the list: the source texts).
  void SetLanguage(const GUID& id);
  // The current language's name, or "SourceLanguage".
  std::u16string GetLanguageName();
  // SetLanguage with the id of the first language named exactly name (the null id when none);
  // true when a language has that name.
  bool SetLanguageByName(std::u16string_view name);
  // Gives every registered text its source text and forgets the register; the current language
  // becomes the source language. For a project whose tree is replaced or cleared.
  void ResetLocalization();

  // Writes the language file of every language of the list; true when each was written.
  bool ExportLanguage();
  // Writes the language file of the language at index: every selected text's escaped source as
  // key, its translation from the file as it was (or the source itself) as value. The file is
  // replaced whole, so that a failed export leaves the old file as it was. The file's path, or
  // the empty text on failure.
  std::u16string ExportLanguageFile(CProjectSettings& settings, int index, CLocalizeList& texts);

  const GUID& GetCurrentLanguage() const { return current_; }
  // The source texts registered, in map order.
  std::vector<std::u16string> GetRegisteredSources() const;

  // The language file of a language name: resources\Languages\<name>.lng; empty when the name
  // is not a plain file name.
  static std::u16string GetLanguageFilePath(const CProjectSettings& settings,
                                            std::u16string_view name);

private:
  // The project's texts whose categories the localisation flags select.
  void CollectSelected(CLocalizeList& list);
  // Drops the registered texts that are no longer part of the project.
  void DropVanishedTexts();

  std::map<std::u16string, std::unique_ptr<CLocalizeList>> strings_;
  GUID current_{};
};

// --- Files and names ---------------------------------------------------------------------------

// Creates or replaces the file and writes the bytes; true only when every byte was written.
bool WriteBufferToFile(std::u16string_view path, const void* bytes, std::size_t size);
bool WriteBytesToFile(const std::vector<std::uint8_t>& bytes, std::u16string_view path);
// The id as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal).
std::string FormatGuidA(const GUID& id);
// The text up to its first CR or LF, at most 25 characters, each character that is not a
// letter, a digit, "_" or a space replaced by "_". The 8-bit form reads the ANSI code page.
std::string MakeKeyNameA(std::string_view text);
std::u16string MakeKeyNameW(std::u16string_view text);
// The bitmap (a 32-bit one with its alpha channel) encoded in the format (BMP, PNG, JPEG,
// TIFF) and written to the file; false for a null bitmap or a failed encoding or write.
bool SaveBitmapToFile(HBITMAP bitmap, std::u16string_view path, int pictureFormat);
