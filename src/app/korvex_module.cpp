/*
 * Builds the long-lived objects of the player, lends the font installer and the icon sources to
 * those that use them, and takes everything down in a fixed order. Folder queries add the product
 * name from the resource module and leave the rest to the special-folder functions. A request to
 * quit is kept as a flag and joined with the signal state, so start-up steps can poll it while a
 * running project is closed directly.
 */
#include "app/korvex_module.h"

#include "app/work_folder.h"
#include "model/fonts_install_helper.h"
#include "player/menu_player.h"
#include "player/project_manager.h"
#include "player/project_starter.h"
#include "platform/base/fs_path.h"
#include "platform/base/quit_signals.h"
#include "platform/ui/message_loop.h"
#include "storage/special_folders.h"

namespace {

// The resource module's string that names the product folder below the user's folders.
constexpr UINT kProductFolderString = 101;

} // namespace

CKorvexModule::CKorvexModule(std::u16string executable)
    : executable_(std::move(executable)),
      manager_(std::make_unique<CProjectManager>(platform::ToFsPath(executable_))),
      starter_(std::make_unique<CProjectStarter>()),
      fonts_(std::make_unique<CFontsInstallHelper>(false)) {
  SetFontsInstallHelper(fonts_.get());
  // The players' window icon: the program's own group icon, else the resource module's.
  std::vector<const platform::ModuleResources*> icons;
  // The starter gets borrowed pointers. resources_ is a member that outlives it, because the
  // destructor deletes the starter before any member goes.
  if (resources_.Open(platform::ToFsPath(executable_))) icons.push_back(&resources_);
  if (const platform::ModuleResources* form = manager_->GetResourceModule()) icons.push_back(form);
  starter_->SetIconModules(std::move(icons));
}

CKorvexModule::~CKorvexModule() {
  // The installer outlives the manager and the starter because it is lent to their projects, and
  // the shared pointer to it is cleared before it is deleted. The folder comes last, after the
  // objects that could still be using files in it.
  manager_.reset();
  starter_.reset();
  SetFontsInstallHelper(nullptr);
  fonts_.reset();
  DeleteWorkFolder(workFolder_);
}

HWND CKorvexModule::GetMainWindow() const {
  // The starter can be null during teardown: reset() clears the pointer before it deletes, so a
  // call made while the starter is being destroyed gets no window.
  const CMenuPlayer* player = starter_ ? starter_->GetCurrentPlayer() : nullptr;
  return player ? player->GetHwnd() : nullptr;
}

int CKorvexModule::GetFolder(int kind, char16_t* buffer, int size) const {
  return GetSpecialFolderText(kind, manager_->LoadResourceStringW(kProductFolderString), buffer,
                              size);
}

std::u16string CKorvexModule::GetFolderPath(int kind, std::u16string_view subFolder,
                                            std::u16string_view fileName, bool create) const {
  return GetSpecialFolderPath(kind, manager_->LoadResourceStringW(kProductFolderString),
                              subFolder, fileName, create);
}

std::string CKorvexModule::GetFolderPathA(int kind, std::u16string_view subFolder,
                                          std::string_view fileName, bool create) const {
  return GetSpecialFolderPathA(kind, manager_->LoadResourceStringW(kProductFolderString),
                               subFolder, fileName, create);
}

bool CKorvexModule::IsQuitRequested() const {
  return quitRequested_ || platform::QuitSignals::Received();
}

void CKorvexModule::RequestQuit() {
  // Set before either branch, so that code run by closing the project or by leaving the dialog
  // already sees the request.
  quitRequested_ = true;
  if (starter_->IsRunning()) {
    starter_->CloseProject();
  } else {
    // Ends a modal loop of start-up (the password dialog): its answer is then not IDOK.
    platform::PostQuitMessage(0);
  }
}
