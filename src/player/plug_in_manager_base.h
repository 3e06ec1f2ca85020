#pragma once
// The registry of plug-in modules as the program shell offers it. Until plug-in modules are
// loaded by the player, it loads none: every module answers 0 types registered.

#include <string>

namespace plug {

class CPlugInManagerBase {
public:
  CPlugInManagerBase() = default;
  virtual ~CPlugInManagerBase() = default;
  CPlugInManagerBase(const CPlugInManagerBase&) = delete;
  CPlugInManagerBase& operator=(const CPlugInManagerBase&) = delete;

  // Loads the module at the path (UTF-8) and registers its types; the number of types
  // registered, 0 when the module was not loaded.
  virtual int LoadPlugin(const std::string& utf8Path) { return 0; }
};

} // namespace plug
