/*
 * Switches the project's texts between languages and writes the language files. InitLocalization
 * registers each selected text under its source string; SetLanguage then looks up every source in
 * the language's file and sets the result on all texts registered under it. Because the register
 * keeps the sources, one language can follow another without translating a translation. It holds
 * bare pointers to texts owned elsewhere, so vanished ones must be dropped before any text is set.
 * The rest are helpers that write files and bitmaps, format GUIDs and make key names.
 */
#include "model/localize_helper.h"

#include "model/project_settings.h"
#include "platform/base/fs_path.h"
#include "platform/base/ini_file.h"
#include "platform/base/native_file.h"
#include "platform/imaging/picture_encoder.h"
#include "platform/base/encoding.h"
#include "storage/file_utils.h"
#include "storage/string_utils.h"
#include "storage/win32_helpers.h"

#include <charconv>
#include <set>

namespace {

constexpr char16_t kSection[] = u"Project";

// Categories are single bits: category 2 passes with flags 6 (6 & 2 = 2) but not with flags 4.
bool IsCategorySelected(const CILocalize& text, int flags) {
  return (text.GetTextCategory() & flags) != 0;
}

std::u16string LanguageFolder(const CProjectSettings& settings) {
  return CombinePath(settings.GetResourcesFolder(), u"Languages");
}

// The result points into the settings' own list, so it must not be kept across a change of the
// languages.
const tagLanguageItem* FindLanguage(const CProjectSettings& settings, const GUID& id) {
  for (const tagLanguageItem& item : settings.GetLanguages()) {
    if (IsEqualGuid(item.id, id)) return &item;
  }
  return nullptr;
}

// The translation of a source text in a language file; the source text itself when the file
// has none.
std::u16string Translate(const platform::IniFile& file, const std::u16string& source) {
  const std::optional<std::u16string> value = file.GetString(kSection, EscapeTextValueW(source));
  // An empty value counts as not translated. A translation that is meant to be empty is written as
  // kNoneValue, which becomes the empty text below.
  if (!value || value->empty()) return source;
  std::u16string text = UnescapeTextValueW(*value);
  if (text == CLocalizeHelper::kNoneValue) text.clear();
  return text;
}

} // namespace

// --- The register ------------------------------------------------------------------------------

void CLocalizeHelper::CollectSelected(CLocalizeList& list) {
  ILocalizeProject* project = GetLocalizeProject();
  if (!project) return;
  CLocalizeList all;
  project->CollectProjectTexts(all);
  const int flags = project->GetLocalizeSettings().GetLocalizationFlags();
  for (int i = 0; i < all.GetCount(); ++i) {
    CILocalize* text = all.GetAt(i);
    if (text && IsCategorySelected(*text, flags)) list.PushBack(text);
  }
}

// Compares addresses only and never calls through a registered pointer, since its text may already
// be destroyed. Without a project nothing counts as alive and the register is emptied.
void CLocalizeHelper::DropVanishedTexts() {
  if (strings_.empty()) return;
  CLocalizeList present;
  CollectSelected(present);
  const std::set<CILocalize*> alive(present.begin(), present.end());
  for (auto it = strings_.begin(); it != strings_.end();) {
    CLocalizeList& list = *it->second;
    for (int i = list.GetCount() - 1; i >= 0; --i) {
      if (!alive.count(list.GetAt(i))) list.RemoveAt(i);
    }
    // erase returns the following entry, so the loop advances exactly once whether or not the
    // source is dropped.
    it = list.IsEmpty() ? strings_.erase(it) : std::next(it);
  }
}

void CLocalizeHelper::ResetLocalization() {
  DropVanishedTexts();
  // With no language active the texts already show their sources and need no restoring.
  if (!IsEqualGuid(current_, platform::GUID_NULL)) {
    for (auto& [source, list] : strings_) {
      for (int i = 0; i < list->GetCount(); ++i) list->GetAt(i)->SetText(source);
    }
  }
  strings_.clear();
  current_ = platform::GUID_NULL;
}

void CLocalizeHelper::InitLocalization() {
  // The sources must be back before the texts are read: a text still showing its translation would
  // be registered under that translation and no longer be found in the files.
  ResetLocalization();
  ILocalizeProject* project = GetLocalizeProject();
  if (!project) return;
  CLocalizeList texts;
  CollectSelected(texts);
  for (int i = 0; i < texts.GetCount(); ++i) {
    CILocalize* text = texts.GetAt(i);
    const std::u16string key = text->GetText();
    // An empty text has no key to look up, so it stays outside the register and is never
    // translated.
    if (key.empty()) continue;
    CLocalizeList& list = GetStringsForKey(key);
    if (list.Find(text) < 0) list.PushBack(text);
  }
  // The reset left no language active, so a null start language returns at once, without a
  // notification.
  SetLanguage(project->GetLocalizeSettings().GetStartLanguage());
}

