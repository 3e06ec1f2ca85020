#pragma once
// What an end-to-end test sees of the X display and does on it as a user would: the screen's
// pixels, the top-level windows with their titles, and mouse and keyboard input sent through the
// XTEST extension (the program under test cannot tell it from a real user's).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

// The whole screen at one moment.
class Screenshot {
public:
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels; // rows top-down

  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                      static_cast<std::size_t>(x)]; }
  // The bounding box of the pixels of exactly that colour; none when there is none.
  std::optional<Box> Find(Rgb colour) const;
  // Writes the screenshot as a binary PPM file (to look at a failure).
  void SavePpm(const std::string& path) const;
  // The pixels of a box, rows top-down.
  std::vector<Rgb> Crop(const Box& box) const;
};

// One connection to the display named by $DISPLAY.
class Display {
public:
  Display();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool IsOpen() const { return display_ != nullptr; }
  // Whether the server offers XTEST.
  bool HasTestInput() const { return xtest_; }

  Screenshot Grab();
  // The titles of the mapped top-level windows (the title Qt sets: _NET_WM_NAME, else WM_NAME).
  std::vector<std::string> WindowTitles();

  void MoveMouse(int x, int y);
  void Click(int x, int y);
  // Types the text (ASCII letters, digits and punctuation of the US layout).
  void Type(const std::string& text);
  // Presses and releases a key given by its keysym name ("Return", "Escape", "Tab").
  void PressKey(const std::string& keysymName);

private:
  void Key(unsigned long keysym, bool shift);
  void Flush();
  void* display_ = nullptr; // the Xlib connection
  bool xtest_ = false;
};

// Grabs the screen until done answers true for a screenshot or the bound passes (one grab every
// pollMs); answers whether done became true. The last screenshot stays in last.
bool WaitForScreen(Display& display, const std::function<bool(const Screenshot&)>& done,
                   Screenshot& last, int boundMs = 20000, int pollMs = 50);

} // namespace e2e
