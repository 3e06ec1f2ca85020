#pragma once
// Opacities are stored in percent and applied as an alpha of 0 to 255.

#include <algorithm>

// The alpha of a stored opacity; a value outside 0 to 100 counts as the nearer end, so that no
// stored value can overflow the product.
inline int OpacityToAlpha(int percent) {
  return std::clamp(percent, 0, 100) * 255 / 100;
}
