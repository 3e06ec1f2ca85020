#pragma once
// Keeps the pixels of a context's bitmap that lie outside its clip region as they were across a
// drawing routine that draws without regard to the clip. Inside the gdi room only.

#include "platform/gdi/bitmap_object.h"

#include <QRegion>

#include <vector>

namespace platform {

class ClipKeeper {
public:
  // Nothing is kept for a context without a clip region.
  explicit ClipKeeper(HDC dc);
  // Puts the kept pixels back.
  ~ClipKeeper();
  ClipKeeper(const ClipKeeper&) = delete;
  ClipKeeper& operator=(const ClipKeeper&) = delete;

private:
  BitmapObject* bitmap_ = nullptr;
  QRegion outside_;
  std::vector<BYTE> saved_;
};

} // namespace platform
