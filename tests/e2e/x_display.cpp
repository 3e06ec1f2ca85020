#include "x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace e2e {

namespace {

::Display* Connection(void* display) {
  return static_cast<::Display*>(display);
}

} // namespace

std::optional<Box> Screenshot::Find(Rgb colour) const {
  Box box{width, height, 0, 0};
  bool any = false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!(At(x, y) == colour)) continue;
      any = true;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  if (!any) return std::nullopt;
  return box;
}

void Screenshot::SavePpm(const std::string& path) const {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (const Rgb& p : pixels) {
    const char bytes[3] = {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
    out.write(bytes, 3);
  }
}

std::vector<Rgb> Screenshot::Crop(const Box& box) const {
  std::vector<Rgb> out;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) out.push_back(At(x, y));
  }
  return out;
}

Display::Display() {
  ::Display* display = XOpenDisplay(nullptr);
  display_ = display;
  if (!display_) return;
  int event = 0, error = 0, major = 0, minor = 0;
  xtest_ = XTestQueryExtension(display, &event, &error, &major, &minor) != 0;
}

Display::~Display() {
  if (display_) XCloseDisplay(Connection(display_));
}

Screenshot Display::Grab() {
  Screenshot shot;
  if (!display_) return shot;
  const Window root = DefaultRootWindow(Connection(display_));
  XWindowAttributes attributes{};
  XGetWindowAttributes(Connection(display_), root, &attributes);
  XImage* image = XGetImage(Connection(display_), root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height));
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                  static_cast<std::size_t>(x)] =
          Rgb{static_cast<std::uint8_t>((pixel >> 16) & 0xFF),
              static_cast<std::uint8_t>((pixel >> 8) & 0xFF),
              static_cast<std::uint8_t>(pixel & 0xFF)};
    }
  }
  XDestroyImage(image);
  return shot;
}

namespace {

std::string TitleOf(::Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
    if (!title.empty()) return title;
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

void CollectTitles(::Display* display, Window window, int depth, std::vector<std::string>& out) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable) {
      continue;
    }
    const std::string title = TitleOf(display, children[i]);
    if (!title.empty()) out.push_back(title);
    // A window manager's frames hold the program's windows one level down.
    if (depth < 2) CollectTitles(display, children[i], depth + 1, out);
  }
  if (children) XFree(children);
}

} // namespace

std::vector<std::string> Display::WindowTitles() {
  std::vector<std::string> titles;
  if (display_) CollectTitles(Connection(display_), DefaultRootWindow(Connection(display_)), 0, titles);
  return titles;
}

void Display::Flush() {
  XFlush(Connection(display_));
  XSync(Connection(display_), False);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

void Display::MoveMouse(int x, int y) {
  if (!display_) return;
  XTestFakeMotionEvent(Connection(display_), -1, x, y, CurrentTime);
  Flush();
}

void Display::Click(int x, int y) {
  if (!display_) return;
  MoveMouse(x, y);
  XTestFakeButtonEvent(Connection(display_), 1, True, CurrentTime);
  Flush();
  XTestFakeButtonEvent(Connection(display_), 1, False, CurrentTime);
  Flush();
}

void Display::Key(unsigned long keysym, bool shift) {
  const KeyCode code = XKeysymToKeycode(Connection(display_), keysym);
  const KeyCode shiftCode = XKeysymToKeycode(Connection(display_), XK_Shift_L);
  if (code == 0) return;
  if (shift) XTestFakeKeyEvent(Connection(display_), shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(Connection(display_), code, True, CurrentTime);
  XTestFakeKeyEvent(Connection(display_), code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(Connection(display_), shiftCode, False, CurrentTime);
  Flush();
}

void Display::Type(const std::string& text) {
  if (!display_) return;
  for (char c : text) {
    const char name[2] = {c, 0};
    const KeySym keysym = XStringToKeysym(name);
    const KeyCode code = XKeysymToKeycode(Connection(display_), keysym);
    // Whether the key's first level gives the character; else it is the shifted one.
    const bool shift = code != 0 && XkbKeycodeToKeysym(Connection(display_), code, 0, 0) != keysym;
    Key(keysym, shift);
  }
}

void Display::PressKey(const std::string& keysymName) {
  if (!display_) return;
  Key(XStringToKeysym(keysymName.c_str()), false);
}

bool WaitForScreen(Display& display, const std::function<bool(const Screenshot&)>& done,
                   Screenshot& last, int boundMs, int pollMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  do {
    last = display.Grab();
    if (done(last)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

} // namespace e2e
