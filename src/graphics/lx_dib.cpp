#include "graphics/lx_dib.h"

#include "graphics/dib.h"
#include "platform/gdi/gdi_object.h"

CLxDib::~CLxDib() {
  if (m_hBitmap) platform::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
}

void CLxDib::Release() {
  if (m_hBitmap) platform::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
}

CLxDib& CLxDib::Attach(HBITMAP bitmap) {
  if (bitmap != m_hBitmap) {
    Release();
    m_hBitmap = bitmap;
  }
  return *this;
}

void CLxDib::Reset(HBITMAP bitmap) {
  Release();
  m_hBitmap = bitmap;
}

HBITMAP CLxDib::Detach() {
  HBITMAP bitmap = m_hBitmap;
  m_hBitmap = nullptr;
  return bitmap;
}

RECT* CLxDib::GetRect(RECT* out) const {
  *out = LxGetBitmapRect(m_hBitmap);
  return out;
}

RECT* CLxDib::GetBounds(RECT* out) const {
  *out = LxGetBitmapRect(m_hBitmap);
  out->right += 1;
  out->bottom += 1;
  return out;
}

int CLxDib::GetBitsPerPixel() const {
  return LxGetBitsPerPixel(m_hBitmap);
}

SIZE CLxDib::GetScaledSize(float factor) const {
  return LxScaledBitmapSize(m_hBitmap, factor);
}
