/*
 * Sends key strokes to an X display through its test extension. A virtual-key code is turned into
 * a key symbol, the symbol into the display's key code, and that key is pressed and released
 * between the modifier events. The X libraries are loaded at run time and one connection is shared
 * by all calls, opened at the first stroke that needs it. When a library, a function, the display
 * or the extension cannot be had, sending answers 0.
 */
#include "platform/ui/key_strokes.h"

#include <array>
#include <cstdlib>
#include <dlfcn.h>
#include <utility>

namespace platform {

unsigned long VirtualKeyToKeySym(int vk) {
  // Key symbols of the X protocol's keysym table.
  if (vk >= '0' && vk <= '9') return static_cast<unsigned long>(vk);
  // Gives the symbol of the unshifted letter, 0x41 becoming 0x61; a capital comes from the Shift
  // flag of the stroke.
  if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned long>(vk - 'A' + 'a');
  if (vk >= 0x60 && vk <= 0x69) return 0xFFB0 + static_cast<unsigned long>(vk - 0x60); // KP_0..9
  // The codes run in step, so an offset is enough: 0x74 is 0x70 + 4 and gives 0xFFC2, which is F5.
  if (vk >= 0x70 && vk <= 0x87) return 0xFFBE + static_cast<unsigned long>(vk - 0x70); // F1..F24
  // The general and the left-hand modifier codes share a symbol: 0x10 and 0xA0 both give 0xFFE1.
  // The array size must follow the number of rows when one is added.
  static const std::array<std::pair<int, unsigned long>, 48> table{{
      {0x08, 0xFF08}, // Back -> BackSpace
      {0x09, 0xFF09}, // Tab
      {0x0C, 0xFF0B}, // Clear
      {0x0D, 0xFF0D}, // Return
      {0x10, 0xFFE1}, // Shift -> Shift_L
      {0x11, 0xFFE3}, // Control -> Control_L
      {0x12, 0xFFE9}, // Menu -> Alt_L
      {0x13, 0xFF13}, // Pause
      {0x14, 0xFFE5}, // Capital -> Caps_Lock
      {0x1B, 0xFF1B}, // Escape
      {0x20, 0x0020}, // Space
      {0x21, 0xFF55}, // Prior
      {0x22, 0xFF56}, // Next
      {0x23, 0xFF57}, // End
      {0x24, 0xFF50}, // Home
      {0x25, 0xFF51}, // Left
      {0x26, 0xFF52}, // Up
      {0x27, 0xFF53}, // Right
      {0x28, 0xFF54}, // Down
      {0x2C, 0xFF61}, // Snapshot -> Print
      {0x2D, 0xFF63}, // Insert
      {0x2E, 0xFFFF}, // Delete
      {0x5B, 0xFFEB}, // LWin -> Super_L
      {0x5C, 0xFFEC}, // RWin -> Super_R
      {0x5D, 0xFF67}, // Apps -> Menu
      {0x6A, 0xFFAA}, // KP_Multiply
      {0x6B, 0xFFAB}, // KP_Add
      {0x6C, 0xFFAC}, // KP_Separator
      {0x6D, 0xFFAD}, // KP_Subtract
      {0x6E, 0xFFAE}, // KP_Decimal
      {0x6F, 0xFFAF}, // KP_Divide
      {0x90, 0xFF7F}, // Num_Lock
      {0x91, 0xFF14}, // Scroll_Lock
      {0xA0, 0xFFE1}, // Shift_L
      {0xA1, 0xFFE2}, // Shift_R
      {0xA2, 0xFFE3}, // Control_L
      {0xA3, 0xFFE4}, // Control_R
      {0xA4, 0xFFE9}, // Alt_L
      {0xA5, 0xFFEA}, // Alt_R
      {0xBA, ';'},    {0xBB, '='}, {0xBC, ','}, {0xBD, '-'},  {0xBE, '.'},
      {0xBF, '/'},    {0xC0, '`'}, {0xDB, '['}, {0xDC, '\\'},
  }};
  for (const auto& [key, sym] : table) {
    if (key == vk) return sym;
  }
  if (vk == 0xDD) return ']';
  if (vk == 0xDE) return '\'';
  return 0;
}

namespace {

// The X library and its test extension, loaded when a key stroke is first sent, and one
// connection to the display named by $DISPLAY.
class XTestConnection {
public:
  // The display is closed first because closeDisplay_ points into libX11, which must still be
  // loaded for that call.
  ~XTestConnection() {
    if (display_ && closeDisplay_) closeDisplay_(display_);
    if (xtst_) ::dlclose(xtst_);
    if (x11_) ::dlclose(x11_);
  }

