// Shared main of every test binary: a QApplication on the offscreen platform, then GoogleTest.
#include "common/test_integration.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  InstallTestIntegration();
  return RUN_ALL_TESTS();
}
