/*
 * Keeps one list of font records, filled with the platform's families at construction and extended
 * by InstallFont with files added for this process. File queries and installation both look faces
 * up through FindFont, so they agree on which faces are known. The scan and each new font report
 * to the listeners. The installer in use is a shared pointer that is only lent: the setter stores
 * it and the destructor withdraws it.
 */
#include "model/fonts_install_helper.h"

#include "platform/text/fonts.h"
#include "storage/file_utils.h"
#include "storage/string_utils.h"

#include <memory>
#include <set>
#include <vector>

namespace {

// Returns a reference to the one static pointer, so the getter, the setter and the destructor all
// work on the same variable.
CFontsInstallHelper*& CurrentHelper() {
  static CFontsInstallHelper* helper = nullptr;
  return helper;
}

} // namespace

CFontsInstallHelper* GetFontsInstallHelper() {
  return CurrentHelper();
}
void SetFontsInstallHelper(CFontsInstallHelper* helper) {
  CurrentHelper() = helper;
}

CFontsInstallHelper::CFontsInstallHelper(bool registryScan) : registryScan_(registryScan) {
  ScanInstalledFonts();
}

CFontsInstallHelper::~CFontsInstallHelper() {
  // Only the installer in use clears the pointer; destroying one that was already replaced must
  // leave its successor in place.
  if (CurrentHelper() == this) CurrentHelper() = nullptr;
  listeners_.Clear(false);
  fonts_.Clear(true);
}

int CFontsInstallHelper::FindFont(std::u16string_view face, tagFONT_DETAILS** out) {
  for (int i = 0; i < fonts_.GetCount(); ++i) {
    tagFONT_DETAILS* record = fonts_.GetAt(i);
    if (record && record->faceName == face) {
      if (out) *out = record;
      // The shift by one keeps 0 free for "not found": a match at index 0 returns 1, and callers
      // can test the result as a condition.
      return i + 1;
    }
  }
  if (out) *out = nullptr;
  return 0;
}

bool CFontsInstallHelper::FindFontFile(std::u16string_view face, std::u16string& path,
                                       bool onlyInstalledHere) {
  tagFONT_DETAILS* record = nullptr;
  if (!FindFont(face, &record)) return false;
  if (onlyInstalledHere && !record->installedHere) return false;
  // The lookup is put off until a system face is first asked for, and its result is kept in the
  // record. An empty result is asked for again next time.
  if (record->fontFile.empty() && record->systemFont)
    record->fontFile = platform::FindFontFileForFamily(record->faceName);
  path = record->fontFile;
  return true;
}

bool CFontsInstallHelper::GetFontFile(std::u16string_view face, std::u16string& folder,
                                      bool onlyInstalledHere) {
  std::u16string path;
  if (!FindFontFile(face, path, onlyInstalledHere)) return false;
  folder = GetFolderOfPath(path);
  return true;
}

bool CFontsInstallHelper::InstallFont(std::u16string_view face, std::u16string_view path) {
  tagFONT_DETAILS* known = nullptr;
  if (FindFont(face, &known)) {
    // A known face, system or added, never loads a second file; path is not even looked at.
    ++known->useCount;
    return true;
  }
  if (path.empty() || GetPathKind(path) != kPathKindFile) return false;
  std::vector<std::u16string> families;
  const int handle = platform::AddPrivateFontFile(path, &families);
  if (handle < 0) return false;
  bool declared = false;
  for (const std::u16string& family : families) declared = declared || family == face;
  // The alias lets text that asks for face find the font when its file declares other names: for
  // face "A" and a file declaring "B" and "C", "A" is mapped to "B".
  if (!declared && !families.empty()) platform::SetFontFamilyAlias(face, families.front());

  auto record = std::make_unique<tagFONT_DETAILS>();
  record->faceName = std::u16string(face);
  record->fullName = std::u16string(face);
  record->fontFile = std::u16string(path);
  record->useCount = 1;
  record->installedHere = 1;
  record->fontHandle = handle;
  fonts_.PushBack(record.release());
  NotifyFontAdded();
  return true;
}

void CFontsInstallHelper::RemovePrivateFonts() {
  // Walks backwards because RemoveAt moves the later records down. The handle and the name are
  // read before the record leaves the list.
  for (int i = fonts_.GetCount() - 1; i >= 0; --i) {
    tagFONT_DETAILS* record = fonts_.GetAt(i);
    if (!record || record->systemFont || !record->installedHere) continue;
    platform::RemovePrivateFontFile(record->fontHandle);
    platform::SetFontFamilyAlias(record->faceName, u"");
    fonts_.RemoveAt(i);
  }
}

void CFontsInstallHelper::ScanInstalledFonts() {
  std::set<std::u16string> seen;
  for (int i = 0; i < fonts_.GetCount(); ++i) seen.insert(fonts_.GetAt(i)->faceName);
  for (const std::u16string& family : platform::GetFontFamilies()) {
    // insert reports false for a name already seen, so a family listed twice, or already recorded,
    // gets one record.
    if (!seen.insert(family).second) continue;
    auto record = std::make_unique<tagFONT_DETAILS>();
    record->faceName = family;
    record->fullName = family;
    record->systemFont = 1;
    fonts_.PushBack(record.release());
  }
  NotifyFontAdded();
}

void CFontsInstallHelper::NotifyFontAdded() {
  for (int i = 0; i < listeners_.GetCount(); ++i) {
    if (IFontHelperEvents* listener = listeners_.GetAt(i)) listener->OnFontsChanged(0, fonts_);
  }
}
