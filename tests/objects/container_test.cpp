/*
 * Checks how group and union containers derive their geometry, regions and merged records from
 * their children, and how edits and mouse events travel back down to them. The fixture builds a
 * small tree under the page, attaches labelled watchers that write to a shared log, and starts the
 * page. Event tests then offer mouse messages to a front-to-back list of objects, or fire an event
 * directly, and compare the log as an exact sequence, so order matters as much as content. Groups
 * let the member under the point react, while unions forward mouse events to their members
 * together.
 */
#include "visual_fixture.h"

#include "model/prt_interaction.h"
#include "model/inner_variable_id.h"
#include "objects/object_kind_registry.h"
#include "platform/gdi/region.h"

#include <gtest/gtest.h>

using namespace visual_test;

namespace {

RECT RectOf(CMenuObject& object) {
  RECT rect;
  object.GetRect(&rect);
  return rect;
}

// A shape that keeps a line record in its property list as well (as kinds keep their general
// records), so that containers merge it through FindProperty.
class ListedLineShape : public TestShape {
public:
  // The list is given the address of a member of this object, so the record lives exactly as long
  // as the shape.
  ListedLineShape() {
    AddPropertyToList(&listed);
    listed.SetParent(this);
  }
  // Public so that a test can set and read a child's own record without going through the
  // container's merged one.
  CPrtLine listed;
};

class ContainerTest : public VisualTest {
protected:
  // A container holding A (10, 10, 20, 20) and B (30, 10, 40, 20) over C (0, 0, 50, 50) that
  // is not in it, all of them (the container as name) logging their events; started.
  template <class Container> Container* MembersOverAnother(const std::string& name) {
    // The container is added before the outsider, and the tests offer them in that same order,
    // container first.
    auto* container = AddContainer<Container>();
    memberA = AddShape({10, 10, 20, 20}, container);
    memberB = AddShape({30, 10, 40, 20}, container);
    outsider = AddShape({0, 0, 50, 50});
    WatchEvents(*container, name);
    WatchEvents(*memberA, "A");
    WatchEvents(*memberB, "B");
    WatchEvents(*outsider, "C");
    // Starting comes last, when the tree and its watchers are complete.
    Start();
    return container;
  }
  // Plain pointers into the tree. They stay null in tests that build their own tree instead of
  // calling MembersOverAnother.
  TestShape* memberA = nullptr;
  TestShape* memberB = nullptr;
  TestShape* outsider = nullptr;
};

TEST_F(ContainerTest, GroupGeometryScalesItsChildren) {
  auto* group = AddContainer<CMenuObjectGroup>();
  EXPECT_EQ(RectOf(*group), RECT{});
  TestShape* first = AddShape({10, 10, 50, 50}, group);
  TestShape* second = AddShape({40, 20, 100, 60}, group);
  // The rectangle is the children's bounding box: left is min(10, 40), top min(10, 20), right
  // max(50, 100), bottom max(50, 60).
  EXPECT_EQ(RectOf(*group), (RECT{10, 10, 100, 60}));
  // The box goes from 90 x 50 to 180 x 100, a factor of 2 on both axes, measured from its top left
  // corner. The second child's left edge becomes 10 + (40 - 10) * 2 = 70 and its top 10 + (20 -
  // 10) * 2 = 30.
  group->SetRect(10, 10, 190, 110);
  EXPECT_EQ(RectOf(*first), (RECT{10, 10, 90, 90}));
  EXPECT_EQ(RectOf(*second), (RECT{70, 30, 190, 110}));
  EXPECT_EQ(RectOf(*group), (RECT{10, 10, 190, 110}));

  // A nested group scales with its parent as a whole.
  auto* outer = AddContainer<CMenuObjectGroup>();
  auto* inner = AddContainer<CMenuObjectGroup>(outer);
  TestShape* a = AddShape({0, 0, 10, 10}, inner);
  TestShape* b = AddShape({10, 10, 20, 20}, inner);
  TestShape* c = AddShape({20, 0, 40, 20}, outer);
  // The outer box is (0, 0, 40, 20), so the factor is again 2. It has to reach through the inner
  // group: b's left edge goes from 10 to 20 and its right edge from 20 to 40.
  outer->SetRect(0, 0, 80, 40);
  EXPECT_EQ(RectOf(*a), (RECT{0, 0, 20, 20}));
  EXPECT_EQ(RectOf(*b), (RECT{20, 20, 40, 40}));
  EXPECT_EQ(RectOf(*c), (RECT{40, 0, 80, 40}));

  RECT paint;
  group->GetPaintRect(&paint);
  RECT firstPaint, secondPaint;
  first->GetPaintRect(&firstPaint);
  second->GetPaintRect(&secondPaint);
  // Compared with the children's own answers rather than fixed numbers, because a paint rectangle
  // may differ from the object's rectangle.
  EXPECT_EQ(paint, UnionRects(firstPaint, secondPaint));
}

TEST_F(ContainerTest, EmptyContainerIsNeverHitAndHasNoRegion) {
  auto* group = AddContainer<CMenuObjectGroup>();
  Start();
  POINT point{0, 0};
  // The point is the corner of the empty group's zero rectangle, the likeliest place for a false
  // hit.
  EXPECT_EQ(group->HitTest(&point, 0), 0);
  EXPECT_EQ(group->GetRegion(), nullptr);
  OwnedRegion target(platform::CreateRectRgn(0, 0, 5, 5));
  // The answer describes what the children contributed, not what the target holds: it is
  // NULLREGION although the target keeps its 5 x 5 square.
  EXPECT_EQ(group->CombineRegion(target.get()), platform::NULLREGION);
  RECT box;
  EXPECT_EQ(platform::GetRgnBox(target.get(), &box), platform::SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 5, 5}));
}

