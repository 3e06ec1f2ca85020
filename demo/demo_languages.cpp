/*
 * Sets up the demo's two languages and writes their language files. AddDemoLanguages enters both
 * into the project settings and chooses which text category is localised; WriteDemoLanguageFiles
 * later reads that choice back, collects the project's texts and looks each one up in a built-in
 * German table. It therefore has to run after the languages are entered and after the objects
 * carrying the texts exist. A text without a table entry stops the work before any file is saved.
 */
#include "demo/demo_languages.h"

#include "demo/demo_ids.h"
#include "model/localize.h"
#include "model/localize_helper.h"
#include "model/project_settings.h"
#include "objects/menu_project.h"
#include "platform/base/encoding.h"
#include "platform/base/fs_path.h"
#include "platform/base/ini_file.h"
#include "storage/win32_helpers.h"

#include <map>
#include <system_error>

namespace {

// The same constants name the languages in the settings and select the file paths, so the two
// cannot drift apart.
constexpr char16_t kEnglish[] = u"English";
constexpr char16_t kGerman[] = u"Deutsch";

// The German form of every display text of the demo; a text of variables only needs none.
const std::map<std::u16string, std::u16string>& GermanTexts() {
  // The lookup is by the whole text, so a key must match the caption character for character,
  // references such as %Clicks% included. Changing a caption in the demo means changing its key
  // here too.
  static const std::map<std::u16string, std::u16string> texts = {
      {u"Vantorel demo menu", u"Vantorel-Demomenü"},
      {u"Welcome", u"Willkommen"},
      {u"Shapes", u"Formen"},
      {u"Controls", u"Steuerelemente"},
      {u"Welcome to the Vantorel demo", u"Willkommen zur Vantorel-Demo"},
      {u"This menu was built in code through the project API: pages with buttons, pictures, "
       u"shapes with gradients and shadows, texts that show variables, a timer, a sound and two "
       u"languages.",
       u"Dieses Menü wurde im Code über die Projekt-Schnittstelle gebaut: Seiten mit "
       u"Schaltflächen, Bildern, Formen mit Verläufen und Schatten, Texte mit Variablen, ein "
       u"Zeitgeber, ein Klang und zwei Sprachen."},
      {u"Click me", u"Klick mich"},
      {u"Clicks: %Clicks%", u"Klicks: %Clicks%"},
      {u"This menu has been open for %Seconds% seconds.",
       u"Dieses Menü ist seit %Seconds% Sekunden offen."},
      {u"Gradients and shadows", u"Verläufe und Schatten"},
      {u"Linear", u"Linear"},
      {u"Radial", u"Radial"},
      {u"Angular", u"Winkel"},
      {u"Square mesh", u"Quadratnetz"},
      {u"Rectangle mesh", u"Rechtecknetz"},
      {u"Picture", u"Bild"},
      {u"A rounded frame with a soft shadow", u"Ein runder Rahmen mit weichem Schatten"},
      {u"Buttons, boxes and sounds", u"Schaltflächen, Kästchen und Klänge"},
      {u"Show the emblem", u"Emblem zeigen"},
      {u"Play a sound", u"Klang abspielen"},
      {u"Reset the counter", u"Zähler zurücksetzen"},
      {u"Language: %LANGUAGE_NAME%", u"Sprache: %LANGUAGE_NAME%"},
      {u"Next", u"Weiter"},
      // The languages' own names stay as they are.
      {u"English", u"English"},
      {u"Deutsch", u"Deutsch"},
      {u"Back", u"Zurück"},
  };
  return texts;
}

// True when something other than spaces remains outside the percent signs: "Clicks: %Clicks%"
// leaves "Clicks:" and needs a translation, "%Clicks%" leaves nothing.
bool NeedsTranslation(const std::u16string& text) {
  // A text made only of references ("%Clicks%") reads the same in every language.
  std::u16string literal;
  bool inside = false;
  for (char16_t c : text) {
    if (c == u'%') {
      // Each percent sign opens or closes a reference, so after an unpaired one the rest of the
      // text counts as a reference.
      inside = !inside;
    } else if (!inside && c != u' ') {
      literal.push_back(c);
    }
  }
  return !literal.empty();
}

} // namespace

DemoLanguages AddDemoLanguages(CMenuProject& project, DemoIds& ids) {
  // Braced initialisers run from left to right, so English gets the earlier id and German the next
  // one on each build.
  DemoLanguages languages{ids.Next(), ids.Next()};
  CProjectSettings& settings = project.GetSettings();
  settings.GetLanguages().Add(tagLanguageItem{languages.english, kEnglish});
  settings.GetLanguages().Add(tagLanguageItem{languages.german, kGerman});
  settings.SetStartLanguage(languages.english);
  settings.SetLocalizationFlags(TextCategoryDisplay);
  return languages;
}

bool WriteDemoLanguageFiles(CMenuProject& project, std::string& problem) {
  CProjectSettings& settings = project.GetSettings();
  CLocalizeList texts;
  project.CollectLocalizable(texts);
  platform::IniFile english, german;
  english.SetEncoding(platform::IniEncoding::Utf16Le);
  german.SetEncoding(platform::IniEncoding::Utf16Le);
  for (CILocalize* text : texts) {
    // Texts outside the categories switched on in the settings are passed over, and so need no
    // German entry.
    if (!text || (text->GetTextCategory() & settings.GetLocalizationFlags()) == 0) continue;
    const std::u16string source = text->GetText();
    if (source.empty() || !NeedsTranslation(source)) continue;
    // The files hold the escaped text, while the German table is searched with the unescaped
    // source.
    const std::u16string key = EscapeTextValueW(source);
    english.SetString(u"Project", key, key);
    const auto found = GermanTexts().find(source);
    if (found == GermanTexts().end()) {
      // Both files are still only in memory here, so a missing translation leaves nothing half
      // written on disk.
      problem = "no German text for \"" + platform::Utf16ToUtf8(source) + "\"";
      return false;
    }
    german.SetString(u"Project", key, EscapeTextValueW(found->second));
  }
  const std::u16string englishPath = CLocalizeHelper::GetLanguageFilePath(settings, kEnglish);
  const std::u16string germanPath = CLocalizeHelper::GetLanguageFilePath(settings, kGerman);
  std::error_code error;
  // One call is enough, as both language files belong in the same folder.
  std::filesystem::create_directories(platform::ResolveFsPath(englishPath).parent_path(), error);
  if (error || !english.Save(englishPath) || !german.Save(germanPath)) {
    problem = "the language files could not be written";
    return false;
  }
  return true;
}