CLocalizeList& CLocalizeHelper::GetStringsForKey(const std::u16string& source) {
  std::unique_ptr<CLocalizeList>& list = strings_[source];
  // A new key starts with a null pointer. The list lives on the heap, so the returned reference
  // does not depend on where the map keeps its entry.
  if (!list) list = std::make_unique<CLocalizeList>();
  return *list;
}

std::vector<std::u16string> CLocalizeHelper::GetRegisteredSources() const {
  std::vector<std::u16string> sources;
  for (const auto& entry : strings_) sources.push_back(entry.first);
  return sources;
}

std::u16string CLocalizeHelper::GetLanguageFilePath(const CProjectSettings& settings,
                                                    std::u16string_view name) {
  // A rejected name gives an empty path, which SetLanguage treats as a file without translations
  // and ExportLanguageFile as a failure.
  if (!platform::IsPlainName(name)) return {};
  std::u16string path = CombinePath(LanguageFolder(settings), name);
  SetFileExtension(path, u"lng");
  return path;
}

void CLocalizeHelper::SetLanguage(const GUID& id) {
  if (IsEqualGuid(id, current_)) return;
  ILocalizeProject* project = GetLocalizeProject();
  if (!project) return;
  CProjectSettings& settings = project->GetLocalizeSettings();
  // Must come before the loops below, which call SetText through the registered pointers.
  DropVanishedTexts();

  const tagLanguageItem* item = FindLanguage(settings, id);
  if (item) {
    // Reading never creates anything: a missing folder or file gives no translations.
    platform::IniFile file;
    const std::u16string path = GetLanguageFilePath(settings, item->name);
    if (!path.empty()) file.Load(path);
    // The language becomes current even when no file was loaded; its texts then show their
    // sources.
    current_ = id;
    for (auto& [source, list] : strings_) {
      const std::u16string text = Translate(file, source);
      for (int i = 0; i < list->GetCount(); ++i) list->GetAt(i)->SetText(text);
    }
  } else {
    // An id the project does not list, the null id included, returns to the source language.
    current_ = platform::GUID_NULL;
    for (auto& [source, list] : strings_) {
      for (int i = 0; i < list->GetCount(); ++i) list->GetAt(i)->SetText(source);
    }
  }
  // Sent in both cases, once every text has its new value.
  project->OnLanguageSwitched();
}

std::u16string CLocalizeHelper::GetLanguageName() {
  ILocalizeProject* project = GetLocalizeProject();
  if (project && !IsEqualGuid(current_, platform::GUID_NULL)) {
    if (const tagLanguageItem* item = FindLanguage(project->GetLocalizeSettings(), current_))
      return item->name;
  }
  return kSourceLanguageName;
}

bool CLocalizeHelper::SetLanguageByName(std::u16string_view name) {
  ILocalizeProject* project = GetLocalizeProject();
  GUID id{};
  if (project) {
    for (const tagLanguageItem& item : project->GetLocalizeSettings().GetLanguages()) {
      if (item.name == name) {
        id = item.id;
        break;
      }
    }
  }
  // An unknown name leaves id null, so the call goes back to the source texts and returns false.
  // True means that the name is listed, not that a file was found.
  SetLanguage(id);
  return !IsEqualGuid(id, platform::GUID_NULL);
}

// --- Export ------------------------------------------------------------------------------------

bool CLocalizeHelper::ExportLanguage() {
  ILocalizeProject* project = GetLocalizeProject();
  if (!project) return false;
  CLocalizeList texts;
  // Collected once for all languages and unfiltered; ExportLanguageFile checks the categories.
  project->CollectProjectTexts(texts);
  CProjectSettings& settings = project->GetLocalizeSettings();
  bool all = true;
  for (int i = 0; i < settings.GetLanguages().GetCount(); ++i) {
    // A failed language does not stop the others, it only makes the result false.
    if (ExportLanguageFile(settings, i, texts).empty()) all = false;
  }
  return all;
}