TEST_F(ContainerTest, RegionsOfTheVisibleChildren) {
  auto* group = AddContainer<CMenuObjectGroup>();
  TestShape* visible = AddShape({10, 10, 20, 20}, group);
  TestShape* hidden = AddShape({30, 30, 40, 40}, group);
  Start();
  RECT box;
  // The hidden shape is deliberately the last child, so an answer taken from the last child alone
  // would be wrong.
  hidden->GetHead().SetFlags(StyleHidden);
  OwnedRegion region = group->GetRegion();
  ASSERT_EQ(platform::GetRgnBox(region.get(), &box), platform::SIMPLEREGION);
  EXPECT_EQ(box, (RECT{10, 10, 20, 20}));

  // The answer tells what the visible children made of the target, even when the last child is
  // hidden.
  OwnedRegion target(platform::CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(group->CombineRegion(target.get()), platform::SIMPLEREGION);
  EXPECT_EQ(platform::GetRgnBox(target.get(), &box), platform::SIMPLEREGION);
  EXPECT_EQ(box, (RECT{10, 10, 20, 20}));
  hidden->GetHead().SetFlags(0);
  // The target still holds the first square, and adding it again changes nothing. The second
  // square lies apart from it, so the union can no longer be one rectangle.
  EXPECT_EQ(group->CombineRegion(target.get()), platform::COMPLEXREGION);
  // A hidden group hides its children: nothing is added.
  group->GetHead().SetFlags(StyleHidden);
  EXPECT_EQ(group->GetRegion(), nullptr);
  OwnedRegion empty(platform::CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(group->CombineRegion(empty.get()), platform::NULLREGION);
  // The child's own hidden flag is clear, so its visibility must also take the parent into
  // account.
  EXPECT_EQ(visible->GetRegion(), nullptr);
}

TEST_F(ContainerTest, MergedRecordsOfTheChildren) {
  auto* group = AddContainer<CMenuObjectGroup>();
  TestShape* first = AddShape({0, 0, 10, 10}, group);
  TestShape* second = AddShape({10, 0, 20, 10}, group);
  first->GetLine()->SetColor(0x0000FF);
  second->GetLine()->SetColor(0x00FF00);
  EXPECT_EQ(group->FindProperty(PropertyTypeLine), nullptr); // no line record in the live set yet

  auto* merged =
      dynamic_cast<CPrtLine*>(group->GetStateProperty(PropertyTypeLine, StateIdLive));
  ASSERT_NE(merged, nullptr);
  // The result is the record kept in the group's live set, not a copy, so the caller must not
  // delete it.
  EXPECT_EQ(merged, group->GetLiveSet().GetProperty(PropertyTypeLine));
  EXPECT_EQ(merged->GetStoredWidth(), 1.0);
  // Fields on which the children agree keep their value, like the untouched width of 1.0. The
  // colours differ, so the merged colour becomes the unset marker.
  EXPECT_EQ(merged->GetColor(), PropertyUnsetMarker::kColor);
  // The children keep their lines in their states, not in their property lists.
  EXPECT_EQ(group->FindProperty(PropertyTypeLine), nullptr);
  // A record that never merges is not presented.
  EXPECT_EQ(group->GetStateProperty(PropertyTypeAdvancedSettings, StateIdLive), nullptr);
}

TEST_F(ContainerTest, RecordsPushedToChildrenCarryNoUnsetMarker) {
  auto* group = AddContainer<CMenuObjectGroup>();
  auto* first = tree_test::AddChild(*group, std::make_unique<ListedLineShape>());
  auto* second = tree_test::AddChild(*group, std::make_unique<ListedLineShape>());
  first->listed.SetColor(0x0000FF);
  second->listed.SetColor(0x00FF00);
  ASSERT_NE(group->GetStateProperty(PropertyTypeLine, StateIdLive), nullptr);
  // Non-null here because both children list a line record. In the test above, the same sequence
  // of calls still gave null.
  auto* merged = dynamic_cast<CPrtLine*>(group->FindProperty(PropertyTypeLine));
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(merged->GetColor(), PropertyUnsetMarker::kColor);

  merged->SetWidth(3.0); // an edit of the merged record
  // The merged record holds width 3.0 and the colour marker. The push writes the width to both
  // children and must skip the marker, or each child would lose its own colour.
  group->ReplaceProperty(*merged);
  EXPECT_EQ(first->listed.GetStoredWidth(), 3.0);
  EXPECT_EQ(second->listed.GetStoredWidth(), 3.0);
  EXPECT_EQ(first->listed.GetColor(), 0x0000FFu);
  EXPECT_EQ(second->listed.GetColor(), 0x00FF00u);
}

TEST_F(ContainerTest, StateRecordsGoToTheChildren) {
  auto* group = AddContainer<CMenuObjectGroup>();
  TestShape* first = AddShape({0, 0, 10, 10}, group);
  TestShape* second = AddShape({10, 0, 20, 10}, group);
  CPrtLine change;
  change.SetWidth(4.0);
  // Each field type has its own marker value, so colour and style are marked unset with different
  // constants.
  change.SetColor(PropertyUnsetMarker::kColor);
  change.SetStyle(PropertyUnsetMarker::kInt);
  group->AssignStateProperty(change, StateIdNormal, 0);
  for (TestShape* shape : {first, second}) {
    auto* line = shape->StateRecord<CPrtLine>(StateIdNormal, PropertyTypeLine);
    EXPECT_EQ(line->GetStoredWidth(), 4.0);
    // Colour and style were marked unset, so the children keep the values they were created with,
    // while the width arrives as 4.0.
    EXPECT_EQ(line->GetColor(), 0u);
    EXPECT_EQ(line->GetStyle(), 1);
  }
}

TEST_F(ContainerTest, ContainerRecordAndClone) {
  auto* group = AddContainer<CMenuObjectGroup>();
  unfs::Settings empty;
  ASSERT_EQ(group->Serialize(kSerializeAll, empty, 1), 1);
  empty.SetMode(0);
  unfs::Settings storage;
  // Key 100 appears at two levels: the outer one holds the container's record, and inside that
  // record key 100 is the rectangle and key 101 the children.
  empty.SelectKey(100).ReadNested(storage);
  EXPECT_TRUE(storage.SelectKey(100).HasKey());  // the rectangle record
  EXPECT_FALSE(storage.SelectKey(101).HasKey()); // no children

  TestShape* first = AddShape({0, 0, 10, 10}, group);
  AddShape({10, 0, 20, 10}, group);
  group->GetHead().SetName(u"Pair");
  std::unique_ptr<CMenuObject> copy = group->Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsGroup());
  EXPECT_EQ(copy->GetChildCount(), 2);
  EXPECT_EQ(Narrow(copy->GetName()), "Pair");
  // A clone keeps the GUIDs of the container and its children, so a GUID alone cannot tell copy
  // from original.
  EXPECT_TRUE(IsEqualGuid(copy->GetGuid(), group->GetGuid()));
  CMenuObject* copiedFirst = copy->GetObjectList()->GetAt(0);
  EXPECT_TRUE(IsEqualGuid(copiedFirst->GetGuid(), first->GetGuid()));
  // This test never calls Start and the copy is held by the unique_ptr, so its run mode is set
  // directly before its rectangle is read.
  copy->SetRunMode(RunModeRunning, 1);
  EXPECT_EQ(RectOf(*copy), (RECT{0, 0, 20, 10}));
}

TEST_F(ContainerTest, FactoryMakesGroupsAndUnions) {
  // The kinds have to be registered before the factory is asked to make them.
  RegisterBuiltMenuObjectKinds();
  const std::unique_ptr<CMenuObject> group = CreateMenuObject(ObjectTypeGroup, RECT{});
  const std::unique_ptr<CMenuObject> unite = CreateMenuObject(ObjectTypeUnion, RECT{});
  ASSERT_NE(group, nullptr);
  ASSERT_NE(unite, nullptr);
  EXPECT_TRUE(group->IsGroup() && group->IsGroupLike() && group->IsContainer());
  // A union answers false to IsGroup, so a branch on IsGroup leaves unions out.
  EXPECT_TRUE(unite->IsUnion() && !unite->IsGroup());
  EXPECT_EQ(group->IsAttached(), 1);
  EXPECT_NE(group->GetSubStorageList(SubStorageTimers), nullptr);
  EXPECT_NE(unite->GetVariableList(), nullptr);
  // This difference drives the event tests below: a group lets the point reach its members, a
  // union does not.
  EXPECT_EQ(group->PassesMouseThrough(), 1);
  EXPECT_EQ(unite->PassesMouseThrough(), 0);
}

TEST_F(ContainerTest, UnionPassesItsEventsToAllMembers) {
  auto* unite = MembersOverAnother<CMenuObjectUnion>("U");
  struct Step {
    Mouse message;
    POINT point;
    std::vector<std::string> events;
  };
  // The steps depend on each other: the release clicks because the step before pressed. The point
  // (25, 15) lies inside the union's bounding box but in the gap between A and B, and counts as
  // outside.
  const Step steps[] = {
      {Mouse::Move, {15, 15}, {"U:enter", "A:enter", "B:enter"}},
      {Mouse::Down, {15, 15}, {"U:press", "A:press", "B:press"}},
      {Mouse::Up, {15, 15}, {"U:release", "A:release", "B:release", "U:click", "A:click",
                             "B:click"}},
      {Mouse::Move, {25, 15}, {"U:leave", "A:leave", "B:leave", "C:enter"}},
  };
  for (const Step& step : steps) {
    Log().clear();
    Offer({unite, outsider}, step.message, step.point);
    EXPECT_EQ(Log(), step.events);
  }
  Log().clear();
  Offer({unite, outsider}, Mouse::Move, {35, 15});
  EXPECT_TRUE(IsEqualGuid(memberA->GetCurrentStateId(), StateIdMouseOver));
  EXPECT_TRUE(IsEqualGuid(memberB->GetCurrentStateId(), StateIdMouseOver));
  // Events follow the order of the offered list, not leave before enter: the union comes first, so
  // its members enter before C leaves.
  EXPECT_EQ(Log(), (std::vector<std::string>{"U:enter", "A:enter", "B:enter", "C:leave"}));

  Log().clear();
  unite->FireEvent(ObjectEventTimer, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"U:tick"})); // ticks stay with the union
}

