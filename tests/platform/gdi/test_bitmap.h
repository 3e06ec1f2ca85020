/*
 * Ties a DIB section to a scope: the constructor creates it and keeps its pixel pointer and row
 * stride, and the destructor deletes it.
 */
#pragma once
// A DIB section of the gdi tests, with its memory at hand.

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"

#include <cstdint>

struct TestBitmap {
  TestBitmap(int w, int h, int depth) : width(w), height(h), bpp(depth) {
    BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biBitCount = static_cast<WORD>(bpp);
    header.biCompression = BI_RGB;
    void* memory = nullptr;
    handle = platform::CreateDIBSection(nullptr, &header, nullptr, &memory);
    bits = static_cast<BYTE*>(memory);
    stride = platform::DibStride(width, bpp);
  }
  ~TestBitmap() { platform::DeleteObject(handle); }
  // A copy would delete the same handle a second time.
  TestBitmap(const TestBitmap&) = delete;
  TestBitmap& operator=(const TestBitmap&) = delete;
  // Counts rows from the top, for depths of whole bytes: at 24 bpp, x = 5 adds 15 bytes.
  BYTE* Pixel(std::int64_t x, std::int64_t y) const { return bits + y * stride + x * (bpp / 8); }

  int width, height, bpp;
  HBITMAP handle = nullptr;
  BYTE* bits = nullptr;
  LONG stride = 0;
};
