/*
 * Checks that shape objects survive saving, loading and cloning, and that their states hold the
 * expected records. The first test makes each kind through the factory, changes values away from
 * their defaults, and compares a loaded copy and a clone with the original, byte for byte and by
 * selected fields. The second compares the record types in the normal and pressed states with a
 * table. The objects stay outside any project, so the local unique_ptr owns them.
 */
#include "shape_fixture.h"

#include "model/prt_text.h"
#include "objects/cool_button_object.h"
#include "objects/curve_object.h"
#include "objects/ellipse_object.h"
#include "objects/hot_area_object.h"
#include "objects/image_object.h"
#include "objects/object_kind_registry.h"
#include "objects/polyline_object.h"
#include "objects/rect_object.h"

#include <algorithm>

using namespace shape_test;

namespace {

// The bytes are copied out because the record ends with this call. The last argument of Serialize
// picks the direction: 1 saves, 0 loads.
std::vector<std::uint8_t> Save(CMenuObject& object) {
  unfs::Settings record;
  EXPECT_EQ(object.Serialize(kSerializeAll, record, 1), 1);
  return {record.GetRecordData(), record.GetRecordData() + record.GetRecordSize()};
}

using ShapeRecordsTest = ShapeTest;

TEST_F(ShapeRecordsTest, EveryKindComesBackFromItsRecord) {
  for (int type : {ObjectTypePolyline, ObjectTypeRectangle, ObjectTypeEllipse, ObjectTypeHotArea,
                   ObjectTypeImage, ObjectTypeCoolButton, ObjectTypeCurve}) {
    SCOPED_TRACE(type);
    std::unique_ptr<CMenuObject> made = CreateMenuObject(type, RECT{10, 20, 30, 40});
    auto* object = dynamic_cast<CMenuObjectRect*>(made.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetTypeId(), type);
    object->GetHead().SetName(u"Shape");
    // InState answers null for a kind whose state has no shadow record, such as the hot area, and
    // the step is skipped.
    if (auto* over = InState<CPrtShadow>(*object, StateIdMouseOver, PropertyTypeShadow)) {
      over->SetState(PropertyStateSet);
      over->distance = 9;
    }
    if (auto* figure = dynamic_cast<CMenuObjectPolyline*>(object)) {
      EXPECT_EQ(figure->GetPoints(), (std::vector<CPointF>{{0, 0}, {1, 1}})); // the factory's
      // A third point tells a loaded figure from a fresh one, which has two. Both coordinates are
      // exact in binary, so they can be compared for equality later.
      figure->GetPoints().push_back({0.25, 0.75});
      figure->SetClosed(1);
    }
    if (auto* ellipse = dynamic_cast<CMenuObjectElipse*>(object)) {
      auto* form = InState<CPrtEllipseForm>(*ellipse, StateIdNormal, PropertyTypeEllipseForm);
      form->SetForm(EllipseFormChord);
      form->SetEndAngle(135);
    }
    if (auto* button = dynamic_cast<CMenuObjectCoolButton*>(object)) {
      InState<CPrtText>(*button, StateIdNormal, PropertyTypeText)->GetCaption().AssignText(u"OK");
    }
    const std::vector<std::uint8_t> bytes = Save(*object);

    // Made with an empty rectangle, so the {10, 20, 30, 40} expected below can only come from the
    // record.
    std::unique_ptr<CMenuObject> loaded = CreateMenuObject(type, RECT{});
    auto* copy = dynamic_cast<CMenuObjectRect*>(loaded.get());
    unfs::Settings record;
    record.LoadFromMemory(bytes.data(), bytes.size());
    ASSERT_EQ(copy->Serialize(kSerializeAll, record, 0), 1);
    // Saving the copy again also covers the fields that the checks below do not name.
    EXPECT_EQ(Save(*copy), bytes);
    EXPECT_EQ(copy->GetNormalPosition()->GetRect(), (RECT{10, 20, 30, 40}));
    EXPECT_EQ(copy->GetName(), u"Shape");
    if (auto* over = InState<CPrtShadow>(*copy, StateIdMouseOver, PropertyTypeShadow)) {
      EXPECT_EQ(over->distance, 9);
    }
    if (auto* figure = dynamic_cast<CMenuObjectPolyline*>(copy)) {
      EXPECT_EQ(figure->GetPoints(), (std::vector<CPointF>{{0, 0}, {1, 1}, {0.25, 0.75}}));
      EXPECT_EQ(figure->IsClosed(), 1);
    }
    if (auto* ellipse = dynamic_cast<CMenuObjectElipse*>(copy)) {
      auto* form = InState<CPrtEllipseForm>(*ellipse, StateIdNormal, PropertyTypeEllipseForm);
      EXPECT_EQ(form->GetForm(), EllipseFormChord);
      EXPECT_EQ(form->GetEndAngle(), 135);
    }
    if (auto* button = dynamic_cast<CMenuObjectCoolButton*>(copy)) {
      EXPECT_EQ(InState<CPrtText>(*button, StateIdNormal, PropertyTypeText)
                    ->GetCaption()
                    .GetStoredText(),
                u"OK");
    }
    // A clone is the same object under the same id.
    std::unique_ptr<CMenuObject> clone = object->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetTypeId(), type);
    EXPECT_EQ(Save(*clone), bytes);
  }
}