TEST_F(ContainerTest, GroupReactsAndLetsItsMembersReact) {
  auto* group = MembersOverAnother<CMenuObjectGroup>("G");
  // Moving from A to B logs nothing for the group, which stays hit throughout. In the gap at (25,
  // 15) neither member is hit, so the group is left too.
  const std::pair<POINT, std::vector<std::string>> moves[] = {
      {{15, 15}, {"G:enter", "A:enter"}}, // the group passes the point on: A hides it from C
      {{35, 15}, {"A:leave", "B:enter"}},
      {{25, 15}, {"G:leave", "B:leave", "C:enter"}},
  };
  for (const auto& [point, events] : moves) {
    Log().clear();
    Offer({group, outsider}, Mouse::Move, point);
    EXPECT_EQ(Log(), events);
  }
}

TEST_F(ContainerTest, NestedGroupsAndUnions) {
  auto* outer = AddContainer<CMenuObjectGroup>();
  auto* inner = AddContainer<CMenuObjectUnion>(outer);
  TestShape* a = AddShape({10, 10, 20, 20}, inner);
  TestShape* b = AddShape({30, 10, 40, 20}, outer);
  WatchEvents(*outer, "G");
  WatchEvents(*inner, "U");
  WatchEvents(*a, "A");
  WatchEvents(*b, "B");
  Start();
  // No move came before, so the press itself brings the enter events. The group finishes its enter
  // and press before the union below it begins.
  Offer({outer}, Mouse::Down, {15, 15});
  EXPECT_EQ(Log(), (std::vector<std::string>{"G:enter", "G:press", "U:enter", "A:enter",
                                             "U:press", "A:press"}));
  Log().clear();
  // The release is over B but still inside the outer group, which therefore clicks. The union was
  // pressed but is no longer under the point, so it gets leave and release without a click.
  Offer({outer}, Mouse::Up, {35, 15});
  // B is hit by a release only: it fires nothing without a press of its own.
  EXPECT_EQ(Log(), (std::vector<std::string>{"G:release", "G:click", "U:leave", "A:leave",
                                             "U:release", "A:release"}));
}

