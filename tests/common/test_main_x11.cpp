// Shared main of the tests that need a real X server: a QApplication on the xcb platform when an
// X display is there (run them with xvfb-run), else offscreen: their fixtures skip each test that
// finds no xcb platform (X11Required).
#include "common/test_integration.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// The start-up wiring of the layer, as in the headless main (test_main.cpp).
__attribute__((weak)) void InstallTestServices() {}

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  const bool x11 = display && *display;
  setenv("QT_QPA_PLATFORM", x11 ? "xcb" : "offscreen", 1);
  QApplication app(argc, argv);
  InstallTestServices();
  ::testing::InitGoogleTest(&argc, argv);
  InstallTestIntegration();
  return RUN_ALL_TESTS();
}
