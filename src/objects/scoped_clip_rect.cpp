/*
 * Sets a narrowed clip region in the constructor and restores the saved one in the destructor.
 */
#include "objects/scoped_clip_rect.h"

#include "platform/gdi/dc.h"

ScopedClipRect::ScopedClipRect(HDC dc, const RECT& rect) : dc_(dc) {
  OwnedRegion clip(platform::CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom));
  OwnedRegion previous(platform::CreateRectRgn(0, 0, 0, 0));
  // Only an answer of 1 means that the context had a clip region.
  if (previous && platform::GetClipRgn(dc, previous.get()) == 1) {
    previous_ = std::move(previous);
    if (clip) platform::CombineRgn(clip.get(), clip.get(), previous_.get(), platform::RGN_AND);
  }
  if (clip) platform::SelectClipRgn(dc, clip.get());
}

ScopedClipRect::~ScopedClipRect() {
  // A null region removes clipping altogether, which restores a context that had none.
  platform::SelectClipRgn(dc_, previous_.get());
}