TEST_F(ContainerTest, PaintingStaysSuspendedUntilTheOutermostForwardingEnds) {
  auto* outer = AddContainer<CMenuObjectUnion>();
  auto* inner = AddContainer<CMenuObjectUnion>(outer);
  TestShape* a = AddShape({10, 10, 20, 20}, inner);
  TestShape* b = AddShape({30, 10, 40, 20}, outer);
  std::vector<bool> suspended;
  LabelAction* enterA = WatchEvents(*a, "A", {4});
  LabelAction* enterB = WatchEvents(*b, "B", {4});
  // The hook's own resume must not end the suspension begun by the forwarding, so suspensions have
  // to nest.
  enterA->hook = [&] {
    // A page switch inside the forwarded event suspends and resumes painting itself.
    host.SuspendPainting();
    host.ResumePainting();
    suspended.push_back(host.IsPaintingSuspended());
  };
  // B is reached after the inner union has finished forwarding, so this shows whether the inner
  // end resumed painting too early.
  enterB->hook = [&] { suspended.push_back(host.IsPaintingSuspended()); };
  Start();
  // Reset after Start so that the final count covers this one event.
  host.resumed = 0;
  outer->FireEvent(ObjectEventMouseEnter, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"A:enter", "B:enter"}));
  EXPECT_EQ(suspended, (std::vector<bool>{true, true}));
  EXPECT_FALSE(host.IsPaintingSuspended());
  // The hook also called ResumePainting, yet the count is 1: just the resume that really ends the
  // suspension is counted.
  EXPECT_EQ(host.resumed, 1);
}

