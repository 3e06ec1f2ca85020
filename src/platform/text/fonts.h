#pragma once
// Fonts for this process only: font files added for the process (they go when the process ends
// or when they are removed), the font families the process can use, and the font file behind a
// family name (asked of fontconfig).

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Adds the font file for this process; answers a handle (0 or more) and fills families with the
// family names the file brings, or -1 when the file cannot be read as a font (or there is no
// GUI application).
int AddPrivateFontFile(std::u16string_view path, std::vector<std::u16string>* families);
// Removes a font added by AddPrivateFontFile; false for a handle that names none.
bool RemovePrivateFontFile(int handle);
// Makes a family name stand for another family (a project may know a font under a name that
// differs from the family its file declares); an empty target removes the alias.
void SetFontFamilyAlias(std::u16string_view alias, std::u16string_view family);

// The families the process can use now, system fonts and added ones, in the font database's
// order.
std::vector<std::u16string> GetFontFamilies();
// Whether a family of that name (compared as the font database compares, without regard to
// case) can be used now, directly or through an alias.
bool IsFontFamilyAvailable(std::u16string_view family);

// The path of a font file of the installed family (fontconfig; the regular style preferred);
// empty when fontconfig is missing or knows no such family.
std::u16string FindFontFileForFamily(std::u16string_view family);

// The face fontconfig picks for a face name, weight (1..1000, 400 normal, 700 bold) and slant,
// substitutes included (as the text layout resolves fonts): its file, the index of the face in
// the file, and how it must be changed to look as asked when the file has no such style
// (emboldened, and the shear of the slant as x' = x + shear * y).
struct FontFileMatch {
  std::u16string path;
  int index = 0;
  bool embolden = false;
  double shear = 0.0;
};
// False when fontconfig is missing or matches nothing.
bool MatchFontFile(std::u16string_view face, int weight, bool italic, FontFileMatch* out);

} // namespace platform
