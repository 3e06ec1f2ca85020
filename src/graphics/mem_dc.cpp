#include "graphics/mem_dc.h"

CMemDC::~CMemDC() {
  for (HGDIOBJ& slot : m_initial) {
    if (slot) platform::DeleteObject(platform::SelectObject(m_hDC, slot));
    slot = nullptr;
  }
  if (m_hDC) platform::DeleteDC(m_hDC);
  m_hDC = nullptr;
}

HBITMAP CMemDC::SelectBitmap(HBITMAP bitmap) {
  HGDIOBJ replaced = platform::SelectObject(m_hDC, bitmap);
  HGDIOBJ& remembered = m_initial[kBitmap];
  if (remembered && replaced != remembered) {
    if (replaced) platform::DeleteObject(replaced);
    return static_cast<HBITMAP>(remembered);
  }
  remembered = replaced;
  return static_cast<HBITMAP>(replaced);
}

void CMemDC::RestoreBitmap() {
  if (m_initial[kBitmap]) platform::SelectObject(m_hDC, m_initial[kBitmap]);
}
