/*
 * Implements the window object that holds pages and works out its own style, size and position
 * from the records of its live state. SetRunMode leads to ApplyPlacement, which sizes the window
 * either from its default page or from the size record and then positions it. Size always comes
 * before position, because the position is computed from the size stored in windowRect_. The
 * player reads the styles, scroll flags and caption from here, and calls SizeToPage when it
 * switches pages. Where a record is absent, the getters fall back to fixed defaults.
 */
#include "player/menu_window.h"

#include "model/object_type_id.h"
#include "model/property_type_id.h"
#include "model/prt_flooding.h"
#include "model/prt_shape.h"
#include "model/prt_window.h"
#include "model/update_ui_events.h"
#include "model/inner_variable_id.h"
#include "objects/sub_storages.h"
#include "player/menu_page.h"
#include "player/menu_player.h"
#include "platform/ui/window.h"

namespace {

// Keys of the stored record. Changing them would make saved windows unreadable.
constexpr int kKeyBase = 100;
constexpr int kKeySheet = 101;

SIZE DesktopSize() {
  RECT desktop{};
  platform::GetWindowRect(platform::GetDesktopWindow(), &desktop);
  return SIZE{desktop.Width(), desktop.Height()};
}

} // namespace

CMenuWindow::CMenuWindow() {
  SetTypeId(ObjectTypeWindow);
  NewGuid();
  for (int code : {SubStoragePages, SubStorageVariables, SubStorageTimers, SubStorageSounds}) {
    AddSubStorage(CreateSubStorage(code));
  }
  BuildStates({StateKindNormal});
  Bind();
}

// The size, position, fill and shape records that the methods below look up are declared here.
// Without the size record GetSizeMode answers -1 and ApplyWindowSize does nothing.
void CMenuWindow::DeclareStateProperties(CObjectStateBase& state) {
  AddStateRecords(state, {PropertyTypeWndGeneral, PropertyTypeWndMainStyle, PropertyTypeWndSize,
                          PropertyTypeWndPosition, PropertyTypeFlooding, PropertyTypeBackground,
                          PropertyTypeShape});
  state.Attach(this);
}

std::unique_ptr<CMenuObject> CMenuWindow::Clone() {
  auto copy = std::make_unique<CMenuWindow>();
  copy->CopyFrom(*this);
  // Bound again after the copy, since the constructor's Bind saw only the freshly built contents.
  copy->Bind();
  return copy;
}

void CMenuWindow::SetRunMode(int mode, int propagate) {
  CMultiStorage<CMenuObjectWnd>::SetRunMode(mode, propagate);
  // Comes after the storage part, so that the placement is worked out with the new mode in force.
  ApplyPlacement();
}

void CMenuWindow::ApplyInnerVariable(int id) {
  CMenuWindowBase::ApplyInnerVariable(id);
  // The base handles the variable first, so the title is refreshed from the new state. Without a
  // player there is no title bar to update.
  if (id == InnerVariableWindowName && GetPlayer()) GetPlayer()->UpdateTitle();
}

void CMenuWindow::Redraw() {
  NotifyUpdateUI(UpdateUIRedraw, this, 0);
}

// The window itself counts as active as soon as its system window exists, even when hidden;
// objects inside it also need that window to be visible.
int CMenuWindow::IsObjectActive(const GUID& id) {
  CMenuPlayer* player = GetPlayer();
  if (!player || !platform::IsWindow(player->GetHwnd())) return 0;
  if (IsEqualGuid(id, GetGuid())) return 1;
  return platform::IsWindowVisible(player->GetHwnd()) ? IsObjectActiveInWindow(id) : 0;
}

int CMenuWindow::Serialize(int flags, unfs::Settings& record, int save) {
  unfs::Settings base;
  if (save) {
    const int result = CMenuWindowBase::Serialize(flags, base, 1);
    // A failed or empty save is passed on before anything is written to the record.
    if (result <= 0) return result;
    record.SelectKey(kKeyBase).WriteNested(base);
    unfs::Settings sheet;
    // The sheet record is written empty and is not read back when loading.
    record.SelectKey(kKeySheet).WriteNested(sheet);
    return 1;
  }
  record.SelectKey(kKeyBase).ReadNested(base);
  return CMenuWindowBase::Serialize(flags, base, 0);
}

int CMenuWindow::HasSiblingWindows() {
  CObjectStorageBase* siblings = GetParentStorage(0, 0);
  // The count includes this window, so one sibling makes it 2.
  return siblings && siblings->GetCount() > 1 ? 1 : 0;
}

// --- Styles ----------------------------------------------------------------------------------

