/*
 * Keeps a window and the page it shows in step. A page change reaches FireEvent, which reports the
 * shown page's name and index into variables 302 and 301; a value written to either comes back
 * through ApplyInnerVariable, which asks the project's owner for the page. A busy flag on each
 * variable separates the two directions, so a report is not taken for a request. The page lookups
 * share one page list and answer -1, null or the null id when nothing fits. Event handlers may
 * destroy the window, so the methods that fire events watch its lifetime before touching members
 * again.
 */
#include "player/menu_window_base.h"

#include "model/property_type_id.h"
#include "model/prt_background.h"
#include "model/prt_flooding.h"
#include "model/prt_shape.h"
#include "model/prt_window.h"
#include "model/state_ids.h"
#include "model/inner_variable_id.h"
#include "objects/menu_ivariable.h"
#include "objects/menu_variable.h"
#include "objects/navigation_ids.h"
#include "objects/object_event_type.h"
#include "objects/sub_storages.h"
#include "objects/variable_base.h"
#include "player/menu_page.h"
#include "player/menu_player.h"
#include "player/page_requests.h"
#include "player/page_variable.h"
#include "player/shown_hidden_events.h"
#include "platform/ui/window.h"

#include <vector>

namespace {

constexpr int kKeyStorage = 100;

} // namespace

CMenuWindowBase::CMenuWindowBase() = default;

CMenuWindowBase::~CMenuWindowBase() {
  // The player is told while the pointer is still set; it is not owned here, so it is not deleted.
  if (player_) player_->ForgetWindowObject(this);
  player_ = nullptr;
}

CPrtWndMainStyle* CMenuWindowBase::GetMainStyle() {
  return LiveRecord<CPrtWndMainStyle>(PropertyTypeWndMainStyle);
}

CMenuPage* CMenuWindowBase::GetShownPage() {
  return player_ ? player_->GetCurrentPage() : nullptr;
}

// --- Geometry --------------------------------------------------------------------------------

void CMenuWindowBase::SetWindowRect(RECT* rect, int clientGiven) {
  if (!rect) return;
  const DWORD style = GetWindowStyle(platform::GWL_STYLE);
  const DWORD exStyle = GetWindowStyle(platform::GWL_EXSTYLE);
  // AdjustWindowRectEx grows the rectangle in place, so the client copy has to be taken before the
  // call and the outer one after it.
  if (clientGiven) {
    clientRect_ = *rect;
    platform::AdjustWindowRectEx(rect, style, platform::FALSE, exStyle);
    windowRect_ = *rect;
    return;
  }
  windowRect_ = *rect;
  RECT adjusted = *rect;
  platform::AdjustWindowRectEx(&adjusted, style, platform::FALSE, exStyle);
  // The frame is found by growing the outer rectangle as if it were a client one, then each edge
  // is mirrored inwards. With left 100 and a frame of 8, adjusted.left is 92 and 2 * 100 - 92
  // gives 108; a right edge of 500 grows to 508 and gives 492.
  rect->left = 2 * rect->left - adjusted.left;
  rect->top = 2 * rect->top - adjusted.top;
  rect->right = 2 * rect->right - adjusted.right;
  rect->bottom = 2 * rect->bottom - adjusted.bottom;
  clientRect_ = *rect;
}

void CMenuWindowBase::ApplyWindowSize() {
  RECT rect;
  GetRect(&rect);
  // The growth in place is lost with the local rectangle; the result stays in windowRect_ and
  // clientRect_.
  SetWindowRect(&rect, 1);
}

int CMenuWindowBase::AllowsBackgroundDrag() {
  CPrtWndMainStyle* style = GetMainStyle();
  return style && style->AllowsBackgroundDrag(GetShapeBitmap() != nullptr) ? 1 : 0;
}

HBITMAP CMenuWindowBase::GetShapeBitmap() {
  CPrtShape* shape = LiveRecord<CPrtShape>(PropertyTypeShape);
  return shape && shape->IsSet() ? shape->GetBitmap() : nullptr;
}

