/*
 * Paints button parts and classic frame controls into an off-screen bitmap and compares the raw
 * pixel bytes, so no reference pictures are needed. Each picture goes into a set, whose final size
 * tells whether two states came out the same. The canvas must be cleared before each draw, or
 * leftovers of the last state could make pictures differ.
 */
#include "platform/ui/themed_parts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using namespace platform;

// A 24 bpp bitmap in a memory context, filled with one grey.
class Canvas {
public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFOHEADER header;
    header.biWidth = width;
    // The negative height makes the bitmap top-down: row 0 comes first in memory, as Half expects
    // when it steps through the rows.
    header.biHeight = -height;
    header.biBitCount = 24;
    bitmap_ = CreateDIBSection(nullptr, &header, nullptr, &bits_);
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, bitmap_);
    Clear();
  }
  ~Canvas() {
    // The context goes first, because GDI doesn't delete a bitmap that is still selected into one.
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  void Clear() { std::memset(bits_, 0x55, Bytes()); }
  std::string Pixels() const { return std::string(static_cast<const char*>(bits_), Bytes()); }
  // Takes width_ / 2 pixels of 3 bytes from each row and leaves row padding out. At a width of 20
  // the right half starts at byte 30 of a row.
  std::string Half(bool right) const {
    std::string out;
    const std::size_t stride = static_cast<std::size_t>(DibStride(width_, 24));
    for (int y = 0; y < height_; ++y)
      out.append(static_cast<const char*>(bits_) + y * stride + (right ? width_ / 2 * 3 : 0),
                 static_cast<std::size_t>(width_ / 2 * 3));
    return out;
  }
  HDC dc() const { return dc_; }

private:
  std::size_t Bytes() const {
    return static_cast<std::size_t>(DibStride(width_, 24)) * static_cast<std::size_t>(height_);
  }
  int width_;
  int height_;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
  void* bits_ = nullptr;
};

TEST(ThemedParts, EveryStateOfAPartLooksDifferent) {
  HTHEME theme = OpenThemeData(nullptr, u"BUTTON");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(OpenThemeData(nullptr, u"EDIT"), nullptr);
  struct Part {
    int part;
    int states;
    int width;
  };
  for (const Part p : {Part{BP_PUSHBUTTON, 5, 60}, Part{BP_RADIOBUTTON, 8, 16},
                       Part{BP_CHECKBOX, 12, 16}}) {
    Canvas canvas(p.width, 20);
    std::set<std::string> looks;
    const std::string blank = canvas.Pixels();
    for (int state = 1; state <= p.states; ++state) {
      canvas.Clear();
      const RECT rect{0, 0, p.width, 20};
      ASSERT_EQ(DrawThemeBackground(theme, canvas.dc(), p.part, state, &rect, nullptr), S_OK);
      EXPECT_NE(canvas.Pixels(), blank) << p.part << " " << state;
      looks.insert(canvas.Pixels());
    }
    EXPECT_EQ(looks.size(), static_cast<std::size_t>(p.states)) << "part " << p.part;
    const RECT rect{0, 0, p.width, 20};
    // States count from 1, so this is the first value past the end, 6 for the push button.
    EXPECT_EQ(DrawThemeBackground(theme, canvas.dc(), p.part, p.states + 1, &rect, nullptr),
              E_INVALIDARG);
  }
  EXPECT_EQ(CloseThemeData(theme), S_OK);
}

TEST(ThemedParts, ClassicFrameControlsByStateAndClip) {
  Canvas canvas(20, 20);
  std::set<std::string> looks;
  for (const UINT state :
       {DFCS_BUTTONPUSH, DFCS_BUTTONPUSH | DFCS_PUSHED, DFCS_BUTTONPUSH | DFCS_HOT,
        DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED,
        DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, DFCS_BUTTONRADIO,
        DFCS_BUTTONRADIO | DFCS_CHECKED}) {
    canvas.Clear();
    RECT rect{0, 0, 20, 20};
    ASSERT_TRUE(DrawFrameControl(canvas.dc(), &rect, DFC_BUTTON, state));
    looks.insert(canvas.Pixels());
  }
  EXPECT_EQ(looks.size(), 8u);

  // Both painters keep to the clip region of the context.
  canvas.Clear();
  const std::string untouched = canvas.Half(true);
  HRGN left = CreateRectRgn(0, 0, 10, 20);
  SelectClipRgn(canvas.dc(), left);
  // Selecting a clip region copies it, so the handle can go before anything is drawn.
  DeleteObject(left);
  RECT rect{0, 0, 20, 20};
  DrawFrameControl(canvas.dc(), &rect, DFC_BUTTON, DFCS_BUTTONPUSH);
  DrawThemeBackground(OpenThemeData(nullptr, u"BUTTON"), canvas.dc(), BP_PUSHBUTTON,
                      PBS_PRESSED, &rect, nullptr);
  // The clip ends at column 10, just where the right half begins. The changed left half proves
  // that something was drawn at all.
  EXPECT_EQ(canvas.Half(true), untouched);
  EXPECT_NE(canvas.Half(false), untouched);
}

} // namespace
