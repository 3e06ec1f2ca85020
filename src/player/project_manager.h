#pragma once
// The program shell: it holds the project during start-up, hosts the plug-in modules and serves
// the strings of the resource module, the file beside the executable named like it with the
// extension "form". The resource module is only read as data (never loaded or run); without it
// every string is empty.

#include "player/plug_in_manager_base.h"
#include "player/project_manager_base.h"
#include "platform/base/module_resources.h"
#include "platform/base/types.h"

#include <filesystem>
#include <memory>
#include <string>

// The string of the resource module that names the product folder under the user's folders.
inline constexpr UINT kProductFolderStringId = 101;

class CProjectManager : public CProjectManagerBase, public plug::CPlugInManagerBase {
public:
  // Reads the resource module "<executable without its extension>.form", when there is one.
  explicit CProjectManager(const std::filesystem::path& executable);
  ~CProjectManager() override;

  int GetKind() const override { return kKindShell; }

  // The string id of the resource module; empty without the module or the string. At most
  // kMaxResourceString characters.
  std::u16string LoadResourceStringW(UINT id) const;
  // The resource module; null when it is missing.
  const platform::ModuleResources* GetResourceModule() const { return module_.get(); }

  // The resource module's path for an executable.
  static std::filesystem::path ResourceModulePath(const std::filesystem::path& executable);

  static constexpr std::size_t kMaxResourceString = 2079;

private:
  std::unique_ptr<platform::ModuleResources> module_;
};
