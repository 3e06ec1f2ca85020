#include "platform/base/window_handle.h"

#include "platform/base/integration.h"

#include <utility>

namespace platform {

namespace {

std::function<void(HWND, bool)>& WindowEnableFunction() {
  static std::function<void(HWND, bool)> function;
  return function;
}

} // namespace

HWND GetMainWindowHandle() {
  return GetIntegration().GetMainWindow();
}

void SetWindowEnableFunction(std::function<void(HWND, bool)> function) {
  WindowEnableFunction() = std::move(function);
}

void EnableWindowHandle(HWND window, bool enable) {
  const auto& function = WindowEnableFunction();
  if (window && function) function(window, enable);
}

} // namespace platform
