#pragma once
// Small helpers of the raster tests: bitmaps filled from bytes, pixels read back, leak checks.

#include "graphics/dib_view.h"
#include "graphics/lx_dib.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_object.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace raster_test {

inline LxDibView View(HBITMAP bitmap) {
  LxDibView v;
  EXPECT_TRUE(LxQueryDib(bitmap, &v));
  return v;
}

// The bytes of pixel (x, y), as many as the depth has (1, 3 or 4).
inline std::vector<BYTE> Px(HBITMAP bitmap, int x, int y) {
  const LxDibView v = View(bitmap);
  const int bytes = v.bitsPerPixel / 8;
  const BYTE* p = v.Row(y) + x * bytes;
  return std::vector<BYTE>(p, p + bytes);
}

inline void SetPx(HBITMAP bitmap, int x, int y, std::vector<BYTE> bytes) {
  const LxDibView v = View(bitmap);
  const int n = v.bitsPerPixel / 8;
  ASSERT_EQ(static_cast<int>(bytes.size()), n);
  std::memcpy(v.Row(y) + x * n, bytes.data(), n);
}

// A top-down bitmap of the given depth and size.
inline HBITMAP Depth(int bpp, int w, int h) {
  BITMAPINFOHEADER header;
  header.biWidth = w;
  header.biHeight = -h;
  header.biBitCount = static_cast<WORD>(bpp);
  return platform::CreateDIBSection(nullptr, &header, nullptr, nullptr);
}

// A memory context holding a bitmap for the life of the object.
class Held {
public:
  explicit Held(HBITMAP bitmap) : dc_(platform::CreateCompatibleDC(nullptr)) {
    previous_ = platform::SelectObject(dc_, bitmap);
  }
  ~Held() {
    platform::SelectObject(dc_, previous_);
    platform::DeleteDC(dc_);
  }
  operator HDC() const { return dc_; }

private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Every pixel of the bitmap set to the same bytes.
inline void Fill(HBITMAP bitmap, std::vector<BYTE> bytes) {
  const LxDibView v = View(bitmap);
  for (int y = 0; y < v.height; ++y)
    for (int x = 0; x < v.width; ++x) SetPx(bitmap, x, y, bytes);
}

// A snapshot of a bitmap's memory, to check that an operation left it alone.
class LxDibViewCopy {
public:
  explicit LxDibViewCopy(HBITMAP bitmap) : bytes_(Bytes(bitmap)) {}
  bool Same(HBITMAP bitmap) const { return Bytes(bitmap) == bytes_; }

private:
  static std::vector<BYTE> Bytes(HBITMAP bitmap) {
    const LxDibView v = View(bitmap);
    return std::vector<BYTE>(v.bits, v.bits + static_cast<std::size_t>(v.stride) * v.height);
  }
  std::vector<BYTE> bytes_;
};

// Counts live drawing objects around a test so that a leak or a double delete shows.
class NoLeakTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The stock objects are made on first use; make them before counting.
    platform::GetStockBitmap();
    platform::GetScreenDC();
    before_ = platform::LiveGdiObjectCount();
  }
  void TearDown() override { EXPECT_EQ(platform::LiveGdiObjectCount(), before_); }

private:
  std::size_t before_ = 0;
};

} // namespace raster_test
