// Dressing the player's window from its window object: styles, opacity, icon, title, place and
// shape.

#include "player/menu_player.h"

#include "graphics/alpha_blend.h"
#include "graphics/blend.h"
#include "graphics/color_effects.h"
#include "graphics/dib.h"
#include "graphics/lx_dib.h"
#include "player/menu_window_base.h"
#include "player/region_offset.h"
#include "player/window_icon.h"
#include "player/windows_version.h"
#include "platform/gdi/dc.h"
#include "platform/ui/icon.h"

#include <algorithm>

namespace {

// The icon group of the program's window.
constexpr WORD kWindowIconGroup = 128;

} // namespace

void CMenuPlayer::PlaceWindow(bool atStoredPlace) {
  if (!window_ || !platform::IsWindow(Handle())) return;
  // The window object's rectangles were measured with the frame the window layer knew then,
  // which may be none before any window was shown: the client size is kept, and the frame this
  // window has now is put around it.
  const RECT& stored = window_->GetWindowRectangle();
  const RECT& client = window_->GetClientRectangle();
  const platform::FrameExtents frame = platform::GetFrameExtents(Handle());
  const LONG width = client.Width() + frame.left + frame.right;
  const LONG height = client.Height() + frame.top + frame.bottom;
  LONG left = stored.left, top = stored.top;
  if (!atStoredPlace) {
    // The new size, centred on where the window is now.
    RECT current{};
    platform::GetWindowRect(Handle(), &current);
    left = current.left + (current.Width() - width) / 2;
    top = current.top + (current.Height() - height) / 2;
  }
  platform::SetWindowPos(Handle(), nullptr, left, top, width, height,
                         platform::SWP_FRAMECHANGED);
  ScrollTo(origin_.x, origin_.y, false);
}

void CMenuPlayer::ApplyWindowStyles() {
  using namespace platform;
  if (!window_ || !IsWindow(Handle())) return;
  const DWORD style = window_->GetWindowStyle(GWL_STYLE);
  const DWORD exStyle = window_->GetWindowStyle(GWL_EXSTYLE);
  SetWindowLong(Handle(), GWL_STYLE, static_cast<LONG>(style));
  SetWindowLong(Handle(), GWL_EXSTYLE, static_cast<LONG>(exStyle));
  // Stored percentages outside 0..100 are held to that range.
  const int percent = std::clamp(window_->GetOpacity(), 0, 100);
  if (percent < 100 && !IsOlderThanWindowsMe()) {
    SetWindowLong(Handle(), GWL_EXSTYLE, static_cast<LONG>(exStyle | WS_EX_LAYERED));
    SetLayeredWindowAttributes(Handle(), 0, static_cast<BYTE>(percent * 255 / 100), LWA_ALPHA);
  }
  if (window_->HasTitle()) {
    if (const HICON icon = LoadWindowIcon()) {
      const auto previous = reinterpret_cast<HICON>(
          SendMessage(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)));
      if (previous && previous != icon) DestroyIcon(previous);
    }
  }
}

platform::HICON CMenuPlayer::LoadWindowIcon() {
  for (const platform::ModuleResources* module : iconModules_) {
    if (!module) continue;
    if (const platform::HICON icon = LoadGroupIcon(*module, kWindowIconGroup)) return icon;
  }
  return nullptr;
}

void CMenuPlayer::UpdateTitle() {
  if (window_ && window_->HasTitle() && platform::IsWindow(Handle())) {
    platform::SetWindowText(Handle(), window_->GetCaption());
  }
}

void CMenuPlayer::ApplyWindowShape() {
  if (!window_ || !platform::IsWindow(Handle())) return;
  const HBITMAP shape = window_->GetShapeBitmap();
  if (!shape) return;
  const RECT client = ClientRectangle();
  if (client.IsEmpty()) return;
  // The shape picture at the client size; its non-black pixels are the window.
  const CLxDib canvas(LxCreateDib24(nullptr, client.Width(), client.Height()));
  if (canvas.IsNull()) return;
  const SIZE size = LxGetBitmapSize(shape);
  if (size.cx == client.Width() && size.cy == client.Height()) {
    LxCopyBitmapRect(canvas.GetHandle(), nullptr, shape, nullptr);
  } else {
    const CLxDib stretched(LxStretchBitmap(shape, client.Width(), client.Height(),
                                           platform::COLORONCOLOR, false));
    if (stretched.IsNull()) return;
    LxCopyBitmapRect(canvas.GetHandle(), nullptr, stretched.GetHandle(), nullptr);
  }
  const HRGN region = LxCreateRegionFromBitmap(canvas.GetHandle(), 0, 0);
  if (!region) return;
  // The region is handed over in window coordinates: moved by the client area's offset inside
  // the window rectangle.
  shapeBusy_ = 1;
  POINT clientOrigin{0, 0};
  platform::ClientToScreen(Handle(), &clientOrigin);
  RECT outer{};
  platform::GetWindowRect(Handle(), &outer);
  OffsetRegion(region, clientOrigin.x - outer.left, clientOrigin.y - outer.top);
  if (!platform::SetWindowRgn(Handle(), region, platform::TRUE)) platform::DeleteObject(region);
  shapeBusy_ = 0;
}
