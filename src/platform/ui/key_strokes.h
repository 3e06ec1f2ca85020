#pragma once
// Key strokes sent to the display.

namespace platform {

// Key-stroke flags.
inline constexpr int kKeyStrokeShift = 1;
inline constexpr int kKeyStrokeControl = 2;
inline constexpr int kKeyStrokeAlt = 4;
inline constexpr int kKeyStrokeExtended = 8;
// Presses Alt, Ctrl and Shift as the flags ask, then the key (a Windows virtual-key code) down
// and up, then releases Ctrl, Shift and Alt, through the X test extension of the display. 1 when
// the events were sent; 0 without a display, without the extension, or for a key the display
// has no key code for.
int SendKeyStroke(int virtualKey, int flags);
// The X key symbol of a Windows virtual-key code; 0 for a code without one.
unsigned long VirtualKeyToKeySym(int virtualKey);

} // namespace platform
