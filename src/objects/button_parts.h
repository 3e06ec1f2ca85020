#pragma once
// The looks of push buttons, check boxes and radio boxes: the part of the "BUTTON" theme class in
// its state when the theme library is there and the theme opens for the player's window, else
// the classic frame control with its flags.

#include "platform/base/types.h"
#include "platform/gdi/gdi_object.h"

// Whether the visual styles can be used (the platform's answer).
bool IsThemeLibraryAvailable();
// Draws the themed part in the state into the rectangle; false, with nothing drawn, when the
// theme library is missing or the theme does not open.
bool DrawThemedButtonPart(HDC dc, const RECT& rect, int part, int state);
// The themed part when it can be drawn, else DrawFrameControl(DFC_BUTTON, classicFlags).
void DrawButtonPart(HDC dc, const RECT& rect, int part, int themedState, UINT classicFlags);
