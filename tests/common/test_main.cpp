// Shared main of every test binary: a QApplication on the offscreen platform, then GoogleTest.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// The start-up wiring of the layer a test binary tests, as the program does it at its start. A
// binary whose layer has such wiring defines this function in one of its own files (that
// definition replaces this empty one); the others start nothing.
__attribute__((weak)) void InstallTestServices() {}

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  InstallTestServices();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
