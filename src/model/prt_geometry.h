#pragma once
// The geometry records: where an object is (CPrtPosition), how outline text is scaled and
// slanted (CPrtTransform), the padding of a caption (CPrtMargins), rounded corners
// (CPrtRoundness), the cut of an ellipse (CPrtEllipseForm), and the carrier of the mouse inner
// variables of rectangular objects (CPrtViewIV).
//
// Each drawing record is made for an owner object type and the kind of the state that holds it:
// a state kind other than 0 (live) and 1 (normal) starts the record in state 2 (inherit).

#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/base/types.h"

#include <cstddef>
#include <memory>

// The record without fields of its own that every rectangular object holds outside its states;
// it registers inner variables 6 (MouseOver) and 7 (MouseLBtnDown).
class CPrtViewIV : public CPropertyBase {
public:
  CPrtViewIV();

  // Variables 6 and 7 (value type 0, no mirrored field, access flags 5, initial value "0"), for
  // the object types that have them.
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;
  // A new default record; nothing is copied.
  [[nodiscard]] std::unique_ptr<CPropertyBase> Clone() const override;
  // The base copy.
  void AssignFrom(const CPropertyBase& other) override;

  static bool ShowsMouseVariables(int ownerType);
};

// The object's rectangle, four doubles that are carried along, and the position flags that the
// object layer sets (bits 1 and 2: the width and the height follow the content).
//
// Stored form: base keys, key 1 top, 2 bottom, 3 left, 4 right, keys 5 to 8 the doubles, then
// key 8 once more with the position flags (4 bytes). A reader finds only the last entry of a
// key, so reading key 8 as a double replaces the low four bytes of the fourth double with the
// flags; the flags themselves read back correctly. Files of the authoring tool carry this form.
class CPrtPosition : public CFieldRecord<CPrtPosition, kPlainRecordTraits>, public RECT {
public:
  CPrtPosition(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) {
    using R = CPrtPosition;
    v(1, &R::top, FieldInt{});
    v(2, &R::bottom, FieldInt{});
    v(3, &R::left, FieldInt{});
    v(4, &R::right, FieldInt{});
    for (std::size_t i = 0; i < 4; ++i) {
      v(5 + static_cast<int>(i), &R::doubles_, FieldDoubleAt<4>{i});
    }
    // The flags share key 8 with the fourth double, as the stored files have it.
    v(8, &R::positionFlags_, FieldInt{});
  }
  // Null: nothing. Sets the merged flag; the first record is copied whole, later ones widen the
  // rectangle to the union and mark a differing state.
  void MergeMixed(const CPropertyBase* other, int first) override;

  // Base copy, then the geometry unless both the mask flag and the merged flag are set.
  void CopyFrom(const CPrtPosition& other);

  void SetRect(int left, int top, int right, int bottom);
  void SetRect(const RECT& rect) { SetRect(rect.left, rect.top, rect.right, rect.bottom); }
  RECT GetRect() const { return RECT{left, top, right, bottom}; }

  double GetDouble(int index) const { return doubles_[index & 3]; }
  void SetDouble(int index, double value) { doubles_[index & 3] = value; }
  int GetPositionFlags() const { return positionFlags_; }
  void SetPositionFlags(int flags) { positionFlags_ = flags; }
  int GetMergedFlag() const { return merged_; }
  void SetMergedFlag(int flag) { merged_ = flag; }

private:
  double doubles_[4] = {0.0, 0.0, 1.0, 1.0};
  int merged_ = 0;
  int positionFlags_ = 0;
};

// Scales and slant of the glyph outlines of outline text; the identity is 1.0, 1.0, 0.
class CPrtTransform : public CFieldRecord<CPrtTransform, kDrawingRecordTraits> {
public:
  CPrtTransform(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) {
    using R = CPrtTransform;
    v(1, &R::scaleX_, FieldDouble{});
    v(2, &R::scaleY_, FieldDouble{});
    v(3, &R::slant_, FieldInt{PropertyUnsetMarker::kEffectAmount});
  }
  int AffectsLayout() const override { return 1; }

  bool IsIdentity() const { return scaleX_ == 1.0 && scaleY_ == 1.0 && slant_ == 0; }

  double GetScaleX() const { return scaleX_; }
  double GetScaleY() const { return scaleY_; }
  int GetSlant() const { return slant_; }
  void SetScaleX(double value) { scaleX_ = value; }
  void SetScaleY(double value) { scaleY_ = value; }
  void SetSlant(int value) { slant_ = value; }

private:
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  int slant_ = 0;
};

// The padding between a caption and its object's edges, in pixels.
class CPrtMargins : public CFieldRecord<CPrtMargins, kDrawingRecordTraits> {
public:
  CPrtMargins(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) {
    using R = CPrtMargins;
    v(1, &R::left, FieldInt{});
    v(2, &R::top, FieldInt{});
    v(3, &R::right, FieldInt{});
    v(4, &R::bottom, FieldInt{});
  }
  int AffectsLayout() const override { return 1; }

  int left = 5;
  int top = 5;
  int right = 5;
  int bottom = 5;
};

// The rounding of corners in percent.
class CPrtRoundness : public CFieldRecord<CPrtRoundness, kDrawingRecordTraits> {
public:
  // 25 % and state 1 for the shaped button (38); 50 % and state 0 for every other owner.
  CPrtRoundness(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) { v(1, &CPrtRoundness::roundness_, FieldInt{}); }

  int GetRoundness() const { return roundness_; }
  void SetRoundness(int value) { roundness_ = value; }

private:
  int roundness_ = 50;
};

// The cut of an ellipse: 0 whole, 1 chord, 2 pie, 3 open arc, between two angles in degrees.
class CPrtEllipseForm : public CFieldRecord<CPrtEllipseForm, kDrawingRecordTraits> {
public:
  CPrtEllipseForm(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) {
    using R = CPrtEllipseForm;
    v(1, &R::form_, FieldInt{});
    v(2, &R::startAngle_, FieldInt{});
    v(3, &R::endAngle_, FieldInt{});
  }

  int GetForm() const { return form_; }
  int GetStartAngle() const { return startAngle_; }
  int GetEndAngle() const { return endAngle_; }
  void SetForm(int value) { form_ = value; }
  void SetStartAngle(int value) { startAngle_ = value; }
  void SetEndAngle(int value) { endAngle_ = value; }

private:
  int form_ = 2;
  int startAngle_ = 215;
  int endAngle_ = 0;
};

// Registers position, transform, margins, roundness and ellipse form with the property factory.
void RegisterGeometryRecords();

// The union of two rectangles; an empty rectangle adds nothing, two empty ones give the empty
// rectangle.
RECT UnionRects(const RECT& a, const RECT& b);
