/*
 * Draws a button part with the visual theme, or with the classic frame control when themed drawing
 * answers false. The theme is opened and closed within each call, so no handle outlives a draw.
 */
#include "objects/button_parts.h"

#include "platform/base/integration.h"
#include "platform/ui/themed_parts.h"

bool IsThemeLibraryAvailable() {
  return platform::GetIntegration().IsThemeLibraryAvailable();
}

bool DrawThemedButtonPart(HDC dc, const RECT& rect, int part, int state) {
  if (!IsThemeLibraryAvailable()) return false;
  const platform::HTHEME theme =
      platform::OpenThemeData(platform::GetIntegration().GetMainWindow(), u"BUTTON");
  if (!theme) return false;
  platform::DrawThemeBackground(theme, dc, part, state, &rect, nullptr);
  platform::CloseThemeData(theme);
  return true;
}

void DrawButtonPart(HDC dc, const RECT& rect, int part, int themedState, UINT classicFlags) {
  if (DrawThemedButtonPart(dc, rect, part, themedState)) return;
  // A copy, since DrawFrameControl takes a writable rectangle.
  RECT frame = rect;
  platform::DrawFrameControl(dc, &frame, platform::DFC_BUTTON, classicFlags);
}