std::u16string CLocalizeHelper::ExportLanguageFile(CProjectSettings& settings, int index,
                                                   CLocalizeList& texts) {
  const tagLanguageItem* item = settings.GetLanguages().GetPtr(index);
  if (!item) return {};
  const std::u16string path = GetLanguageFilePath(settings, item->name);
  if (path.empty() || !CreateFolderChain(LanguageFolder(settings))) return {};

  // The old file stands in for the backup: its translations are carried over, and it is
  // replaced only once the new one is written whole.
  platform::IniFile old;
  old.Load(path);
  // Starts empty and takes entries only from the given texts, so an old translation whose source
  // is no longer among them is not carried over.
  platform::IniFile file;
  file.SetEncoding(platform::IniEncoding::Utf16Le);
  const int flags = settings.GetLocalizationFlags();
  for (int i = 0; i < texts.GetCount(); ++i) {
    CILocalize* text = texts.GetAt(i);
    if (!text || !IsCategorySelected(*text, flags)) continue;
    const std::u16string source = text->GetText();
    if (source.empty()) continue;
    const std::u16string key = EscapeTextValueW(source);
    const std::optional<std::u16string> present = file.GetString(kSection, key);
    // Several texts may share one source; the first one writes the entry.
    if (present && !present->empty()) continue;
    std::u16string value = key;
    const std::optional<std::u16string> kept = old.GetString(kSection, key);
    if (kept && !kept->empty()) value = u"\"" + *kept + u"\"";
    file.SetString(kSection, key, value);
  }
  return file.Save(path) ? path : std::u16string();
}

// --- Files and names ---------------------------------------------------------------------------

bool WriteBufferToFile(std::u16string_view path, const void* bytes, std::size_t size) {
  platform::NativeFile file;
  if (!file.Open(platform::ResolveFsPath(path), platform::kFileWrite,
                 platform::FileDisposition::CreateAlways))
    return false;
  // Size 0 succeeds even with null bytes and leaves an empty file, which covers the data pointer
  // of an empty vector.
  const bool written = size == 0 || (bytes && file.Write(bytes, size) == size);
  // Close comes first in the condition so that it runs after a failed write too, and its own
  // failure counts.
  return file.Close() && written;
}

bool WriteBytesToFile(const std::vector<std::uint8_t>& bytes, std::u16string_view path) {
  return WriteBufferToFile(path, bytes.data(), bytes.size());
}

std::string FormatGuidA(const GUID& id) {
  // to_chars gives lower-case digits without leading zeros, so the value is padded and raised to
  // upper case: 0xA3 with 4 digits becomes "00A3". The 16 characters hold any 64-bit value.
  const auto hex = [](std::string& out, std::uint64_t value, int digits) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value, 16);
    const std::string text(buffer, end);
    out.append(static_cast<std::size_t>(std::max(0, digits - static_cast<int>(text.size()))), '0');
    for (char c : text) out.push_back(c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c);
  };
  std::string out = "{";
  hex(out, id.Data1, 8);
  out += '-';
  hex(out, id.Data2, 4);
  out += '-';
  hex(out, id.Data3, 4);
  out += '-';
  // The first two bytes of Data4 form the fourth group and the other six the last one, giving the
  // usual 8-4-4-4-12 layout.
  hex(out, id.Data4[0], 2);
  hex(out, id.Data4[1], 2);
  out += '-';
  for (int i = 2; i < 8; ++i) hex(out, id.Data4[i], 2);
  out += '}';
  return out;
}

namespace {

// Letters are the characters that have a case or lie in a letter-only block of the basic
// multilingual plane without one (CJK, Hangul, kana); digits are the ASCII digits.
bool IsLetterOrDigit(char16_t c) {
  if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
  if (c < 0xC0) return false;
  // The multiplication and division signs lie in the middle of the Latin-1 letters.
  if (c == 0xD7 || c == 0xF7) return false;
  if (platform::ToLowerChar(c) != platform::ToUpperChar(c)) return true;
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || c == 0xDF;
}

} // namespace

std::u16string MakeKeyNameW(std::u16string_view text) {
  // Only the first line counts, cut to 25 UTF-16 units: "Save as...\nNow" ends at 10 and becomes
  // "Save as___". Different texts can give the same name.
  const std::size_t end = std::min(text.find_first_of(u"\r\n"), text.size());
  std::u16string out(text.substr(0, std::min<std::size_t>(end, 25)));
  for (char16_t& c : out) {
    if (!IsLetterOrDigit(c) && c != u'_' && c != u' ') c = u'_';
  }
  return out;
}

std::string MakeKeyNameA(std::string_view text) {
  std::u16string wide;
  // Goes through UTF-16 so that the cut and the letter test see characters, not single bytes of a
  // multi-byte code page.
  platform::MultiByteToWide(text, platform::kAnsiCodePage, wide);
  std::string out;
  platform::WideToMultiByte(MakeKeyNameW(wide), platform::kAnsiCodePage, out);
  return out;
}

bool SaveBitmapToFile(HBITMAP bitmap, std::u16string_view path, int pictureFormat) {
  if (!bitmap) return false;
  std::vector<std::uint8_t> bytes;
  // Encoding finishes in memory before the file is opened, so a bitmap that cannot be encoded
  // leaves an existing file untouched.
  if (!platform::EncodeBitmap(bitmap, static_cast<platform::ImageFormat>(pictureFormat), bytes))
    return false;
  return WriteBytesToFile(bytes, path);
}
