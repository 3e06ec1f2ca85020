// How a player renders: the dirty part of the page into the page buffer, then the window
// background and the visible part of the page into the back buffer, which WM_PAINT copies.

#include "player/menu_player.h"

#include "graphics/blend.h"
#include "graphics/dib.h"
#include "graphics/mem_dc.h"
#include "model/prt_window.h"
#include "player/menu_page.h"
#include "player/menu_window_base.h"
#include "platform/gdi/dc.h"

#include <algorithm>

namespace {

// Rectangles that do not meet give an inverted result: 0 to 10 with 20 to 30 gives left 20, right
// 10. Test it with IsEmpty before using it.
RECT Intersected(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The inclusive form the copy routines take.
RECT Inclusive(const RECT& rect) {
  // A block from 0 to 10 becomes 0 to 9. An empty one would turn inside out, so CopyBlock returns
  // before converting it.
  return RECT{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
}

RECT BoundsOf(HBITMAP bitmap) {
  const SIZE size = LxGetBitmapSize(bitmap);
  return RECT{0, 0, size.cx, size.cy};
}

// Copies the block of the source at sourceRect (exclusive edges) to the destination at point.
void CopyBlock(HBITMAP destination, POINT point, HBITMAP source, const RECT& sourceRect) {
  if (sourceRect.IsEmpty()) return;
  const RECT inclusive = Inclusive(sourceRect);
  LxCopyBitmapRect(destination, &point, source, &inclusive);
}

} // namespace

RECT CMenuPlayer::PageSizeRect() const {
  RECT rect{};
  if (page_) page_->GetPageSizeRect(&rect);
  return rect;
}

// Without a live window the stored client size is used, moved to the origin; with neither, the
// rectangle is empty.
RECT CMenuPlayer::ClientRectangle() const {
  RECT client{};
  if (platform::IsWindow(Handle())) {
    platform::GetClientRect(Handle(), &client);
  } else if (window_) {
    const RECT& stored = window_->GetClientRectangle();
    client = RECT{0, 0, stored.Width(), stored.Height()};
  }
  return client;
}

void CMenuPlayer::SyncBufferSize() {
  if (page_) {
    const RECT& rect = page_->GetPageRect();
    const SIZE size = LxGetBitmapSize(pageBuffer_.GetHandle());
    // Both bitmaps are replaced together, since Redraw copies between them at equal coordinates.
    // New ones hold no page yet, so the whole page is marked dirty below.
    if (pageBuffer_.IsNull() || size.cx != rect.Width() || size.cy != rect.Height()) {
      pageBuffer_.Attach(LxCreateDib24(nullptr, rect.Width(), rect.Height()));
      scratchBuffer_.Attach(LxCreateDib24(nullptr, rect.Width(), rect.Height()));
    }
  }
  SetDirtyMode(PlayerDirtyPage);
}

void CMenuPlayer::ResizeBuffers() {
  const RECT client = ClientRectangle();
  const SIZE size = LxGetBitmapSize(backBuffer_.GetHandle());
  if (backBuffer_.IsNull() || size.cx != client.Width() || size.cy != client.Height()) {
    backBuffer_.Attach(LxCreateDib24(nullptr, client.Width(), client.Height()));
    windowBackground_.Attach(LxCreateDib24(nullptr, client.Width(), client.Height()));
  }
  // The part of the client area the page covers. A page placed at 100 to 500 in a client of 0 to
  // 600 gives 100 to 500; one placed at -50 to 750 gives 0 to 600, and origin_ tells which page
  // pixels show there.
  destination_ = client;
  if (window_ && !window_->IsSizedToPage() && page_) {
    const CPrtPageSize* pageSize = page_->GetPageSize();
    const RECT placed = pageSize ? pageSize->PlaceInWindow(client) : PageSizeRect();
    destination_ = Intersected(placed, client);
    // Replaces an inverted intersection by zeros, so that its edges do not enter the offset
    // arithmetic elsewhere.
    if (destination_.IsEmpty()) destination_ = RECT{};
  }
  if (window_ && !windowBackground_.IsNull()) {
    // Cleared first, so that pixels PaintBackground leaves alone have a defined value.
    LxClearBits(windowBackground_.GetHandle());
    window_->PaintBackground(windowBackground_.GetHandle());
  }
  SetDirtyMode(PlayerDirtyPage);
  // Comes last, because drawing reads the destination and the background set above.
  Redraw();
}

// Needs a page; Redraw checks for one before calling. Old pixels are wiped so that the page is not
// blended over its previous picture.
void CMenuPlayer::PrepareBuffer(HBITMAP buffer, const RECT& area) {
  const bool whole = area == BoundsOf(buffer);
  if (whole) {
    LxClearBits(buffer);
  } else {
    const RECT inclusive = Inclusive(area);
    LxFillRect(buffer, &inclusive, 0);
  }
  if (!page_->NeedsBackdrop() || windowBackground_.IsNull()) return;
  // The window background under the page: page pixel (x, y) lies at client pixel
  // (x - origin.x + destination.left, y - origin.y + destination.top).
  const RECT under = Intersected(
      RECT{area.left - origin_.x + destination_.left, area.top - origin_.y + destination_.top,
           area.right - origin_.x + destination_.left, area.bottom - origin_.y + destination_.top},
      destination_);
  CopyBlock(buffer,
            POINT{under.left + origin_.x - destination_.left,
                  under.top + origin_.y - destination_.top},
            windowBackground_.GetHandle(), under);
}

void CMenuPlayer::DrawPageInto(HBITMAP buffer, const RECT& clip) {
  CMemDC dc(platform::CreateCompatibleDC(nullptr));
  dc.SelectBitmap(buffer);
  page_->DrawSheet(dc, buffer, clip.left, clip.top, clip.right, clip.bottom);
  // GDI lets a bitmap be selected into only one device context at a time, so it is released here
  // for later use.
  dc.RestoreBitmap();
}

void CMenuPlayer::Redraw() {
  const int mode = GetDirtyMode();
  if (mode == PlayerDirtyNone || !page_) return;
  RECT drawn{};
  if (!pageBuffer_.IsNull()) {
    // A one-time request, served before drawing so that the child windows are clipped for the new
    // picture.
    if (relayoutRequested_) {
      page_->ClipChildWindows();
      relayoutRequested_ = 0;
    }
    const RECT bounds = BoundsOf(pageBuffer_.GetHandle());
    if (mode == PlayerDirtyPage) {
      drawn = bounds;
      PrepareBuffer(pageBuffer_.GetHandle(), drawn);
      DrawPageInto(pageBuffer_.GetHandle(), drawn);
    } else {
      drawn = Intersected(GetDirtyRect(), bounds);
      // Drawn in the scratch buffer and copied back by the rectangle alone, so anything painted
      // beyond its edges does not reach the finished page.
      if (!drawn.IsEmpty() && !scratchBuffer_.IsNull()) {
        PrepareBuffer(scratchBuffer_.GetHandle(), drawn);
        DrawPageInto(scratchBuffer_.GetHandle(), drawn);
        CopyBlock(pageBuffer_.GetHandle(), POINT{drawn.left, drawn.top}, scratchBuffer_.GetHandle(), drawn);
      }
    }
    if (!backBuffer_.IsNull()) {
      // Compose the window background and the visible part of the page. A rectangle redraw at
      // scale 1 changes only the client pixels over the drawn rectangle.
      RECT area = BoundsOf(backBuffer_.GetHandle());
      // At other scales the whole back buffer is composed again.
      const bool partial = mode == PlayerDirtyRect && GetScaleX() == 1.0 && GetScaleY() == 1.0;
      if (partial) {
        RECT mapped = drawn;
        MapRect(&mapped);
        area = Intersected(mapped, area);
      }
      if (!area.IsEmpty()) {
        // The background goes first and the page over it, so the client area around the page shows
        // the background.
        CopyBlock(backBuffer_.GetHandle(), POINT{area.left, area.top}, windowBackground_.GetHandle(), area);
        const RECT visible = Intersected(area, destination_);
        // The reverse of the page-to-client shift: with destination.left 100 and origin.x 0,
        // client pixel 150 reads page pixel 50.
        CopyBlock(backBuffer_.GetHandle(), POINT{visible.left, visible.top}, pageBuffer_.GetHandle(),
                  RECT{visible.left - destination_.left + origin_.x,
                       visible.top - destination_.top + origin_.y,
                       visible.right - destination_.left + origin_.x,
                       visible.bottom - destination_.top + origin_.y});
      }
    }
  }
  // Cleared before the hosted windows are told, so a change marked from here on waits for the next
  // redraw instead of being lost.
  ClearDirtyState();
  if (mode == PlayerDirtyPage) {
    // No background erase is asked for: the back buffer covers the client area, and erasing first
    // would flicker.
    platform::InvalidateRect(Handle(), nullptr, platform::FALSE);
    page_->InvalidateHostedWindow(ClientRectangle());
  } else {
    RECT client = drawn;
    MapRect(&client);
    if (!client.IsEmpty()) platform::InvalidateRect(Handle(), &client, platform::FALSE);
    page_->InvalidateHostedWindow(client);
  }
}

// Copies without drawing anything, so WM_PAINT shows the state of the last Redraw.
void CMenuPlayer::PaintBackBuffer(HDC dc) {
  if (IsPaintingSuspended() || backBuffer_.IsNull() || !dc) return;
  const SIZE size = LxGetBitmapSize(backBuffer_.GetHandle());
  CMemDC source(platform::CreateCompatibleDC(dc));
  source.SelectBitmap(backBuffer_.GetHandle());
  platform::BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
  source.RestoreBitmap();
}

void CMenuPlayer::Update(bool whole) {
  // The mouse move sent by CheckMouseLeave can run object code that destroys this player. The weak
  // pointer tells so without touching a member, and the children are updated only if the player
  // still lives.
  const std::weak_ptr<const void> alive = CMenuPlayerBase::WatchLifetime();
  CheckMouseLeave();
  if (alive.expired()) return;
  CMenuPlayerBase::Update(whole);
  for (auto& [id, child] : children_) child->Update(whole);
}
