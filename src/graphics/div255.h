#pragma once
// Truncating division by 255 of a value up to 65535 (a product of two bytes) as a multiply and a
// shift: exact over that whole range, and cheap enough for the compiler to vectorise.

inline constexpr unsigned LxDiv255(unsigned x) {
  return (x * 0x8081u) >> 23;
}
