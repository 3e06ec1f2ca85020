#pragma once
// A page's back buffer for the tests of drawn kinds: a 24-bpp bitmap held by a memory context,
// filled with one colour, that objects draw into as a page lets them.

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "objects/menu_object_rect.h"
#include "platform/gdi/dc.h"

#include <algorithm>

namespace visual_test {

class PageCanvas {
public:
  PageCanvas(int width, int height, DWORD fill = 0xFFFFFF)
      : width_(width), height_(height), fill_(fill), bitmap_(LxCreateDib24(nullptr, width, height)),
        dc_(platform::CreateCompatibleDC(nullptr)) {
    Clear();
    previous_ = platform::SelectObject(dc_, bitmap_.GetHandle());
  }
  ~PageCanvas() {
    platform::SelectObject(dc_, previous_);
    platform::DeleteDC(dc_);
  }
  PageCanvas(const PageCanvas&) = delete;
  PageCanvas& operator=(const PageCanvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_.GetHandle(); }
  void Clear() { LxFillRect(bitmap_.GetHandle(), nullptr, fill_); }
  // Draws the object as a page does, within the clip rectangle when one is given.
  void Draw(CMenuObjectRect& object, const RECT* clip = nullptr) {
    object.Draw(dc_, bitmap_.GetHandle(), clip, 1);
  }
  // 0xRRGGBB.
  DWORD Pixel(int x, int y) const { return LxGetPixel(bitmap_.GetHandle(), x, y) & 0xFFFFFF; }
  // The box of the pixels in the area that differ from the fill; empty when there are none.
  RECT InkBox(const RECT& area) const {
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (LONG y = std::max<LONG>(0, area.top); y < std::min<LONG>(area.bottom, height_); ++y) {
      for (LONG x = std::max<LONG>(0, area.left); x < std::min<LONG>(area.right, width_); ++x) {
        if (Pixel(x, y) == fill_) continue;
        box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
      }
    }
    return box.IsEmpty() ? RECT{} : box;
  }
  RECT InkBox() const { return InkBox(RECT{0, 0, width_, height_}); }
  // Whether every pixel of the area equals the one of the other canvas.
  bool SameAs(const PageCanvas& other, const RECT& area) const {
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) {
        if (Pixel(x, y) != other.Pixel(x, y)) return false;
      }
    }
    return true;
  }

private:
  int width_, height_;
  DWORD fill_;
  CLxDib bitmap_;
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

} // namespace visual_test
