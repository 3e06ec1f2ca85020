/*
 * Keeps track of the bitmap a memory context started with, so that displaced bitmaps can be
 * deleted and the initial one put back.
 */
#include "graphics/mem_dc.h"

CMemDC::~CMemDC() {
  for (HGDIOBJ& slot : initial_) {
    if (slot) platform::DeleteObject(platform::SelectObject(dc_, slot));
    slot = nullptr;
  }
  if (dc_) platform::DeleteDC(dc_);
  dc_ = nullptr;
}

HBITMAP CMemDC::SelectBitmap(HBITMAP bitmap) {
  HGDIOBJ replaced = platform::SelectObject(dc_, bitmap);
  HGDIOBJ& remembered = initial_[kBitmap];
  // After RestoreBitmap the displaced bitmap is the initial one, so nothing is deleted and the
  // slot gets the same handle again.
  if (remembered && replaced != remembered) {
    if (replaced) platform::DeleteObject(replaced);
    return static_cast<HBITMAP>(remembered);
  }
  remembered = replaced;
  return static_cast<HBITMAP>(replaced);
}

void CMemDC::RestoreBitmap() {
  if (initial_[kBitmap]) platform::SelectObject(dc_, initial_[kBitmap]);
}
