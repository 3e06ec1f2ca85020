#include "platform/base/window_handle.h"

#include <utility>

namespace platform {

namespace {

std::function<HWND()>& MainWindowProvider() {
  static std::function<HWND()> provider;
  return provider;
}

std::function<void(HWND, bool)>& WindowEnableFunction() {
  static std::function<void(HWND, bool)> function;
  return function;
}

} // namespace

void SetMainWindowProvider(std::function<HWND()> provider) {
  MainWindowProvider() = std::move(provider);
}

HWND GetMainWindowHandle() {
  const auto& provider = MainWindowProvider();
  return provider ? provider() : nullptr;
}

void SetWindowEnableFunction(std::function<void(HWND, bool)> function) {
  WindowEnableFunction() = std::move(function);
}

void EnableWindowHandle(HWND window, bool enable) {
  const auto& function = WindowEnableFunction();
  if (window && function) function(window, enable);
}

} // namespace platform
