/*
 * Zeroes memory through explicit_bzero; a null pointer or zero size is skipped.
 */
#include "platform/base/secure_wipe.h"

#include <string.h>

namespace platform {

void SecureWipe(void* data, std::size_t size) {
  if (data && size) explicit_bzero(data, size);
}

} // namespace platform
