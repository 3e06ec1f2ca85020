#pragma once
// CLxDib: owner of one bitmap handle (which may be null).

#include "platform/bitmap.h"
#include "platform/types.h"

class CLxDib {
public:
  CLxDib() = default;
  explicit CLxDib(HBITMAP bitmap) : m_hBitmap(bitmap) {}
  virtual ~CLxDib();
  CLxDib(const CLxDib&) = delete;
  CLxDib& operator=(const CLxDib&) = delete;

  // Deletes the owned bitmap (when there is one) and forgets it.
  virtual void Release();

  // Owns a new handle; the old one goes through Release first. The same handle changes nothing.
  CLxDib& Attach(HBITMAP bitmap);
  // Release, then own the new handle, without comparing them.
  void Reset(HBITMAP bitmap);
  // Answers the owned handle and forgets it without deleting it.
  HBITMAP Detach();

  HBITMAP GetHandle() const { return m_hBitmap; }
  operator HBITMAP() const { return m_hBitmap; }
  bool IsNull() const { return m_hBitmap == nullptr; }

  // The inclusive rectangle {0, 0, width - 1, height - 1}.
  RECT* GetRect(RECT* out) const;
  // The bounds {0, 0, width, height}.
  RECT* GetBounds(RECT* out) const;
  int GetBitsPerPixel() const;
  SIZE GetScaledSize(float factor) const;

protected:
  HBITMAP m_hBitmap = nullptr;
};
