#pragma once
// Window icons (WM_SETICON) behind handles; whoever makes an icon destroys it.

#include "platform/gdi/bitmap.h"

namespace platform {

struct HICON__;
using HICON = HICON__*;

// An icon of the bitmap's picture (a 32 bpp bitmap keeps its alpha); null for a handle that is
// not a bitmap with memory.
HICON CreateIconFromBitmap(HBITMAP bitmap);
BOOL DestroyIcon(HICON icon);

} // namespace platform

using platform::HICON;