  // A failure leaves display_ null, so the next stroke tries again; libraries that did load are
  // kept and not opened twice.
  bool Ready() {
    if (display_) return true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    if (!x11_) x11_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xtst_) xtst_ = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11_ || !xtst_) return false;
    openDisplay_ = reinterpret_cast<OpenDisplay>(::dlsym(x11_, "XOpenDisplay"));
    closeDisplay_ = reinterpret_cast<CloseDisplay>(::dlsym(x11_, "XCloseDisplay"));
    keysymToKeycode_ = reinterpret_cast<KeysymToKeycode>(::dlsym(x11_, "XKeysymToKeycode"));
    flush_ = reinterpret_cast<FlushDisplay>(::dlsym(x11_, "XFlush"));
    queryExtension_ = reinterpret_cast<QueryExtension>(::dlsym(xtst_, "XTestQueryExtension"));
    fakeKey_ = reinterpret_cast<FakeKey>(::dlsym(xtst_, "XTestFakeKeyEvent"));
    if (!openDisplay_ || !closeDisplay_ || !keysymToKeycode_ || !flush_ || !queryExtension_ ||
        !fakeKey_)
      return false;
    // A null name makes XOpenDisplay read DISPLAY itself, the variable checked above.
    void* display = openDisplay_(nullptr);
    if (!display) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!queryExtension_(display, &event, &error, &major, &minor)) {
      closeDisplay_(display);
      return false;
    }
    // Set only after every function was found and the extension answered, so a non-null display_
    // means that all the pointers can be called.
    display_ = display;
    return true;
  }

  // This and the next two methods use the pointers unchecked and may be called only after Ready
  // has returned true.
  unsigned Keycode(unsigned long keysym) { return keysymToKeycode_(display_, keysym); }
  void Key(unsigned keycode, bool press) { fakeKey_(display_, keycode, press ? 1 : 0, 0); }
  void Flush() { flush_(display_); }

private:
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
  using FlushDisplay = int (*)(void*);
  using QueryExtension = int (*)(void*, int*, int*, int*, int*);
  using FakeKey = int (*)(void*, unsigned, int, unsigned long);

  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
  OpenDisplay openDisplay_ = nullptr;
  CloseDisplay closeDisplay_ = nullptr;
  KeysymToKeycode keysymToKeycode_ = nullptr;
  FlushDisplay flush_ = nullptr;
  QueryExtension queryExtension_ = nullptr;
  FakeKey fakeKey_ = nullptr;
};

XTestConnection& XTest() {
  static XTestConnection connection;
  return connection;
}

} // namespace

int SendKeyStroke(int virtualKey, int flags) {
  const unsigned long keysym = VirtualKeyToKeySym(virtualKey);
  if (keysym == 0) return 0;
  XTestConnection& x = XTest();
  if (!x.Ready()) return 0;
  const unsigned key = x.Keycode(keysym);
  const unsigned alt = x.Keycode(0xFFE9);
  const unsigned control = x.Keycode(0xFFE3);
  const unsigned shift = x.Keycode(0xFFE1);
  // Tested before any modifier goes down, so a key missing from the keyboard map cannot leave Alt,
  // Ctrl or Shift pressed.
  if (key == 0) return 0;
  // A modifier without a key code is left out, and the same condition guards its release, so each
  // press has its match. Flags of 3 give Ctrl down, Shift down, key down, key up, Ctrl up, Shift
  // up.
  if ((flags & kKeyStrokeAlt) && alt) x.Key(alt, true);
  if ((flags & kKeyStrokeControl) && control) x.Key(control, true);
  if ((flags & kKeyStrokeShift) && shift) x.Key(shift, true);
  x.Key(key, true);
  x.Key(key, false);
  if ((flags & kKeyStrokeControl) && control) x.Key(control, false);
  if ((flags & kKeyStrokeShift) && shift) x.Key(shift, false);
  if ((flags & kKeyStrokeAlt) && alt) x.Key(alt, false);
  // Xlib buffers requests; without the flush the stroke could wait in the program until a later
  // call on this connection.
  x.Flush();
  return 1;
}

} // namespace platform
