/*
 * Registers private font files and family aliases with Qt, and finds the files behind font
 * families through fontconfig. The Qt font database is touched only while a GUI application
 * exists; without one those calls report failure or an empty list. The file lookups go through one
 * shared Fontconfig object, loaded at the first lookup, and do not need the application.
 * FindFontFileForFamily lists the installed files of a family, while MatchFontFile takes the
 * nearest face and tells what must be synthesised to make it look as asked.
 */
#include "platform/text/fonts.h"

#include "platform/base/fs_path.h"
#include "platform/base/qt_text.h"
#include "platform/base/encoding.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

namespace platform {

namespace {

// A plain QCoreApplication is not enough; the cast gives null for it, as it does when there is no
// application.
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
    // The chain stops at the first missing function, and init_ runs only when all the others were
    // found. ok_ then allows FindFile.
    ok_ = Load(init_, "FcInit") && Load(patternCreate_, "FcPatternCreate") &&
          Load(patternDestroy_, "FcPatternDestroy") &&
          Load(patternAddString_, "FcPatternAddString") &&
          Load(patternGetString_, "FcPatternGetString") &&
          Load(objectSetCreate_, "FcObjectSetCreate") && Load(objectSetAdd_, "FcObjectSetAdd") &&
          Load(objectSetDestroy_, "FcObjectSetDestroy") && Load(fontList_, "FcFontList") &&
          Load(fontSetDestroy_, "FcFontSetDestroy") && init_();
    // Matching needs further functions. When one of them is missing, Match answers false but
    // FindFile goes on working.
    matching_ = ok_ && Load(patternAddInteger_, "FcPatternAddInteger") &&
                Load(patternGetInteger_, "FcPatternGetInteger") &&
                Load(patternGetBool_, "FcPatternGetBool") &&
                Load(patternGetMatrix_, "FcPatternGetMatrix") &&
                Load(configSubstitute_, "FcConfigSubstitute") &&
                Load(defaultSubstitute_, "FcDefaultSubstitute") &&
                Load(fontMatch_, "FcFontMatch") &&
                Load(weightFromOpenType_, "FcWeightFromOpenType");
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
          // The first file is kept as a fallback until a regular face replaces it: for Bold,
          // Italic, Regular the result is first Bold, then Regular, and the loop ends. The string
          // belongs to the set, so it is copied before the set is destroyed.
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

