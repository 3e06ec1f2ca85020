#pragma once
// A page (type 14): what a menu window shows at one time. It is at once an object of the tree
// with one visual state (page size, fill, picture, colour effects, shape), a multi-storage whose
// sub-storages hold its drawn and hosted objects (100), variables (101), timers (109) and sounds
// (110), and a sheet that the player asks for its size and to draw itself.
//
// In the object list index 0 is the topmost object: it is drawn last and offered the mouse first,
// with one point handed from object to object, so that an object that keeps the mouse hides it
// from the objects below. The page keeps its background (fill, picture, effects, shape) composed
// in a cached bitmap of the page size that is built again only when the page size or one of the
// four records changes (page_drawing.cpp).
//
// Page record (numeric keys):
//   1, 2, 3, 4  int32 top, bottom, left, right of the page rectangle
//   100         nested: the storage record (the visual record under 100, sub-storages under 101)
//   101         nested: the sheet record (written empty, ignored when loading)
//   102         nested: the grid record (CGridSettings)

#include "graphics/lx_dib.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_shape.h"
#include "objects/grouped_obj_rect.h"
#include "objects/menu_object_sheet.h"
#include "objects/menu_object_visual.h"

#include <memory>

class CPrtPageSize;

// The design grid of a page, kept and stored only.
//
// Grid record (numeric keys): 1 flag, 2 horizontal step, 3 vertical step, 4 colour (4 bytes),
// 5 a value, 6 snap flag.
class CGridSettings {
public:
  int SerializeGrid(unfs::Settings& record, int save);

  int gridFlag = 0;
  int gridStepX = 10;
  int gridStepY = 10;
  COLORREF gridColor = 0xF4E8E8;
  int gridValue = 0;
  int gridSnap = 0;
};

class CMenuPage : public CMenuObjectSheet,
                  public CGroupedObjRect<CMenuObjectVisual>,
                  public CGridSettings {
public:
  CMenuPage();
  ~CMenuPage() override;

  // --- Sheet --------------------------------------------------------------------------------
  // Stores the factors; a change announces the new scale (update notification 12).
  void SetSheetScale(double x, double y) override;
  // The cached background within the clip rectangle, then every object from the last to the
  // first.
  void DrawSheet(HDC dc, HBITMAP target, int left, int top, int right, int bottom) override;
  void GetSizeRect(RECT* out) override { GetPageSizeRect(out); }
  void GetScaledRect(RECT* out) override;
  // 1 when a loaded shape cuts the page or its fill does not cover it wholly.
  int NeedsBackdrop() override;
  void ResetDrawState() override;
  void SetSheetHost(CMenuPlayerBase* host) override { SetHost(host); }
  CMenuPlayerBase* GetSheetHost() override { return GetHost(); }

  // --- The object interface -----------------------------------------------------------------
  // The scale goes back to 1 unless the mode is the design view 1; the page rectangle follows
  // the page size; then the storage part.
  void SetRunMode(int mode, int propagate) override;
  int ListEventTypes(CVectorEx<int>& out, int actionType) override;
  int ListActionTypes(CVectorEx<int>& out, int eventType) override;
  std::unique_ptr<CMenuObject> Clone() override;
  // Page shown (event 11, not in the design views), then every child of every sub-storage.
  void Activate() override;
  // The mouse leaves every object and the page is hidden (event 12; not in the design views),
  // then every child of every sub-storage.
  void Deactivate() override;
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void GetPaintRect(RECT* rect) override { *rect = pageRect_; }
  void GetRect(RECT* rect) override { *rect = pageRect_; }
  int IsPage() const override { return 1; }
  // Every child is asked, none skipped; the answers OR-ed, masked with 1.
  int HitTest(POINT* point, int argument) override;
  void DeclareStateProperties(CObjectStateBase& state) override;
  // The first non-zero kind of the children from index 0 (a page has none of its own).
  int GetCursorKind(POINT* point) override;
  // The children's tips, from the last to the first.
  void RegisterTooltip() override;
  CMenuPage* AsMenuPage() override { return this; }
  CMenuObjectSheet* AsMenuObjectSheet() override { return this; }

  // --- Own operations -----------------------------------------------------------------------
  // (0, 0, width, height) of the normal state's page-size record; empty without one.
  void GetPageSizeRect(RECT* out);
  // The page rectangle becomes the page size.
  void UpdatePageRect();
  // Every hosted window's region leaves out what is drawn above it (see Algorithms in the .cpp).
  void ClipChildWindows();
  // The objects whose hit bits meet the mask, the topmost last.
  int CollectObjectsAt(POINT* point, int argument, int mask, CMenuObjectList& list);
  // The alignment code of the normal state's page-size record; 0 without one.
  int GetAlignment();
  CPrtPageSize* GetPageSize();
  const RECT& GetPageRect() const { return pageRect_; }
  // How often the cached background was composed.
  int GetBackgroundBuilds() const { return backgroundBuilds_; }
  HBITMAP GetBackgroundCache() const { return cache_.GetHandle(); }

private:
  // Whether the cached background no longer fits the page size and the live records.
  bool BackgroundIsStale(CPrtFlooding* fill, CPrtBackground* picture, CPrtEffects* effects,
                         CPrtShape* shape) const;
  void BuildBackground(CPrtFlooding* fill, CPrtBackground* picture, CPrtEffects* effects,
                       CPrtShape* shape);
  template <class Record> Record* LiveRecord(int typeId) {
    return dynamic_cast<Record*>(GetLiveSet().GetProperty(typeId));
  }

  CPrtFlooding cachedFill_;
  CPrtBackground cachedPicture_;
  CPrtEffects cachedEffects_;
  CPrtShape cachedShape_;
  RECT cacheRect_{};
  CLxDib cache_;
  RECT pageRect_{};
  int backgroundBuilds_ = 0;
};
