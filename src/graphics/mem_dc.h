#pragma once
// CMemDC: a memory device context that owns what is selected into it.
//
// The caller makes the context (CreateCompatibleDC) and hands it over. The first SelectBitmap
// remembers the context's initial bitmap; every later selection deletes the bitmap it displaces
// (unless that is the initial one). The destructor selects the initial bitmap back, deletes what
// it displaces, and deletes the context. So drawing code that selects a bitmap owned by a CLxDib
// calls RestoreBitmap before the next selection and before the CMemDC dies.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_object.h"

class CMemDC {
public:
  explicit CMemDC(HDC dc) : dc_(dc) {}
  virtual ~CMemDC();
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  // Selects the bitmap. Answers the remembered initial bitmap when one was remembered and the
  // displaced bitmap differs from it (the displaced one is then deleted), else the displaced
  // bitmap, which becomes the remembered initial one.
  HBITMAP SelectBitmap(HBITMAP bitmap);
  // Selects the remembered initial bitmap back, when there is one; the displaced bitmap stays.
  void RestoreBitmap();

  HDC GetHandle() const { return dc_; }
  operator HDC() const { return dc_; }

  // Drawing calls on the context, as a managed device context offers them.
  BOOL BitBlt(int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) const {
    return platform::BitBlt(dc_, x, y, w, h, src, sx, sy, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                  DWORD rop) const {
    return platform::StretchBlt(dc_, x, y, w, h, src, sx, sy, sw, sh, rop);
  }
  int SetStretchBltMode(int mode) const { return platform::SetStretchBltMode(dc_, mode); }

  HDC dc_ = nullptr;

private:
  // Initial objects of the context: font, brush, pen, bitmap. Only the bitmap slot is used.
  enum { kFont, kBrush, kPen, kBitmap, kSlots };
  HGDIOBJ initial_[kSlots] = {};
};
