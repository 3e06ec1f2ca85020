#pragma once
// The player's one module object: it owns the long-lived objects of the process (the project
// manager, the project starter and the font installer), knows the work folder and the main
// window, and deletes the work folder when it goes. main makes it before anything else runs and
// destroys it last, so every way out of the program passes through its destructor.

#include "platform/base/module_resources.h"
#include "platform/base/types.h"
#include "platform/base/window_handle.h"

#include <memory>
#include <string>
#include <string_view>

class CFontsInstallHelper;
class CProjectManager;
class CProjectStarter;

class CKorvexModule {
public:
  // The manager (with the resource module beside executable), the starter and the font
  // installer (without the registry scan), in this order; the installer is lent to the projects.
  explicit CKorvexModule(std::u16string executable);
  // Deletes the manager, the starter and the installer in this order, then the work folder.
  ~CKorvexModule();
  CKorvexModule(const CKorvexModule&) = delete;
  CKorvexModule& operator=(const CKorvexModule&) = delete;

  CProjectManager& GetManager() { return *manager_; }
  CProjectStarter& GetStarter() { return *starter_; }
  CFontsInstallHelper& GetFontsInstaller() { return *fonts_; }
  const std::u16string& GetExecutable() const { return executable_; }

  // The window of the starter's current player; null while there is none.
  HWND GetMainWindow() const;

  // The special folder of a kind (special_folders.h) with the product folder of the resource
  // module (its string 101): its length + 1 (0 for none), copied into the buffer when there is
  // one (cut to size - 1 characters and terminated).
  int GetFolder(int kind, char16_t* buffer, int size) const;
  // The same folder with a sub-folder (made with create) and a file name.
  std::u16string GetFolderPath(int kind, std::u16string_view subFolder,
                               std::u16string_view fileName, bool create) const;
  std::string GetFolderPathA(int kind, std::u16string_view subFolder, std::string_view fileName,
                             bool create) const;

  const std::u16string& GetWorkFolder() const { return workFolder_; }
  // The folder this run made; it is deleted with the module.
  void SetWorkFolder(std::u16string folder) { workFolder_ = std::move(folder); }

  // Set during start-up: whether the platform counts as Windows 95, 98 or ME.
  bool IsWin9x = false;

  // A request to end the program (a signal): a running project is closed as its window's close
  // would close it; before it runs, start-up stops at its next step.
  void RequestQuit();
  // Whether the program is to end: asked (RequestQuit), or a signal arrived that the event loop
  // has not turned into the request yet (start-up runs without it between its steps).
  bool IsQuitRequested() const;

private:
  std::u16string executable_;
  // The program's own resources (its window icon), read as data.
  platform::ModuleResources resources_;
  std::unique_ptr<CProjectManager> manager_;
  std::unique_ptr<CProjectStarter> starter_;
  std::unique_ptr<CFontsInstallHelper> fonts_;
  std::u16string workFolder_;
  bool quitRequested_ = false;
};