void CMenuWindowBase::PaintBackground(HBITMAP bitmap) {
  if (CPrtFlooding* fill = LiveRecord<CPrtFlooding>(PropertyTypeFlooding)) {
    fill->Paint(bitmap, nullptr);
  }
  // Painted second so that the picture lies over the fill. Either record may be absent, and its
  // step is then skipped.
  if (CPrtBackground* picture = LiveRecord<CPrtBackground>(PropertyTypeBackground)) {
    picture->Paint(bitmap, nullptr);
  }
}

// --- Activation and events -------------------------------------------------------------------

void CMenuWindowBase::Activate() {
  if (GetRunMode() != RunModeRunning) return;
  if (player_ && player_->GetCurrentPage()) {
    platform::ShowWindow(player_->GetHwnd(), IsHidden() ? platform::SW_HIDE : platform::SW_SHOW);
  }
  // Fired even without a player or a current page; only the ShowWindow call depends on those.
  FireEvent(ObjectEventWindowShown, nullptr);
}

void CMenuWindowBase::Deactivate() {
  if (GetRunMode() != RunModeRunning) return;
  // A handler of the hidden event may destroy this window, so the token is taken before firing and
  // no member is used once it has expired.
  const std::weak_ptr<const void> alive = WatchLifetime();
  FireEvent(ObjectEventWindowHidden, nullptr);
  if (alive.expired()) return;
  if (CMenuPage* page = GetShownPage()) page->Deactivate();
}

void CMenuWindowBase::FireEvent(int type, void* parameter) {
  if (GetRunMode() != RunModeRunning) return;
  const std::weak_ptr<const void> alive = WatchLifetime();
  if (type == ObjectEventWindowShown || type == ObjectEventWindowHidden) {
    // The timers and sounds are gathered before any of them is called, so a handler that adds or
    // removes objects cannot upset the loops over the lists.
    std::vector<CMenuObject*> listeners;
    for (int i = 0; i < GetCount(); ++i) {
      CMenuObject* sub = GetAt(i);
      if (!sub || (sub->GetTypeId() != SubStorageTimers && sub->GetTypeId() != SubStorageSounds)) {
        continue;
      }
      CObjectStorageBase* list = sub->GetStorage();
      for (int k = 0; list && k < list->GetCount(); ++k) {
        if (CMenuObject* child = list->GetAt(k)) listeners.push_back(child);
      }
    }
    // Raw pointers alone would not show that an earlier listener deleted a later one. Each gets
    // its own token and is skipped once that has expired, while the loss of the window itself ends
    // the whole loop.
    std::vector<std::weak_ptr<const void>> watched;
    for (CMenuObject* child : listeners) watched.push_back(child->WatchLifetime());
    CMenuObject* self = this;
    for (std::size_t i = 0; i < listeners.size(); ++i) {
      if (alive.expired()) return;
      if (!watched[i].expired()) listeners[i]->FireEvent(type, self);
    }
  } else if (type == ObjectEventPageChanged) {
    if (CMenuPage* page = GetShownPage()) ReportPage(page);
  }
  // Comes last, so that the window's own records for a page change already find 301 and 302
  // updated.
  if (!alive.expired()) CMenuObjectVisual::FireEvent(type, parameter);
}

int CMenuWindowBase::ListEventTypes(CVectorEx<int>& out, int actionType) {
  return ListShownHiddenEvents(*this, out, actionType, ObjectEventWindowShown, ObjectEventWindowHidden);
}

int CMenuWindowBase::ListActionTypes(CVectorEx<int>& out, int eventType) {
  return ListShownHiddenActions(out, eventType == ObjectEventWindowShown || eventType == ObjectEventWindowHidden, {1007, 1001},
                                {1000, 1007, 1010, 1001, 1012, 1015});
}

int CMenuWindowBase::IsObjectActiveInWindow(const GUID& id) {
  for (int i = 0; i < GetCount(); ++i) {
    CMenuObject* sub = GetAt(i);
    // The page list is passed over because an object on a page counts only through the page shown,
    // which is asked after the loop.
    if (!sub || sub->GetTypeId() == SubStoragePages) continue;
    CObjectStorageBase* list = sub->GetStorage();
    for (int k = 0; list && k < list->GetCount(); ++k) {
      CMenuObject* child = list->GetAt(k);
      if (child && child->IsObjectActive(id)) return 1;
    }
  }
  CMenuPage* page = GetShownPage();
  return page ? page->IsObjectActive(id) : 0;
}