  // Unlike FindFile, this accepts a substitute: fontconfig returns its closest face, which may be
  // of another family, weight or slant. Describe then works out the difference.
  bool Match(const std::string& family, int weight, bool italic, FontFileMatch* out) {
    if (!matching_) return false;
    FcPattern* pattern = patternCreate_();
    if (!pattern) return false;
    // fontconfig has its own weight scale: 400 becomes 80 and 700 becomes 200.
    const int fcWeight = weightFromOpenType_(weight);
    const int slant = italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
    bool found = false;
    if (patternAddString_(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str())) &&
        patternAddInteger_(pattern, FC_WEIGHT, fcWeight) &&
        patternAddInteger_(pattern, FC_SLANT, slant) &&
        configSubstitute_(nullptr, pattern, FcMatchPattern)) {
      defaultSubstitute_(pattern);
      FcResult result = FcResultNoMatch;
      if (FcPattern* match = fontMatch_(nullptr, pattern, &result)) {
        found = Describe(match, weight, italic, out);
        patternDestroy_(match);
      }
    }
    patternDestroy_(pattern);
    return found;
  }

private:
  // What the matched face needs to look as asked.
  bool Describe(FcPattern* match, int weight, bool italic, FontFileMatch* out) {
    FcChar8* file = nullptr;
    // Checked before anything is written, so a match without a file leaves out untouched.
    if (patternGetString_(match, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    out->path = Utf8ToUtf16(reinterpret_cast<const char*>(file));
    int index = 0;
    // The face's number within a file that may hold several; 0 when the pattern gives none.
    out->index = patternGetInteger_(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    FcBool embolden = FcFalse;
    int matchedWeight = FC_WEIGHT_REGULAR;
    const bool hasWeight = patternGetInteger_(match, FC_WEIGHT, 0, &matchedWeight) == FcResultMatch;
    // Bold is synthesised when fontconfig's rules ask for it, or when at least 600 was wanted and
    // the face is lighter than demibold. Asked for 700, a face of fontconfig weight 80 is
    // emboldened and one of 200 is not; asked for 500, the weight alone never causes it.
    out->embolden =
        (patternGetBool_(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden) ||
        (weight >= 600 && hasWeight && matchedWeight < FC_WEIGHT_DEMIBOLD);
    FcMatrix* matrix = nullptr;
    int matchedSlant = FC_SLANT_ROMAN;
    // A matrix from fontconfig takes precedence, even when its xy is 0, so that a slant is not
    // applied twice. Otherwise only an upright face found for an italic request is sheared; an
    // italic or oblique one stays as it is.
    if (patternGetMatrix_(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
      out->shear = matrix->xy;
    } else if (italic && patternGetInteger_(match, FC_SLANT, 0, &matchedSlant) == FcResultMatch &&
               matchedSlant == FC_SLANT_ROMAN) {
      out->shear = kSyntheticShear;
    } else {
      out->shear = 0.0;
    }
    return true;
  }

  // The slant given to an upright face that stands in for an italic one.
  static constexpr double kSyntheticShear = 0.2;

  template <class F> bool Load(F& function, const char* name) {
    // F is taken from the member passed in, so that member must be declared with the type of the
    // function named by the string; nothing checks that the two agree.
    function = reinterpret_cast<F>(::dlsym(library_, name));
    return function != nullptr;
  }

  void* library_ = nullptr;
  bool ok_ = false;
  // Set only when ok_ is, so Match need not test both.
  bool matching_ = false;
  // decltype takes just the type from the header and does not use the function, so these members
  // create no link-time need for the library.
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
  decltype(&FcPatternAddInteger) patternAddInteger_ = nullptr;
  decltype(&FcPatternGetInteger) patternGetInteger_ = nullptr;
  decltype(&FcPatternGetBool) patternGetBool_ = nullptr;
  decltype(&FcPatternGetMatrix) patternGetMatrix_ = nullptr;
  decltype(&FcConfigSubstitute) configSubstitute_ = nullptr;
  decltype(&FcDefaultSubstitute) defaultSubstitute_ = nullptr;
  decltype(&FcFontMatch) fontMatch_ = nullptr;
  decltype(&FcWeightFromOpenType) weightFromOpenType_ = nullptr;
};

Fontconfig& TheFontconfig() {
  static Fontconfig fontconfig;
  return fontconfig;
}

} // namespace

int AddPrivateFontFile(std::u16string_view path, std::vector<std::u16string>* families) {
  // Cleared first, so that a failed call does not leave names from an earlier one.
  if (families) families->clear();
  if (!HasGuiApplication()) return -1;
  const std::u16string file = FromFsPath(ResolveFsPath(path));
  // Qt's id serves as the handle for RemovePrivateFontFile. 0 is a valid one; only negative values
  // mean failure.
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
  // insertSubstitution adds to the existing list, so the old entries go first and the new family
  // replaces them. An empty family therefore just removes the alias.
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
  // An alias counts as available when one of its substitutes is installed. Only one step is
  // followed: a substitute that is itself just an alias does not count.
  for (const QString& substitute : QFont::substitutes(name)) {
    if (QFontDatabase::hasFamily(substitute)) return true;
  }
  return false;
}

std::u16string FindFontFileForFamily(std::u16string_view family) {
  if (family.empty()) return {};
  const std::string file = TheFontconfig().FindFile(Utf16ToUtf8(family));
  return file.empty() ? std::u16string() : Utf8ToUtf16(file);
}

bool MatchFontFile(std::u16string_view face, int weight, bool italic, FontFileMatch* out) {
  if (!out) return false;
  *out = FontFileMatch{};
  // The weight is brought into the OpenType range first: 0 becomes 1 and 1200 becomes 1000. When
  // nothing matches, out keeps the default values set above.
  return TheFontconfig().Match(Utf16ToUtf8(face), std::clamp(weight, 1, 1000), italic, out);
}

} // namespace platform