TEST_F(ContainerTest, EventFiredBackDuringForwardingIsNotForwardedAgain) {
  auto* unite = AddContainer<CMenuObjectUnion>();
  TestShape* a = AddShape({10, 10, 20, 20}, unite);
  WatchEvents(*unite, "U", {1});
  LabelAction* click = WatchEvents(*a, "A", {1});
  // Firing back at the union while it is still forwarding would recurse without end if the click
  // were forwarded again.
  click->hook = [&] { unite->FireEvent(ObjectEventClick, nullptr); };
  Start();
  unite->FireEvent(ObjectEventClick, nullptr);
  // The second U:click shows that the union still runs its own actions for the returned event; the
  // missing second A:click shows that forwarding was held back.
  EXPECT_EQ(Log(), (std::vector<std::string>{"U:click", "A:click", "U:click"}));
  EXPECT_EQ(unite->IsForwarding(), 0);
}

TEST_F(ContainerTest, UnionStatesAndMembersStates) {
  auto* unite = AddContainer<CMenuObjectUnion>();
  ASSERT_EQ(unite->GetStateCount(), 3);
  CObjectStateBase* over = unite->FindState(StateIdMouseOver);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->GetCondition(), nullptr);
  for (int type : {PropertyTypeOverMouse, PropertyTypeOverSound, PropertyTypeTooltip}) {
    EXPECT_NE(over->GetProperty(type), nullptr) << type;
  }
  EXPECT_NE(unite->FindState(StateIdPressed)->GetProperty(PropertyTypeOverSound), nullptr);
  EXPECT_EQ(unite->GetLiveSet().GetProperties().GetCount(), 0);
  // Its own states do not count, its members' do.
  EXPECT_EQ(unite->HasAuthoredStates(), 0);
  AddShape({0, 0, 5, 5}, unite);
  EXPECT_EQ(unite->HasAuthoredStates(), 1);
  // The union's tooltip and cursor come from its mouse-over state.
  auto* tooltip = dynamic_cast<CPrtTooltip*>(over->GetProperty(PropertyTypeTooltip));
  // The record is switched on and given text before the tooltip is registered.
  tooltip->SetState(PropertyStateSet);
  tooltip->GetText().SetText(u"Both");
  Start();
  unite->RegisterTooltip();
  ASSERT_EQ(host.tools.size(), 1u);
  EXPECT_EQ(host.tools[0].rect, (RECT{0, 0, 5, 5}));
  POINT point{2, 2};
  // The test leaves the cursor record as it was created, and the answer is -1 even though the
  // point is inside the member.
  EXPECT_EQ(unite->GetCursorKind(&point), -1);
  EXPECT_NE(unite->GetInnerVariable(InnerVariableMouseOver), nullptr);
}

