#pragma once
// The clipping that the copies and blends share: which source pixels land where.

#include "platform/base/types.h"

// Source pixels (x, y) for x = left..right, y = top..bottom land on destination
// (x0 + x - left, y0 + y - top). right < left or bottom < top means nothing to do.
struct LxCopyArea {
  LONG left = 0;
  LONG top = 0;
  LONG right = -1;
  LONG bottom = -1;
  LONG x0 = 0;
  LONG y0 = 0;

  bool IsEmpty() const { return right < left || bottom < top; }
};

// Cuts the inclusive source rectangle (null: {0, 0, sourceWidth - 1, sourceHeight - 1}) placed
// at the point (null: (0, 0)) to a source of sourceWidth x sourceHeight and a destination of
// destWidth x destHeight. False when the area misses the destination. When the rectangle starts
// left of or above the source, the point moved by that cut is written back to *point.
bool LxClipCopyArea(LONG destWidth, LONG destHeight, LONG sourceWidth, LONG sourceHeight,
                    POINT* point, const RECT* sourceRect, LxCopyArea* area);