int CMenuWindowBase::IsObjectActive(const GUID& id) {
  if (IsEqualGuid(id, GetGuid())) return 1;
  return IsObjectActiveInWindow(id);
}

// --- Built-in variables ----------------------------------------------------------------------

void CMenuWindowBase::CreateInnerVariables() {
  CMenuObjectVisual::CreateInnerVariables();
  SetInnerVariable(InnerVariableCurPageName,
                   std::make_unique<CPageVariable>(this, InnerVariableCurPageName,
                                                   VariableWideText));
  SetInnerVariable(InnerVariableCurPageNumber,
                   std::make_unique<CPageVariable>(this, InnerVariableCurPageNumber,
                                                   VariableInteger));
}

void CMenuWindowBase::WritePageVariable(int id, CConstValue value) {
  CMenuVariable* variable = GetInnerVariable(id);
  // A busy variable is already being set by a report further up the call chain, so a nested report
  // is dropped.
  if (!variable || IsVariableBusy(variable)) return;
  VariableBusyScope busy(variable);
  // A page variable can take the value even in the middle of a write of its own, which Report
  // handles; another kind of variable gets an ordinary write.
  if (auto* page = dynamic_cast<CPageVariable*>(variable)) {
    page->Report(value);
  } else {
    variable->SetValue(value);
  }
}

void CMenuWindowBase::DescribePage(CMenuPage* shown, std::u16string& name, int& index) {
  if (shown) {
    name = shown->GetName();
    index = GetPageIndex(shown);
    return;
  }
  CMenuPage* page = GetDefaultPage();
  name = page ? page->GetName() : std::u16string();
  CObjectStorageBase* pages = GetObjectList();
  // An unknown default id gives -1 and falls back to index 0, the same choice GetDefaultPage makes
  // for the name. Without pages the name is empty and the index stays -1.
  index = pages ? pages->FindIndexByGuid(GetDefaultPageId()) : -1;
  if (index < 0) index = FirstPageIndex();
}

void CMenuWindowBase::ReportPage(CMenuPage* shown) {
  std::u16string name;
  int index = -1;
  DescribePage(shown, name, index);
  WritePageVariable(InnerVariableCurPageName, CConstValue::ConstructFromText(name));
  WritePageVariable(InnerVariableCurPageNumber, CConstValue::ConstructFromInt(index));
}

void CMenuWindowBase::SyncInnerVariable(int id) {
  if (id != InnerVariableCurPageNumber && id != InnerVariableCurPageName) {
    CMenuObjectVisual::SyncInnerVariable(id);
    return;
  }
  // The page shown, so that a refresh (a language switch refreshes every variable) keeps
  // reporting it; before any page is shown, the default page.
  std::u16string name;
  int index = -1;
  DescribePage(GetShownPage(), name, index);
  WritePageVariable(id, id == InnerVariableCurPageNumber ? CConstValue::ConstructFromInt(index)
                                                         : CConstValue::ConstructFromText(name));
}

void CMenuWindowBase::ApplyInnerVariable(int id) {
  if (id != InnerVariableCurPageNumber && id != InnerVariableCurPageName) {
    CMenuObjectWnd::ApplyInnerVariable(id);
    return;
  }
  CMenuVariable* variable = GetInnerVariable(id);
  // Busy means that WritePageVariable is setting the value, so it describes a page and must not
  // start a request for one.
  if (!variable || IsVariableBusy(variable)) return;
  CConstValue value;
  variable->GetValue(value);
  if (id == InnerVariableCurPageName) {
    const std::u16string name = value.GetString();
    // The first match wins when names repeat. With pages A, B and C, writing C to 302 stops at i =
    // 2 and writes 2 to 301.
    for (int i = 0; i < GetPageCount(); ++i) {
      CMenuPage* page = GetPageAt(i);
      if (!page || page->GetName() != name) continue;
      // The index variable's own handler opens the page.
      if (CMenuVariable* number = GetInnerVariable(InnerVariableCurPageNumber)) {
        CConstValue index = CConstValue::ConstructFromInt(i);
        number->SetValue(index);
      }
      return;
    }
  } else {
    // Values of other kinds are not converted to an index. GetPageAt also answers null outside the
    // list, so 3 written with three pages falls through to the event below.
    const int kind = value.GetValueKind();
    CMenuPage* page =
        kind == ValueKindNumber || kind == ValueKindString ? GetPageAt(value.GetInt()) : nullptr;
    if (page) {
      RequestPageById(*this, page->GetGuid());
      return;
    }
  }
  // No page matched. While the window runs and shows a page, this event makes FireEvent report
  // that page again, which replaces the rejected value in both variables.
  FireEvent(ObjectEventPageChanged, nullptr);
}

