#pragma once
// The ids of the demo's objects, pages and windows: counted from a fixed base, so that the demo
// is the same package every time it is built.

#include "platform/base/types.h"

#include <cstdint>

class DemoIds {
public:
  // The next id: {DE300000 + n, 5A3C, 4D11, 80 00 00 00 00 00 00 00}, n counting from 1.
  GUID Next() {
    ++count_;
    return GUID{0xDE300000u + count_, 0x5A3C, 0x4D11, {0x80, 0, 0, 0, 0, 0, 0, 0}};
  }

private:
  std::uint32_t count_ = 0;
};
