#pragma once
// Any QWidget hosted as a child window: it is placed, shown, enabled and shaped (a clip region
// cuts away the covered part) through its HWND like every window, takes the fonts and colours its
// owner pushes, and its mouse, key and focus input is relayed to a handler of the owner's
// before the widget sees it.

#include "platform/ui/window.h"

class QWidget;

namespace platform {

// Hosts the widget as a child of parent at rect (parent client coordinates). The style keeps
// WS_VISIBLE, WS_DISABLED, WS_TABSTOP and WS_GROUP; the window owns the widget from then on and
// deletes it with the window. handler (may be null) gets the widget's mouse messages (client
// coordinates of the widget), its keys and characters and its focus as messages; a message it
// handles does not reach the widget. Null for a dead parent or a null widget.
HWND HostWidget(QWidget* widget, HWND parent, const RECT& rect, DWORD style,
                WindowImpl* handler = nullptr, UINT_PTR id = 0);

// A font as the owner pushes it: a face, a height by the Windows rules (negative: the character
// height in pixels; positive: the cell height), a weight (400 normal, 700 bold).
struct HostedFont {
  std::u16string face;
  int height = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
};
BOOL SetHostedFont(HWND hwnd, const HostedFont& font);
// The text and background colours of the widget.
BOOL SetHostedColors(HWND hwnd, COLORREF text, COLORREF background);

} // namespace platform
