#pragma once
// What a menu window shares with the sub-window object: a window-hosted object whose children
// are typed sub-storages, its pages first (105), then its variables (101), timers (109) and
// sounds (110); the binding to the player that shows it; the window and client rectangles; the
// built-in variables 301 (index of the current page) and 302 (its name), which follow page
// changes and switch the page when they are written; the window's events; the default page and
// the page navigation; and whether an object inside it may fire events.
//
// Window-base record (numeric keys):
//   100  nested: the multi-storage record (the rect record under 100, sub-storages under 101)

#include "objects/multi_storage.h"
#include "player/menu_object_wnd.h"

#include <string>

class CMenuPage;
class CMenuPlayer;
class CPrtWndMainStyle;

class CMenuWindowBase : public CMultiStorage<CMenuObjectWnd> {
public:
  CMenuWindowBase();
  ~CMenuWindowBase() override;

  // --- Window-host operations -------------------------------------------------------------
  virtual CMenuPlayer* GetPlayer() { return player_; }
  virtual void SetPlayer(CMenuPlayer* player) { player_ = player; }
  // clientGiven: rect is the client rectangle, and becomes the outer one in place; else rect
  // is the outer rectangle, and becomes the client one in place. Both are kept.
  virtual void SetWindowRect(RECT* rect, int clientGiven);
  // Whether the window takes its client size from the page; 0 here.
  virtual int IsSizedToPage() { return 0; }
  // The object's rectangle as the client rectangle.
  virtual void ApplyWindowSize();
  virtual void SizeToPage(CMenuPage* page) {}
  // The window the player's window is a child of; null for a top-level window.
  virtual HWND GetParentHwnd() { return nullptr; }
  // In percent.
  virtual int GetOpacity() { return 100; }
  // Whether the player sets the window's text and icon.
  virtual int HasTitle() { return 0; }
  virtual std::u16string GetCaption() { return std::u16string(); }
  // The main-style record lets the window be dragged by its background, and the window has no
  // caption bar or has a shape picture.
  virtual int AllowsBackgroundDrag();

  // --- The object interface -----------------------------------------------------------------
  // While running: the player's window is shown (hidden for a hidden window) when it shows a
  // page; then window shown (event 15).
  void Activate() override;
  // While running: window hidden (event 16), then the current page is left.
  void Deactivate() override;
  int ListEventTypes(CVectorEx<int>& out, int actionType) override;
  int ListActionTypes(CVectorEx<int>& out, int eventType) override;
  // The inherited inner variables, then 302 and 301.
  void CreateInnerVariables() override;
  // 301 and 302 report the page shown (the default page while none is shown).
  void SyncInnerVariable(int id) override;
  // A page name written to 302 or a page index written to 301 opens that page; anything that
  // names no page restores both variables.
  void ApplyInnerVariable(int id) override;
  // The window's own id; the objects of every sub-storage but the pages; then the current
  // page's answer.
  int IsObjectActive(const GUID& id) override;
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void GetPaintRect(RECT* rect) override { GetRect(rect); }
  int IsWindow() const override { return 1; }
  int IsContainer() const override { return 0; }
  CMenuObject* FindOwnerOf(const GUID& id) override { return HasGuid(id) ? this : nullptr; }
  // Nothing unless running; window shown and hidden start and stop the window's timers and
  // sounds; page changed updates 301 and 302; then the window's own event records.
  void FireEvent(int type, void* parameter) override;
  CMenuWindowBase* AsMenuWindowBase() override { return this; }

  // --- Pages --------------------------------------------------------------------------------
  // The default page id of the normal state's general record; null without one.
  GUID GetDefaultPageId();
  // The page with the default page id, else the first page; null without pages.
  CMenuPage* GetDefaultPage();
  // The index of the object in the page list; -1 when absent.
  int GetPageIndex(CMenuObject* page);
  // The page at the index; null outside the list or for an entry that is no page.
  CMenuPage* GetPageAt(int index);
  // 0, or -1 without pages.
  int FirstPageIndex();
  int GetPageCount();
  // The page a navigation kind leads to from the current page (1 next, 2 previous, 3 first,
  // 4 last; no wrapping); the null id for none.
  GUID GetNavigationPageId(int kind);
  // The picture of the live shape record when it is set; null otherwise.
  HBITMAP GetShapeBitmap();
  // The live fill, then the live picture, over the whole bitmap.
  void PaintBackground(HBITMAP bitmap);

  const RECT& GetWindowRectangle() const { return windowRect_; }
  const RECT& GetClientRectangle() const { return clientRect_; }

protected:
  template <class Record> Record* LiveRecord(int typeId) {
    return dynamic_cast<Record*>(GetLiveSet().GetProperty(typeId));
  }
  CPrtWndMainStyle* GetMainStyle();
  // The page the bound player shows, or null.
  CMenuPage* GetShownPage();
  // The base rule of IsObjectActive.
  int IsObjectActiveInWindow(const GUID& id);

  RECT windowRect_{};
  RECT clientRect_{};

private:
  // 301 or 302 set by the window itself, its busy flag held around the write.
  void WritePageVariable(int id, CConstValue value);
  // The name and index that 302 and 301 report for the page shown (for the default page while
  // none is).
  void DescribePage(CMenuPage* shown, std::u16string& name, int& index);
  void ReportPage(CMenuPage* shown);

  CMenuPlayer* player_ = nullptr;
};