TEST_F(ShapeRecordsTest, StateRecordsOfEachKind) {
  struct Case {
    int type;
    std::vector<int> records; // of the normal state, besides the position
  };
  // The numbers are record type ids. Their order is free, since both sides are sorted before they
  // are compared, but an id listed twice would fail.
  const Case cases[] = {
      {ObjectTypeRectangle, {13, 3, 4, 2, 6, 27}},
      {ObjectTypeHotArea, {}},
      {ObjectTypeImage, {4, 6, 27, 16}},
      {ObjectTypeEllipse, {17, 3, 4, 2, 6, 27}},
      {ObjectTypePolyline, {3, 4, 2, 6, 27}},
      {ObjectTypeCurve, {3, 4, 2, 6, 27}},
      {ObjectTypeCoolButton, {5, 29, 2, 7, 3, 4, 6, 14, 27, 13, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<CMenuObject> made = CreateMenuObject(c.type, RECT{});
    auto* object = dynamic_cast<CMenuObjectRect*>(made.get());
    ASSERT_EQ(object->GetStateCount(), 3);
    std::vector<int> normal, pressed;
    for (const auto& [id, record] : object->FindState(StateIdNormal)->GetProperties()) {
      if (id != PropertyTypePosition) normal.push_back(id);
    }
    for (const auto& [id, record] : object->FindState(StateIdPressed)->GetProperties()) {
      // Only the over sound is left out here, not the position, so a pressed state that held a
      // position record would fail the comparison.
      if (id != PropertyTypeOverSound) pressed.push_back(id);
    }
    // A copy, because the table is const and sorting works in place.
    std::vector<int> expected = c.records;
    std::sort(expected.begin(), expected.end());
    std::sort(normal.begin(), normal.end());
    std::sort(pressed.begin(), pressed.end());
    EXPECT_EQ(normal, expected);
    EXPECT_EQ(pressed, expected);
    // The mouse over state is checked only for these three records, so others in it go unnoticed.
    CObjectStateBase* over = object->FindState(StateIdMouseOver);
    for (int id : {PropertyTypeTooltip, PropertyTypeOverMouse, PropertyTypeOverSound}) {
      EXPECT_NE(over->GetProperty(id), nullptr) << id;
    }
    // The live set has one record more than the table row, which leaves out the position: 6 + 1 =
    // 7 for the rectangle, 0 + 1 = 1 for the hot area, 11 + 1 = 12 for the cool button.
    EXPECT_EQ(object->GetLiveSet().GetProperties().GetCount(),
              static_cast<int>(expected.size()) + 1);
  }
}

} // namespace
