#pragma once
// Narrows a device context's clip region to a rectangle for as long as it lives, within the clip
// region the context had, and gives the context its old clip region back when it goes.

#include "objects/owned_region.h"
#include "platform/gdi/gdi_object.h"

class ScopedClipRect {
public:
  ScopedClipRect(HDC dc, const RECT& rect);
  ~ScopedClipRect();
  ScopedClipRect(const ScopedClipRect&) = delete;
  ScopedClipRect& operator=(const ScopedClipRect&) = delete;

private:
  HDC dc_;
  OwnedRegion previous_; // null when the context had no clip region
};