DWORD CMenuWindow::GetWindowStyle(int which) {
  // No extended style is offered: every index other than GWL_STYLE answers 0.
  if (which != platform::GWL_STYLE) return 0;
  if (CPrtWndMainStyle* style = GetMainStyle()) return style->GetWindowStyle();
  return WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER;
}

int CMenuWindow::HasHorzScrollBar() {
  // A window that takes the size of its page has nothing to scroll, whatever its style record
  // says.
  if (IsSizedToPage()) return 0;
  CPrtWndMainStyle* style = GetMainStyle();
  return style ? style->horizontalScrollBar : 0;
}

int CMenuWindow::HasVertScrollBar() {
  if (IsSizedToPage()) return 0;
  CPrtWndMainStyle* style = GetMainStyle();
  return style ? style->verticalScrollBar : 0;
}

int CMenuWindow::GetOpacity() {
  CPrtWndMainStyle* style = GetMainStyle();
  return style ? style->GetOpacity() : 100;
}

std::u16string CMenuWindow::GetCaption() {
  CPrtWndMainStyle* style = GetMainStyle();
  return style ? style->GetTitle() : std::u16string();
}

int CMenuWindow::NeedsBackdrop() {
  CPrtShape* shape = LiveRecord<CPrtShape>(PropertyTypeShape);
  // All conditions must hold: a fill record, a shape that is set, and a bitmap actually present
  // for it.
  return LiveRecord<CPrtFlooding>(PropertyTypeFlooding) && shape && shape->IsSet() &&
                 shape->GetBitmap()
             ? 1
             : 0;
}

// --- Size and position -----------------------------------------------------------------------

int CMenuWindow::GetSizeMode() {
  CPrtWndSize* size = LiveRecord<CPrtWndSize>(PropertyTypeWndSize);
  return size ? size->sizeMode : -1;
}

int CMenuWindow::IsSizedToPage() {
  return GetSizeMode() == WindowSizeOfPage ? 1 : 0;
}

// The desktop size is placed at (0, 0) and not positioned further. A window sized to its page
// matches neither branch and keeps its rectangle.
void CMenuWindow::ApplyWindowSize() {
  CPrtWndSize* size = LiveRecord<CPrtWndSize>(PropertyTypeWndSize);
  if (!size) return;
  const SIZE desktop = DesktopSize();
  if (size->sizeMode == WindowSizeDesktop) {
    RECT rect{0, 0, desktop.cx, desktop.cy};
    SetWindowRect(&rect, 0);
  } else if (size->sizeMode == WindowSizeGiven) {
    // A saved desktop size of 0 does not scale (GetGivenSize).
    const SIZE given = size->GetGivenSize(desktop);
    RECT rect{0, 0, given.cx, given.cy};
    SetWindowRect(&rect, size->clientSize);
    ApplyWindowPosition();
  }
}

void CMenuWindow::SizeToPage(CMenuPage* page) {
  if (!page || !IsSizedToPage()) return;
  RECT rect;
  // The scaled rectangle is used, so the window follows the sheet's scale. The flag 1 is the one
  // that a given size takes from its clientSize field.
  page->GetScaledRect(&rect);
  SetWindowRect(&rect, 1);
  ApplyWindowPosition();
}

void CMenuWindow::ApplyWindowPosition() {
  if (GetSizeMode() == WindowSizeDesktop) return;
  RECT window = windowRect_;
  const POINT at =
      GetMenuWindowPosition(LiveRecord<CPrtWndPosition>(PropertyTypeWndPosition), DesktopSize(),
                            SIZE{window.Width(), window.Height()});
  // Only the origin moves. With a window of 400 by 300 and a position of (100, 50) the rectangle
  // becomes (100, 50, 500, 350).
  window = RECT{at.x, at.y, at.x + window.Width(), at.y + window.Height()};
  SetWindowRect(&window, 0);
}

void CMenuWindow::ApplyPlacement() {
  // Without a default page, a window sized to its page falls through to ApplyWindowSize, which
  // leaves it unchanged.
  CMenuPage* page = IsSizedToPage() ? GetDefaultPage() : nullptr;
  if (page) {
    SizeToPage(page);
  } else {
    ApplyWindowSize();
  }
}

int CMenuWindow::AddChild(std::unique_ptr<CMenuObject>& object, int index, unsigned mode) {
  const int added = AddObject(object, index, mode);
  // A negative index means that nothing was added. Only the unattached mode goes on to give the
  // new page its host and bring its rectangle in line with its page size.
  if (added < 0 || mode != AddObjectUnattached) return added;
  if (CMenuPage* page = GetPageAt(added)) {
    page->SetHost(GetHost());
    page->UpdatePageRect();
  }
  return added;
}
