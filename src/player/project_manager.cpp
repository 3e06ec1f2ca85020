/*
 * Opens the resource file beside the executable once, at construction, then serves strings from
 * it, and lets the held project go on destruction.
 */
#include "player/project_manager.h"

#include "platform/base/string_resources.h"

CProjectManager::CProjectManager(const std::filesystem::path& executable) {
  auto module = std::make_unique<platform::ModuleResources>();
  // A failed open leaves module_ null, which is how LoadResourceStringW knows to answer an empty
  // string.
  if (!executable.empty() && module->Open(ResourceModulePath(executable))) {
    module_ = std::move(module);
  }
}

CProjectManager::~CProjectManager() {
  // The project goes while the shell is whole.
  CloseProject();
}

std::filesystem::path CProjectManager::ResourceModulePath(const std::filesystem::path& executable) {
  std::filesystem::path module = executable;
  module.replace_extension("form");
  return module;
}

std::u16string CProjectManager::LoadResourceStringW(UINT id) const {
  if (!module_) return std::u16string();
  std::u16string text = platform::LoadStringResource(*module_, id);
  if (text.size() > kMaxResourceString) text.resize(kMaxResourceString);
  return text;
}
