/*
 * Tests required modifier keys through a replaceable reader shared by the whole program.
 */
#include "actions/event_prt_key_state.h"

namespace {

KeyStateReader g_keyStateReader = nullptr;

bool IsKeyUp(int virtualKey) {
  return ReadKeyState(virtualKey) >= 0;
}

} // namespace

void InstallKeyStateReader(KeyStateReader reader) {
  g_keyStateReader = reader;
}

short ReadKeyState(int virtualKey) {
  return g_keyStateReader ? g_keyStateReader(virtualKey) : 0;
}

// A key whose field is 0 is not tested, so with all three at 0 every event matches.
int CEventPrtKeyState::Matches(const void*) const {
  if (control && IsKeyUp(kVirtualKeyControl)) return 0;
  if (alt && IsKeyUp(kVirtualKeyAlt)) return 0;
  if (shift && IsKeyUp(kVirtualKeyShift)) return 0;
  return 1;
}
