#pragma once
// The platform integration of the player program: the system's own services, and the main
// window the module knows (every message box takes it as owner).

#include "platform/base/integration.h"

class CKorvexModule;

class CPlayerIntegration : public platform::DefaultIntegration {
public:
  explicit CPlayerIntegration(const CKorvexModule& module) : module_(module) {}
  HWND GetMainWindow() override;

private:
  const CKorvexModule& module_;
};
