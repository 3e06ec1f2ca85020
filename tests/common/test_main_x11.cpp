// Shared main of the tests that need a real X server: a QApplication on the xcb platform when an
// X display is there (run them with xvfb-run); without one every test is skipped.
#include "common/test_integration.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class NoDisplay : public ::testing::Environment {
public:
  void SetUp() override { GTEST_SKIP() << "no X display"; }
};

} // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  const bool x11 = display && *display;
  setenv("QT_QPA_PLATFORM", x11 ? "xcb" : "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (!x11) ::testing::AddGlobalTestEnvironment(new NoDisplay);
  InstallTestIntegration();
  return RUN_ALL_TESTS();
}
