/*
 * Manages the lifetime of one owned bitmap handle and answers questions about its size and depth
 * through the LxGet helpers.
 */
#include "graphics/lx_dib.h"

#include "graphics/dib.h"
#include "platform/gdi/gdi_object.h"

CLxDib::~CLxDib() {
  if (bitmap_) platform::DeleteObject(bitmap_);
  bitmap_ = nullptr;
}

void CLxDib::Release() {
  if (bitmap_) platform::DeleteObject(bitmap_);
  bitmap_ = nullptr;
}

CLxDib& CLxDib::Attach(HBITMAP bitmap) {
  // Without this test, attaching the handle already owned would delete it and then keep it.
  if (bitmap != bitmap_) {
    Release();
    bitmap_ = bitmap;
  }
  return *this;
}

void CLxDib::Reset(HBITMAP bitmap) {
  Release();
  bitmap_ = bitmap;
}

HBITMAP CLxDib::Detach() {
  HBITMAP bitmap = bitmap_;
  bitmap_ = nullptr;
  return bitmap;
}

RECT* CLxDib::GetRect(RECT* out) const {
  *out = LxGetBitmapRect(bitmap_);
  return out;
}

RECT* CLxDib::GetBounds(RECT* out) const {
  *out = LxGetBitmapRect(bitmap_);
  // The helper's edges are inclusive: a bitmap 10 wide has right 9, which becomes 10.
  out->right += 1;
  out->bottom += 1;
  return out;
}

int CLxDib::GetBitsPerPixel() const {
  return LxGetBitsPerPixel(bitmap_);
}

SIZE CLxDib::GetScaledSize(float factor) const {
  return LxScaledBitmapSize(bitmap_, factor);
}
