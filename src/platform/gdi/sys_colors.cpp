#include "platform/gdi/sys_colors.h"

#include <array>

namespace platform {
namespace {

constexpr int kCount = 31;

constexpr std::array<COLORREF, kCount> kTheme = {
    RGB(200, 200, 200), // scroll bar
    RGB(0, 0, 0),       // desktop
    RGB(153, 180, 209), // active caption
    RGB(191, 205, 219), // inactive caption
    RGB(240, 240, 240), // menu
    RGB(255, 255, 255), // window
    RGB(100, 100, 100), // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(0, 0, 0),       // caption text
    RGB(180, 180, 180), // active border
    RGB(244, 247, 252), // inactive border
    RGB(171, 171, 171), // application workspace
    RGB(0, 120, 215),   // highlight
    RGB(255, 255, 255), // highlight text
    RGB(240, 240, 240), // button face
    RGB(160, 160, 160), // button shadow
    RGB(109, 109, 109), // grey text
    RGB(0, 0, 0),       // button text
    RGB(0, 0, 0),       // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(105, 105, 105), // 3-D dark shadow
    RGB(227, 227, 227), // 3-D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
    RGB(0, 0, 0),       // (unused)
    RGB(0, 102, 204),   // hot-tracked item
    RGB(185, 209, 234), // active caption gradient
    RGB(215, 228, 242), // inactive caption gradient
    RGB(51, 153, 255),  // menu highlight
    RGB(240, 240, 240), // menu bar
};

std::array<COLORREF, kCount>& Colors() {
  static std::array<COLORREF, kCount> colors = kTheme;
  return colors;
}

} // namespace

COLORREF GetSysColor(int index) {
  return index >= 0 && index < kCount ? Colors()[static_cast<std::size_t>(index)] : 0;
}

void SetSysColorForTesting(int index, COLORREF color) {
  if (index >= 0 && index < kCount) Colors()[static_cast<std::size_t>(index)] = color;
}

void ResetSysColorsForTesting() {
  Colors() = kTheme;
}

} // namespace platform
