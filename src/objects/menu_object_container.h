#pragma once
// The base of groups and unions: a rectangular object that holds objects of its page (its
// object list), takes its rectangle from them, draws nothing of its own and passes drawing,
// regions, placement and its records on to them. Setting its rectangle moves and scales the
// children proportionally.
//
// Its records are the children's: asking it for a record of a type presents the children's
// records of that type merged into one (fields in which they differ hold the unset marker);
// giving it a record passes the record's set fields on to every child.
//
// Container record (numeric keys):
//   100  nested: the multi-storage record (its own record holds the rectangle record)

#include "objects/grouped_obj_rect.h"
#include "objects/menu_object_rect.h"

class CMenuObjectContainer : public CGroupedObjRect<CMenuObjectRect> {
public:
  CMenuObjectContainer();

  // --- Records --------------------------------------------------------------------------------
  // The own property list's record, else the live set's record of the type holding the
  // children's records of the type merged; null when no child has one.
  CPropertyBase* FindProperty(int typeId) override;
  // The live set's record takes the record's set fields; then every child takes, in place of
  // the record, a copy of its own record with the record's set fields, so that no unset marker
  // reaches a child.
  void ReplaceProperty(CPropertyBase& record) override;
  void MergeStates(CObjectStateList& list) override;
  // The own state's record, else the live set's record (added when missing) holding the
  // children's records of the type and state merged; null when no child has one, or for a
  // record that does not merge.
  CPropertyBase* GetStateProperty(int typeId, const GUID& stateId) override;
  // The own state's record takes the record; without one every child takes it (and a layout
  // record re-lays the container out).
  CPropertyBase* AssignStateProperty(CPropertyBase& record, const GUID& stateId,
                                     int flag) override;
  // Only the records of the own property list register variables.
  void CreateInnerVariables() override;
  void SetScale(double x, double y) override;
  int Serialize(int flags, unfs::Settings& record, int save) override;

  // --- Geometry -----------------------------------------------------------------------------
  // The rectangle united with every child's paint rectangle.
  void GetPaintRect(RECT* rect) override;
  // The union of the children's rectangles; empty without children.
  void GetRect(RECT* rect) override;
  // Every child remembers its place relative to the current rectangle, then the rectangle is
  // placed.
  void SetRect(int left, int top, int right, int bottom) override;
  void RecalcBounds() override {}
  // Every child takes its remembered place in the new rectangle (while dragging the new
  // rectangle is also the track rectangle).
  void PlaceRect(int left, int top, int right, int bottom) override;
  void StoreRelativePlacement(const RECT& reference) override;

  int IsContainer() const override { return 1; }
  int IsGroupLike() const override { return 1; }
  int HasAuthoredStates() const override;
  int HasLineEnds() const override;
  // Nothing when inactive; else the children from the last to the first, then the container
  // itself when any child was collected.
  int CollectObjectsAt(POINT* point, int argument, int mask, CMenuObjectList& list) override;

  // --- Drawing and regions ------------------------------------------------------------------
  // The children from the last to the first, so that the first ends on top.
  void Draw(HDC dc, HBITMAP target, const RECT* clip, int drawFlag) override;
  // The union of the children's regions; none when hidden or when no child gives one.
  OwnedRegion GetRegion() override;
  // Every child unites its region into the target, in index order. Answers the target's
  // complexity after the last child that added to it, NULLREGION when none did (no children,
  // or every one hidden).
  int CombineRegion(HRGN target) override;
  void RepaintControl() override;
  void SyncRectFromWindow() override;

protected:
  // Every rectangular child, in index order, as a snapshot.
  std::vector<CMenuObjectRect*> RectChildren();
};
