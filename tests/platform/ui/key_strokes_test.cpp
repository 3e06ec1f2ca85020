/*
 * Checks how key codes map to X key symbols, 0 for an unmapped one, and that sending a key returns
 * 0 without a display.
 */
#include "platform/ui/key_strokes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace platform;

TEST(KeyStrokes, KeyStrokesNeedADisplay) {
  EXPECT_EQ(VirtualKeyToKeySym('A'), 'a');
  EXPECT_EQ(VirtualKeyToKeySym(0x0D), 0xFF0Du);
  EXPECT_EQ(VirtualKeyToKeySym(0x70), 0xFFBEu); // F1
  EXPECT_EQ(VirtualKeyToKeySym(0xDE), static_cast<unsigned long>('\''));
  EXPECT_EQ(VirtualKeyToKeySym(0xFF), 0u);
  EXPECT_EQ(SendKeyStroke(0xFF, 0), 0);
  const char* display = std::getenv("DISPLAY");
  // Copied because unsetenv may invalidate the pointer from getenv.
  const std::string saved = display ? display : "";
  ::unsetenv("DISPLAY");
  EXPECT_EQ(SendKeyStroke('A', kKeyStrokeShift), 0);
  if (display) ::setenv("DISPLAY", saved.c_str(), 1);
}

} // namespace
