#pragma once
// The font installer of the process: it knows the font faces the process can use (the families
// installed on the system, found when it is made, and the faces it added itself), adds a project
// font that the system lacks for this process only, counts repeated requests, and removes its
// own fonts again. The module owns the one installer and lends it to the projects through
// SetFontsInstallHelper.

#include "storage/vector_ptr.h"

#include <string>
#include <string_view>

// One known face.
struct tagFONT_DETAILS {
  std::u16string faceName; // the look-up key (exact comparison)
  std::u16string fullName;
  std::u16string fontFile; // the font file (looked up on first request for system faces)
  std::u16string registryName;
  int reserved = 0;
  int installedHere = 0; // added by this installer
  int systemFont = 0;    // found when the installer was made; never removed
  int useCount = 0;      // install requests for the face
  int fontHandle = -1;   // the platform's handle of an added font
};

class IFontHelperEvents {
public:
  virtual ~IFontHelperEvents() = default;
  // (0, the installer's list) after a font was added and after the scan of the system's fonts.
  virtual void OnFontsChanged(int code, const CVectorPtr<tagFONT_DETAILS>& fonts) = 0;
};

class CFontsInstallHelper {
public:
  // Scans the installed families (the registry scan of the system's font folder does not exist
  // on this system; the flag is kept).
  explicit CFontsInstallHelper(bool registryScan = false);
  virtual ~CFontsInstallHelper();
  CFontsInstallHelper(const CFontsInstallHelper&) = delete;
  CFontsInstallHelper& operator=(const CFontsInstallHelper&) = delete;

  // Position + 1 of the first record whose face name equals face exactly, with the record in
  // out (when not null); 0 and null when none.
  int FindFont(std::u16string_view face, tagFONT_DETAILS** out = nullptr);
  // False when the face is unknown, or when onlyInstalledHere is set and the face was not added
  // here; otherwise true with the face's font file (empty when not even fontconfig knows it).
  bool FindFontFile(std::u16string_view face, std::u16string& path, bool onlyInstalledHere);
  // As FindFontFile, with the folder of the font file only.
  bool GetFontFile(std::u16string_view face, std::u16string& folder, bool onlyInstalledHere);
  // A known face gets its use count raised (true). An unknown face whose file exists is added
  // for this process (known afterwards also under the face name when its file declares another
  // family), recorded with use count 1 and the listeners are told; false when the path is empty,
  // no file is there or it cannot be added.
  bool InstallFont(std::u16string_view face, std::u16string_view path);
  // Removes every font this installer added (system fonts never); their records go, so that the
  // faces are unknown again.
  void RemovePrivateFonts();

  void AddListener(IFontHelperEvents* listener) { listeners_.PushBack(listener); }
  void RemoveListener(IFontHelperEvents* listener) {
    listeners_.RemoveAt(listeners_.Find(listener));
  }
  const CVectorPtr<tagFONT_DETAILS>& GetFonts() const { return fonts_; }

protected:
  void ScanInstalledFonts();
  void NotifyFontAdded();

private:
  CVectorPtr<tagFONT_DETAILS> fonts_{true};
  bool registryScan_;
  CVectorPtr<IFontHelperEvents> listeners_{false};
};

// The installer the projects use (the module sets it); null when there is none.
CFontsInstallHelper* GetFontsInstallHelper();
void SetFontsInstallHelper(CFontsInstallHelper* helper);