// --- Pages -----------------------------------------------------------------------------------

GUID CMenuWindowBase::GetDefaultPageId() {
  // Read from the normal state's record, not from the live set that LiveRecord uses.
  auto* general = dynamic_cast<CPrtWndGeneral*>(
      GetStateProperty(PropertyTypeWndGeneral, StateIdNormal));
  return general ? general->defaultPageId : platform::GUID_NULL;
}

int CMenuWindowBase::GetPageCount() {
  CObjectStorageBase* pages = GetObjectList();
  return pages ? pages->GetCount() : 0;
}

CMenuPage* CMenuWindowBase::GetDefaultPage() {
  CObjectStorageBase* pages = GetObjectList();
  if (!pages || pages->IsEmpty()) return nullptr;
  const int index = pages->FindIndexByGuid(GetDefaultPageId());
  return GetPageAt(index >= 0 ? index : 0);
}

int CMenuWindowBase::GetPageIndex(CMenuObject* page) {
  CObjectStorageBase* pages = GetObjectList();
  if (!pages || !page) return -1;
  for (int i = 0; i < pages->GetCount(); ++i) {
    // Compares addresses, so a clone of a page is not found even if it carries the same id.
    if (pages->GetAt(i) == page) return i;
  }
  return -1;
}

CMenuPage* CMenuWindowBase::GetPageAt(int index) {
  CObjectStorageBase* pages = GetObjectList();
  if (!pages || index < 0 || index >= pages->GetCount()) return nullptr;
  CMenuObject* entry = pages->GetAt(index);
  return entry ? entry->AsMenuPage() : nullptr;
}

int CMenuWindowBase::FirstPageIndex() {
  return GetPageCount() > 0 ? 0 : -1;
}

GUID CMenuWindowBase::GetNavigationPageId(int kind) {
  const int count = GetPageCount();
  if (count == 0) return platform::GUID_NULL;
  auto idAt = [this](int index) {
    CMenuPage* page = GetPageAt(index);
    return page ? page->GetGuid() : platform::GUID_NULL;
  };
  // First and last need no page on show; next and previous are relative to one and give the null
  // id without it.
  if (kind == OpenPageFirst) return idAt(0);
  if (kind == OpenPageLast) return idAt(count - 1);
  if (kind != OpenPageNext && kind != OpenPagePrevious) return platform::GUID_NULL;
  CMenuPage* current = GetShownPage();
  if (!current) return platform::GUID_NULL;
  const int c = GetPageIndex(current);
  // With three pages and c = 2, next fails the test 2 < 2 and gives the null id. A shown page that
  // is not in the list has c = -1 and leads nowhere in either direction.
  if (kind == OpenPageNext) return c >= 0 && c < count - 1 ? idAt(c + 1) : platform::GUID_NULL;
  return c > 0 ? idAt(c - 1) : platform::GUID_NULL;
}

// --- Record ----------------------------------------------------------------------------------

int CMenuWindowBase::Serialize(int flags, unfs::Settings& record, int save) {
  unfs::Settings storage;
  if (save) {
    const int result = CMultiStorage<CMenuObjectWnd>::Serialize(flags, storage, 1);
    // The nested record is written only after the base has saved successfully; a result of 0 or
    // less leaves the key unwritten and goes back to the caller.
    if (result > 0) record.SelectKey(kKeyStorage).WriteNested(storage);
    return result;
  }
  record.SelectKey(kKeyStorage).ReadNested(storage);
  return CMultiStorage<CMenuObjectWnd>::Serialize(flags, storage, 0);
}