TEST_F(ContainerTest, DrawingCollectingAndOfferedEvents) {
  auto* group = AddContainer<CMenuObjectGroup>();
  TestShape* first = AddShape({0, 0, 10, 10}, group);
  TestShape* second = AddShape({5, 5, 15, 15}, group);
  first->drawName = "first";
  second->drawName = "second";
  // Children are drawn from last to first, so the child at index 0 ends up on top.
  group->Draw(nullptr, nullptr, nullptr, 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"draw second", "draw first"})); // first on top

  Start();
  CMenuObjectList list;
  POINT point{7, 7};
  // The point (7, 7) lies in the overlap of both squares, 5 to 10 on each axis. The count of 3 is
  // both children plus the group, with the rearmost child first and the group last.
  EXPECT_EQ(group->CollectObjectsAt(&point, 0, 1, list), 3);
  EXPECT_EQ(list.GetAt(0), second);
  EXPECT_EQ(list.GetAt(2), group);
  POINT outside{50, 50};
  CMenuObjectList none;
  EXPECT_EQ(group->CollectObjectsAt(&outside, 0, 1, none), 0);

  CVectorEx<int> events;
  EXPECT_EQ(group->ListEventTypes(events, 0), 6);
  EXPECT_EQ(events.GetAt(5), ObjectEventTimer);
  // The same list is passed again and the answer is 1, not 7: it counts the types found by this
  // call, not a running total.
  EXPECT_EQ(group->ListEventTypes(events, 1002), 1); // the click only
}

} // namespace
