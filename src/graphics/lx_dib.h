#pragma once
// CLxDib: owner of one bitmap handle (which may be null). An owner moves but is never copied,
// and hands its handle out only by name (GetHandle), so that no second owner of the same bitmap
// can come about by a conversion.

#include "platform/gdi/bitmap.h"
#include "platform/base/types.h"

class CLxDib {
public:
  CLxDib() = default;
  explicit CLxDib(HBITMAP bitmap) : bitmap_(bitmap) {}
  virtual ~CLxDib();
  CLxDib(const CLxDib&) = delete;
  CLxDib& operator=(const CLxDib&) = delete;
  // The other owner's handle is taken over; the other is left null.
  CLxDib(CLxDib&& other) noexcept : bitmap_(other.Detach()) {}
  CLxDib& operator=(CLxDib&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }

  // Deletes the owned bitmap (when there is one) and forgets it.
  virtual void Release();

  // Owns a new handle; the old one goes through Release first. The same handle changes nothing.
  CLxDib& Attach(HBITMAP bitmap);
  // Release, then own the new handle, without comparing them.
  void Reset(HBITMAP bitmap);
  // Answers the owned handle and forgets it without deleting it.
  [[nodiscard]] HBITMAP Detach();

  HBITMAP GetHandle() const { return bitmap_; }
  explicit operator HBITMAP() const { return bitmap_; }
  bool IsNull() const { return bitmap_ == nullptr; }

  // The inclusive rectangle {0, 0, width - 1, height - 1}.
  RECT* GetRect(RECT* out) const;
  // The bounds {0, 0, width, height}.
  RECT* GetBounds(RECT* out) const;
  int GetBitsPerPixel() const;
  SIZE GetScaledSize(float factor) const;

  // Drawing and sizing of the picture (raster_ops.cpp). Source rectangles and the rectangles on
  // a device context have exclusive right and bottom edges; a null source is the whole picture.
  // A 32-bpp picture is drawn premultiplied, with its alpha.
  BOOL DrawAt(HDC dc, int x, int y, int opacity, const RECT* source, int stretchMode) const;
  BOOL DrawInRect(HDC dc, const RECT& rect, int opacity, const RECT* source, int stretchMode) const;
  BOOL DrawInRectOnBitmap(HBITMAP target, const RECT& rect, int opacity, const RECT* source,
                          int stretchMode) const;
  BOOL DrawBadge(HDC dc, const RECT& rect, int opacity, double smallest, double largest) const;
  BOOL DrawBadgeOnBitmap(HBITMAP target, int opacity, double smallest, double largest) const;
  int Scale(double factor, int stretchMode, int margin, bool sameFormat);
  int Copy();
  int FitInside(int width, int height, int stretchMode, int margin, bool sameFormat);
  int FitInsideIfLarger(int width, int height, int stretchMode, int margin, bool sameFormat);
  int ApplySizing(int width, int height, DWORD flags, int alignment, int borderThickness,
                  COLORREF borderColor);

protected:
  HBITMAP bitmap_ = nullptr;
};
