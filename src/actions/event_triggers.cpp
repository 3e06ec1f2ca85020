/*
 * Decides whether an event may run its action, from held keys or from a timer's id.
 */
#include "actions/event_triggers.h"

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

// Fields at 0 ask for nothing; without an installed reader, any required key makes this 0.
int CEventPrtKeyState::Matches(const void*) {
  if (control && IsKeyUp(kVirtualKeyControl)) return 0;
  if (alt && IsKeyUp(kVirtualKeyAlt)) return 0;
  if (shift && IsKeyUp(kVirtualKeyShift)) return 0;
  return 1;
}

int CEventPrtTimer::Matches(const void* eventParameter) {
  if (!eventParameter) return 0;
  return IsEqualGuid(*static_cast<const GUID*>(eventParameter), timer_.GetId()) ? 1 : 0;
}
