#include "platform/text/fonts.h"

#include "platform/base/fs_path.h"
#include "platform/base/qt_text.h"
#include "platform/base/encoding.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

namespace platform {

namespace {

bool HasGuiApplication() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// fontconfig, used through the library the font database of Qt has loaded already; the
// functions are looked up at run time so that the player does not depend on it being present.
class Fontconfig {
public:
  Fontconfig() {
    library_ = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library_) return;
    ok_ = Load(init_, "FcInit") && Load(patternCreate_, "FcPatternCreate") &&
          Load(patternDestroy_, "FcPatternDestroy") &&
          Load(patternAddString_, "FcPatternAddString") &&
          Load(patternGetString_, "FcPatternGetString") &&
          Load(objectSetCreate_, "FcObjectSetCreate") && Load(objectSetAdd_, "FcObjectSetAdd") &&
          Load(objectSetDestroy_, "FcObjectSetDestroy") && Load(fontList_, "FcFontList") &&
          Load(fontSetDestroy_, "FcFontSetDestroy") && init_();
  }
  ~Fontconfig() {
    if (library_) ::dlclose(library_);
  }
  Fontconfig(const Fontconfig&) = delete;
  Fontconfig& operator=(const Fontconfig&) = delete;

  std::string FindFile(const std::string& family) {
    if (!ok_) return {};
    FcPattern* pattern = patternCreate_();
    FcObjectSet* objects = objectSetCreate_();
    std::string found;
    if (pattern && objects &&
        patternAddString_(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str())) &&
        objectSetAdd_(objects, FC_FILE) && objectSetAdd_(objects, FC_STYLE)) {
      if (FcFontSet* set = fontList_(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
          FcChar8* file = nullptr;
          if (patternGetString_(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
          FcChar8* style = nullptr;
          const bool regular =
              patternGetString_(set->fonts[i], FC_STYLE, 0, &style) == FcResultMatch && style &&
              (std::string(reinterpret_cast<char*>(style)) == "Regular" ||
               std::string(reinterpret_cast<char*>(style)) == "Book");
          if (found.empty() || regular) found = reinterpret_cast<char*>(file);
          if (regular) break;
        }
        fontSetDestroy_(set);
      }
    }
    if (objects) objectSetDestroy_(objects);
    if (pattern) patternDestroy_(pattern);
    return found;
  }

private:
  template <class F> bool Load(F& function, const char* name) {
    function = reinterpret_cast<F>(::dlsym(library_, name));
    return function != nullptr;
  }

  void* library_ = nullptr;
  bool ok_ = false;
  decltype(&FcInit) init_ = nullptr;
  decltype(&FcPatternCreate) patternCreate_ = nullptr;
  decltype(&FcPatternDestroy) patternDestroy_ = nullptr;
  decltype(&FcPatternAddString) patternAddString_ = nullptr;
  decltype(&FcPatternGetString) patternGetString_ = nullptr;
  decltype(&FcObjectSetCreate) objectSetCreate_ = nullptr;
  decltype(&FcObjectSetAdd) objectSetAdd_ = nullptr;
  decltype(&FcObjectSetDestroy) objectSetDestroy_ = nullptr;
  decltype(&FcFontList) fontList_ = nullptr;
  decltype(&FcFontSetDestroy) fontSetDestroy_ = nullptr;
};

} // namespace

int AddPrivateFontFile(std::u16string_view path, std::vector<std::u16string>* families) {
  if (families) families->clear();
  if (!HasGuiApplication()) return -1;
  const std::u16string file = FromFsPath(ResolveFsPath(path));
  const int id = QFontDatabase::addApplicationFont(ToQString(file));
  if (id < 0) return -1;
  if (families) {
    for (const QString& family : QFontDatabase::applicationFontFamilies(id))
      families->push_back(FromQString(family));
  }
  return id;
}

bool RemovePrivateFontFile(int handle) {
  if (handle < 0 || !HasGuiApplication()) return false;
  return QFontDatabase::removeApplicationFont(handle);
}

void SetFontFamilyAlias(std::u16string_view alias, std::u16string_view family) {
  const QString name = ToQString(alias);
  QFont::removeSubstitutions(name);
  if (!family.empty()) QFont::insertSubstitution(name, ToQString(family));
}

std::vector<std::u16string> GetFontFamilies() {
  std::vector<std::u16string> out;
  if (!HasGuiApplication()) return out;
  for (const QString& family : QFontDatabase::families()) out.push_back(FromQString(family));
  return out;
}

bool IsFontFamilyAvailable(std::u16string_view family) {
  if (!HasGuiApplication() || family.empty()) return false;
  const QString name = ToQString(family);
  if (QFontDatabase::hasFamily(name)) return true;
  for (const QString& substitute : QFont::substitutes(name)) {
    if (QFontDatabase::hasFamily(substitute)) return true;
  }
  return false;
}

std::u16string FindFontFileForFamily(std::u16string_view family) {
  if (family.empty()) return {};
  static Fontconfig fontconfig;
  const std::string file = fontconfig.FindFile(Utf16ToUtf8(family));
  return file.empty() ? std::u16string() : Utf8ToUtf16(file);
}

} // namespace platform
