#pragma once
// Device contexts of windows: memory contexts over the window's own back buffer (a 24 bpp DIB of
// the client size) that the screen shows. BeginPaint gives one whose clip region is the update
// region; GetDC one without a clip. Whatever is drawn reaches the screen when the context is
// given back.

#include "platform/gdi/dc.h"
#include "platform/ui/messages.h"

namespace platform {

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE; // WM_ERASEBKGND was asked and not answered non-zero
  RECT rcPaint;        // the bounding box of the update region
};

// Takes the update region as the context's clip region and validates it; WM_ERASEBKGND first
// when an erase was asked. Null for a dead window or one without a back buffer (an empty client
// area).
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

} // namespace platform

using platform::PAINTSTRUCT;
