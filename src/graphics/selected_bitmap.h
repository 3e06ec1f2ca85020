#pragma once
// A memory device context made for the time of one drawing operation, holding one bitmap that
// stays its owner's. The context is compatible with the screen's; the bitmap is selected out
// and the context deleted when it goes.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"

class LxSelectedBitmap {
public:
  explicit LxSelectedBitmap(HBITMAP bitmap) {
    HDC screen = platform::GetScreenDC();
    dc_ = platform::CreateCompatibleDC(screen);
    platform::ReleaseScreenDC(screen);
    if (dc_ && bitmap) previous_ = platform::SelectObject(dc_, bitmap);
  }
  ~LxSelectedBitmap() {
    if (!dc_) return;
    if (previous_) platform::SelectObject(dc_, previous_);
    platform::DeleteDC(dc_);
  }
  LxSelectedBitmap(const LxSelectedBitmap&) = delete;
  LxSelectedBitmap& operator=(const LxSelectedBitmap&) = delete;

  // Selects another bitmap; the first one displaced is put back at the end.
  bool Select(HBITMAP bitmap) {
    if (!dc_) return false;
    HGDIOBJ displaced = platform::SelectObject(dc_, bitmap);
    if (!displaced) return false;
    if (!previous_) previous_ = displaced;
    return true;
  }

  // True when the context exists and holds the bitmap it was given.
  bool IsReady() const { return dc_ && previous_; }
  HDC Dc() const { return dc_; }
  operator HDC() const { return dc_; }

private:
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};
