// Main of the tests that need a real X server: the xcb platform when a display is named (as
// under xvfb-run), else the offscreen one, on which the tests skip themselves.
#include "common/test_integration.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!platform || !display || !*display) setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  InstallTestIntegration();
  return RUN_ALL_TESTS();
}
