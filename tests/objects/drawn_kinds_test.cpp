/*
 * Checks that the object factory gives each listed menu object kind the right property records in
 * its live set and its three stored states. A table of expected type sets is built from shared
 * base sets, then each row is created by type number, compared set by set and cloned. Records are
 * compared by type alone, so their values play no part.
 */
#include "visual_fixture.h"

#include "objects/object_kind_registry.h"

#include <gtest/gtest.h>

#include <set>

using namespace visual_test;

namespace {

// A null state yields an empty set. As each expected set has entries, a state that FindState
// cannot supply shows up as a mismatch instead of a crash.
std::set<int> TypesOf(const CObjectStateBase* state) {
  std::set<int> types;
  if (!state) return types;
  for (const auto& [type, record] : state->GetProperties()) types.insert(type);
  return types;
}

using DrawnKindsTest = VisualTest;

TEST_F(DrawnKindsTest, TheFactoryMakesTheTextAndControlKindsWithTheirRecords) {
  struct Case {
    int type;
    std::set<int> normal, over, pressed;
  };
  const std::set<int> caption = {PropertyTypeText, PropertyTypeFont, PropertyTypeTextShadow};
  // Takes the base by value, so extending caption or button leaves the original fit for the next
  // row.
  const auto with = [](std::set<int> base, std::initializer_list<int> more) {
    base.insert(more);
    return base;
  };
  const std::set<int> button = with(caption, {PropertyTypeMargins});
  const std::set<int> outline = {PropertyTypeText,     PropertyTypeFont,       PropertyTypeOutLine,
                                 PropertyTypeFlooding, PropertyTypeBackground, PropertyTypeShadow,
                                 PropertyTypeTransform};
  const std::set<int> rich = {PropertyTypeTextRTF, PropertyTypeTextShadow};
  // The kind's own records in every state, with the position (and the mark record) in the live
  // and normal states, the tooltip, cursor and sound in the mouse-over state and the sound in
  // the pressed state.
  const auto states = [&](const std::set<int>& own, std::initializer_list<int> normalOnly) {
    // The 0 is overwritten by add. For the check control, normal becomes caption plus position and
    // check record, five types in all.
    return Case{0, with(with(own, {PropertyTypePosition}), normalOnly),
                with(own, {PropertyTypeTooltip, PropertyTypeOverMouse, PropertyTypeOverSound}),
                with(own, {PropertyTypeOverSound})};
  };
  std::vector<Case> cases;
  const auto add = [&](int type, Case c) {
    c.type = type;
    cases.push_back(c);
  };
  add(ObjectTypeButtonCtrl, states(button, {}));
  add(ObjectTypeCheckCtrl, states(caption, {PropertyTypeCheckCtrl}));
  add(ObjectTypeRadioCtrl, states(caption, {PropertyTypeRadioCtrl}));
  add(ObjectTypeCoolText, states(outline, {}));
  add(ObjectTypeSimpleText, states(button, {}));
  add(ObjectTypeText, states(rich, {}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(IsMenuObjectKindRegistered(c.type));
    const auto made = CreateMenuObject(c.type, RECT{0, 0, 50, 20});
    // ASSERT ends the whole loop here, since the lines below dereference the pointer.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeId(), c.type);
    auto* visual = dynamic_cast<CMenuObjectVisual*>(made.get());
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(TypesOf(&visual->GetLiveSet()), c.normal);
    EXPECT_EQ(TypesOf(visual->FindState(StateIdNormal)), c.normal);
    EXPECT_EQ(TypesOf(visual->FindState(StateIdMouseOver)), c.over);
    EXPECT_EQ(TypesOf(visual->FindState(StateIdPressed)), c.pressed);
    const auto copy = made->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeId(), c.type);
  }
}

} // namespace
