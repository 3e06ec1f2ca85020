#pragma once
// Wiping memory that held a secret (a typed password) so that the bytes do not linger after
// use: the compiler may not drop the writes even when the memory is freed right after.

#include <cstddef>
#include <string>

namespace platform {

// Sets size bytes at data to zero.
void SecureWipe(void* data, std::size_t size);

// Zeroes the whole buffer of the text (its capacity, not only its length) and empties it.
inline void SecureWipe(std::u16string& text) {
  text.resize(text.capacity());
  SecureWipe(text.data(), text.size() * sizeof(char16_t));
  text.clear();
}

} // namespace platform
