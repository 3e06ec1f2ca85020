/*
 * Creates, fills and deletes the same 512 x 256 bitmap three times, checking on each round that
 * the new pixels read as zero.
 */
#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdi_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

HBITMAP NewBitmap(int width, int height, void** bits) {
  BITMAPINFOHEADER header;
  header.biWidth = width;
  // The negative height asks for top-down rows.
  header.biHeight = -height;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  return platform::CreateDIBSection(nullptr, &header, nullptr, bits);
}

TEST(PixelMemory, AReusedBlockComesBackZeroed) {
  // Large enough for its memory to be kept once the bitmap is deleted.
  constexpr int kWidth = 512, kHeight = 256;
  constexpr std::size_t kBytes = std::size_t{4} * kWidth * kHeight;
  for (int round = 0; round < 3; ++round) {
    void* bits = nullptr;
    HBITMAP bitmap = NewBitmap(kWidth, kHeight, &bits);
    ASSERT_NE(bitmap, nullptr);
    const auto* bytes = static_cast<const BYTE*>(bits);
    EXPECT_TRUE(std::all_of(bytes, bytes + kBytes, [](BYTE b) { return b == 0; }));
    // Dirties the whole block, so a later round would see 0xAB if deleted memory came back
    // uncleared.
    std::memset(bits, 0xAB, kBytes);
    platform::DeleteObject(bitmap);
  }
}

} // namespace
