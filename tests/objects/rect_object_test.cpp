/*
 * Puts rectangle objects into a project and checks their geometry, mouse handling, cursor,
 * tooltip, regions, automatic size and stored record. Mouse tests attach labelled actions, start
 * the project, offer messages to the objects from the top one down and compare the labels
 * collected in the log. Other tests read what the host has recorded, such as registered tools and
 * dirty rectangles. Several tests edit the record of one state, and such a change may have to be
 * applied before the live object shows it.
 */
#include "visual_fixture.h"

#include "model/prt_interaction.h"
#include "model/prt_shadow.h"
#include "platform/gdi/region.h"

#include <gtest/gtest.h>

using namespace visual_test;

namespace {

class RectObjectTest : public VisualTest {
protected:
  // Returns the rectangle by value so that it can be compared within one expression.
  static RECT RectOf(CMenuObject& object) {
    RECT rect;
    object.GetRect(&rect);
    return rect;
  }
};

TEST_F(RectObjectTest, RectangleAndPaintRectangle) {
  TestShape* line = AddShape({0, 0, 5, 5});
  line->SetRect(10, 10, 10, 20);
  EXPECT_EQ(RectOf(*line), (RECT{10, 10, 11, 20})); // a zero width counts as 1
  EXPECT_EQ(line->GetNormalPosition()->GetRect(), (RECT{10, 10, 10, 20}));
  // GetRect answers a right edge of 11 while 10 is stored. If a relayout wrote the answer back,
  // the line would turn into a rectangle one pixel wide.
  line->Relayout(); // placing what GetRect answers keeps the stored rectangle
  EXPECT_EQ(line->GetNormalPosition()->GetRect(), (RECT{10, 10, 10, 20}));

  TestShape* shape = AddShape({0, 0, 5, 5});
  shape->SetRect(40, 30, 20, 10); // normalised
  EXPECT_EQ(RectOf(*shape), (RECT{20, 10, 40, 30}));

  RECT paint;
  shape->GetLine()->SetWidth(2.0);
  shape->GetPaintRect(&paint);
  // The margin on each side is 1 + 2 = 3: 20 - 3 = 17 and 40 + 3 = 43. With the line off only the
  // 1 remains, which gives 19 and 41.
  EXPECT_EQ(paint, (RECT{17, 7, 43, 33})); // 1 and the line width
  shape->GetLine()->SetState(PropertyStateOff);
  shape->GetPaintRect(&paint);
  EXPECT_EQ(paint, (RECT{19, 9, 41, 31}));
  CPrtShadow* shadow = shape->GetShadow();
  shadow->SetState(PropertyStateSet);
  shape->GetPaintRect(&paint);
  // Makes sure that the shadow reaches beyond the plain paint rectangle. Otherwise the union below
  // could match without the shadow being counted.
  EXPECT_NE(paint, (RECT{19, 9, 41, 31}));
  const RECT expected = UnionRects(RECT{19, 9, 41, 31}, shadow->GetShadowRect({19, 9, 41, 31}));
  EXPECT_EQ(paint, expected);
}

TEST_F(RectObjectTest, HitTestAndVisibility) {
  TestShape* shape = AddShape({10, 10, 20, 20});
  CPrtLine* line = shape->StateRecord<CPrtLine>(StateIdNormal, PropertyTypeLine);
  // With the line off, the hit area is the bare rectangle, so its exact edges can be tested.
  line->SetState(PropertyStateOff);
  struct Case {
    int flags;
    int runMode;
    POINT point;
    int hit;
  };
  const Case cases[] = {
      {0, RunModeRunning, {10, 10}, 1},
      {0, RunModeRunning, {19, 19}, 1},
      {0, RunModeRunning, {20, 15}, 0}, // right and bottom are outside
      {0, RunModeRunning, {9, 15}, 0},
      {StyleHidden, RunModeRunning, {15, 15}, 0},
      {StyleHidden, RunModeDesign, {15, 15}, 1}, // design views show hidden objects
      {StyleHidden, RunModeDesignAlternate, {15, 15}, 1},
      {StyleDisabled, RunModeRunning, {15, 15}, 0},
      {StyleDisabled, RunModeStopped, {15, 15}, 1}, // disabled objects are inactive only running
      {StyleMousePassesThrough, RunModeRunning, {15, 15}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.runMode << " " << c.point.x);
    shape->GetHead().SetFlags(c.flags);
    shape->SetRunMode(c.runMode, 1);
    // HitTest takes a pointer to a point that it may change, so it gets a copy and the table stays
    // constant.
    POINT point = c.point;
    EXPECT_EQ(shape->HitTest(&point, 0), c.hit);
  }
  // The line widens the hit area.
  shape->GetHead().SetFlags(0);
  line->SetState(PropertyStateSet);
  line->SetWidth(3.0);
  // The width was changed in the record of the normal state and reaches the live line only by
  // being applied again. The point at x = 22 lies past the last column, 19, so only the line can
  // make it a hit.
  shape->ReapplyAllProperties();
  POINT near{22, 15};
  EXPECT_EQ(shape->HitTest(&near, 0), 1);
}

TEST_F(RectObjectTest, GroupParentHidesAndDisablesItsMembers) {
  auto* group = AddContainer<CMenuObjectGroup>();
  TestShape* shape = AddShape({0, 0, 5, 5}, group);
  Start();
  group->GetHead().SetFlags(StyleHidden);
  EXPECT_TRUE(shape->IsHidden());
  // SetFlags replaces the whole flag word, so this also takes the hidden flag away again.
  group->GetHead().SetFlags(StyleDisabled);
  EXPECT_FALSE(shape->IsHidden());
  EXPECT_TRUE(shape->IsDisabled(0));
  EXPECT_TRUE(shape->IsInactive());
  // In design views a disabled group counts for nothing, a disabled member only when asked.
  group->SetRunMode(RunModeDesign, 1);
  // The argument asks for the member's own flag in design views. The group is still disabled here
  // but the member is not, so even 1 answers no.
  EXPECT_FALSE(shape->IsDisabled(1));
  shape->GetHead().SetFlags(StyleDisabled);
  EXPECT_FALSE(shape->IsDisabled(0));
  EXPECT_TRUE(shape->IsDisabled(1));
  group->GetHead().SetFlags(StyleDesignView);
  EXPECT_TRUE(shape->IsDesignFlagSet());
}

TEST_F(RectObjectTest, MouseSequencesOnOneRectangle) {
  struct Step {
    Mouse message;
    POINT point;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> events;
  };
  const POINT in{15, 15}, out{50, 50};
  // A click needs both press and release inside. A press without an earlier move still reports the
  // enter first. While the button is held, a move outside does not report the leave at once: it
  // follows the release. Without that move, the release itself finds the pointer outside, and the
  // leave comes before it.
  const Case cases[] = {
      {"press and release inside",
       {{Mouse::Down, in}, {Mouse::Up, in}},
       {"A:enter", "A:press", "A:release", "A:click"}},
      {"press inside, leave, release outside",
       {{Mouse::Down, in}, {Mouse::Move, out}, {Mouse::Up, out}},
       {"A:enter", "A:press", "A:release", "A:leave"}},
      {"moves", {{Mouse::Move, in}, {Mouse::Move, in}, {Mouse::Move, out}}, {"A:enter", "A:leave"}},
      {"press outside", {{Mouse::Down, out}, {Mouse::Up, out}}, {}},
      {"press inside, release outside",
       {{Mouse::Down, in}, {Mouse::Up, out}},
       {"A:enter", "A:press", "A:leave", "A:release"}},
      {"release inside without a press", {{Mouse::Move, in}, {Mouse::Up, in}}, {"A:enter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestShape* shape = AddShape({10, 10, 20, 20});
    WatchEvents(*shape, "A");
    Start();
    for (const Step& step : c.steps) Offer({shape}, step.message, step.point);
    EXPECT_EQ(Log(), c.events);
    // Removes the shape before the next case adds its own, so that two shapes never share the same
    // place.
    project.GetObjectList()->Clear(true);
  }
}

TEST_F(RectObjectTest, OverlappingObjectsAndThePassThroughStyle) {
  struct Step {
    Mouse message;
    POINT point;
    std::vector<std::string> events;
  };
  struct Case {
    int upperFlags;
    std::vector<Step> steps;
  };
  const POINT both{25, 25}, lowerOnly{35, 35}, none{90, 90};
  // An ordinary upper object keeps the point from the lower one, which therefore reports a leave
  // although the pointer is still over it. With the pass-through style both objects handle each
  // message, the upper one first. In the last step B stays under the pointer and so reports
  // nothing.
  const Case cases[] = {
      {0,
       {{Mouse::Move, lowerOnly, {"B:enter"}},
        {Mouse::Move, both, {"A:enter", "B:leave"}},
        {Mouse::Down, both, {"A:press"}},
        {Mouse::Up, both, {"A:release", "A:click"}},
        {Mouse::Move, none, {"A:leave"}}}},
      {StyleMousePassesThrough,
       {{Mouse::Move, both, {"A:enter", "B:enter"}},
        {Mouse::Down, both, {"A:press", "B:press"}},
        {Mouse::Up, both, {"A:release", "A:click", "B:release", "B:click"}},
        {Mouse::Move, lowerOnly, {"A:leave"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upperFlags);
    TestShape* upper = AddShape({10, 10, 30, 30});
    TestShape* lower = AddShape({20, 20, 40, 40});
    upper->GetHead().SetFlags(c.upperFlags);
    WatchEvents(*upper, "A");
    WatchEvents(*lower, "B");
    Start();
    for (const Step& step : c.steps) {
      // Cleared before each step, so the expected list holds only the events of that step.
      Log().clear();
      Offer({upper, lower}, step.message, step.point);
      EXPECT_EQ(Log(), step.events);
    }
    project.GetObjectList()->Clear(true);
  }
}

TEST_F(RectObjectTest, ObjectWithoutStateVariablesIgnoresTheMouse) {
  TestShape* shape = AddShape({10, 10, 20, 20});
  WatchEvents(*shape, "A");
  Start();
  // The variables are removed after the start, so the handlers meet an object that has been
  // started but has no state to work with. They must return without raising events or claiming the
  // point.
  shape->DeleteInnerVariables();
  POINT point{15, 15};
  shape->OnMouseMove(&point);
  shape->OnLButtonDown(&point);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(point.x, 15); // and the point is not hidden
}

TEST_F(RectObjectTest, AnActionThatDeletesTheObjectEndsItsMouseHandling) {
  TestShape* shape = AddShape({10, 10, 20, 20});
  LabelAction* enter = WatchEvents(*shape, "A", {4});
  WatchEvents(*shape, "A", {6});
  Start();
  // Empties the object list while the enter action is still running inside the button handler. The
  // shape pointer must not be used after that, so the checks read only the log and the point.
  enter->hook = [this] { project.GetObjectList()->Clear(true); };
  POINT point{15, 15};
  shape->OnLButtonDown(&point);
  EXPECT_EQ(Log(), (std::vector<std::string>{"A:enter"}));
  // The point is still hidden from the objects below, although the object that handled it is gone.
  EXPECT_EQ(point.x, kMouseHiddenPoint.x);
}

TEST_F(RectObjectTest, CursorKinds) {
  TestShape* shape = AddShape({10, 10, 20, 20});
  Start();
  auto* cursor = shape->StateRecord<CPrtOverMouse>(StateIdMouseOver, PropertyTypeOverMouse);
  POINT in{15, 15}, out{30, 30};
  // 0 means that the object does not claim the cursor, because the point is outside or passes
  // through. -1 means that it is hit but has no cursor of its own. A cursor that is set is
  // answered even with the pass-through style.
  EXPECT_EQ(shape->GetCursorKind(&out), 0);
  EXPECT_EQ(shape->GetCursorKind(&in), -1);
  shape->GetHead().SetFlags(StyleMousePassesThrough);
  EXPECT_EQ(shape->GetCursorKind(&in), 0);
  cursor->SetState(PropertyStateSet);
  cursor->cursorKind = CursorKindHelp;
  EXPECT_EQ(shape->GetCursorKind(&in), CursorKindHelp);
}

TEST_F(RectObjectTest, TooltipIsRegisteredWithTheHost) {
  TestShape* shape = AddShape({10, 10, 20, 30});
  auto* tooltip = shape->StateRecord<CPrtTooltip>(StateIdMouseOver, PropertyTypeTooltip);
  shape->RegisterTooltip();
  EXPECT_TRUE(host.tools.empty()); // not set
  // The conditions are met one at a time: a record that is set, then a text that is not empty.
  // Only when both hold does the host receive a tool.
  tooltip->SetState(PropertyStateSet);
  shape->RegisterTooltip();
  EXPECT_TRUE(host.tools.empty()); // empty text
  tooltip->GetText().SetText(u"Help");
  shape->RegisterTooltip();
  ASSERT_EQ(host.tools.size(), 1u);
  const ObjectToolInfo& tool = host.tools[0];
  EXPECT_EQ(tool.size, 48u);
  EXPECT_EQ(tool.flags, 0u);
  EXPECT_EQ(tool.window, host.window);
  EXPECT_EQ(tool.id, 0u);
  EXPECT_EQ(tool.rect, (RECT{10, 10, 20, 30}));
  EXPECT_EQ(Narrow(tool.text), "Help");
  shape->GetHead().SetFlags(StyleHidden);
  shape->RegisterTooltip();
  EXPECT_EQ(host.tools.size(), 1u);
  // The flags are reset so that the missing host is the only reason left for not registering. The
  // count of 1 then shows that the call does nothing without a host.
  shape->GetHead().SetFlags(0);
  shape->SetHost(nullptr);
  shape->RegisterTooltip();
  EXPECT_EQ(host.tools.size(), 1u);
}

TEST_F(RectObjectTest, RegionsInWindowPixels) {
  TestShape* shape = AddShape({10, 10, 20, 30});
  host.offset = POINT{100, 0};
  Start();
  OwnedRegion region = shape->GetRegion();
  RECT box;
  ASSERT_EQ(platform::GetRgnBox(region.get(), &box), platform::SIMPLEREGION);
  // The host's offset is added to the object's rectangle: 10 + 100 = 110 and 20 + 100 = 120. The
  // vertical values stay, as that offset is 0.
  EXPECT_EQ(box, (RECT{110, 10, 120, 30}));

  // Combining needs an existing region to write to, so an empty one is created first.
  OwnedRegion target(platform::CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(shape->CombineRegion(target.get()), platform::SIMPLEREGION);
  shape->GetHead().SetFlags(StyleHidden);
  EXPECT_EQ(shape->GetRegion(), nullptr);
  OwnedRegion untouched(platform::CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(shape->CombineRegion(untouched.get()), platform::RGN_ERROR);
  // A hidden object has no region to add. The call reports an error and leaves the target empty as
  // it was.
  EXPECT_EQ(platform::GetRgnBox(untouched.get(), &box), platform::NULLREGION);
  shape->SetRunMode(RunModeDesign, 1); // visible in design views
  EXPECT_NE(shape->GetRegion(), nullptr);
}

TEST_F(RectObjectTest, InvalidateAndRedrawGoThroughTheHost) {
  TestShape* shape = AddShape({10, 10, 20, 20});
  tree_test::RecordingListener listener;
  project.updates.Register(&listener);
  // Drops what adding the shape may have recorded, so that the count belongs to Redraw alone.
  host.dirty.clear();
  shape->Redraw();
  ASSERT_EQ(host.dirty.size(), 1u);
  EXPECT_EQ(host.dirty[0], (RECT{8, 8, 22, 22})); // the paint rectangle
  EXPECT_EQ(listener.Count(UpdateUIRedraw), 1);
  project.updates.Unregister(&listener);
}

TEST_F(RectObjectTest, AutoSizeFollowsTheCaptionAndItsAlignment) {
  TestShape* shape = AddShape({100, 10, 200, 40});
  CPrtText* text = shape->StateRecord<CPrtText>(StateIdNormal, PropertyTypeText);
  text->alignment = 7; // right middle
  text->GetCaption().AssignText(u"Hi");
  Start();
  shape->SetPositionFlags(1); // the width follows the caption
  const RECT shortCaption = RectOf(*shape);
  // The right alignment holds the right edge at 200, and the width changes by moving the left
  // edge. Top and bottom stay because only the width follows the caption.
  EXPECT_EQ(shortCaption.right, 200);
  EXPECT_LT(shortCaption.left, 200);
  EXPECT_GT(shortCaption.left, 100);
  EXPECT_EQ(shortCaption.top, 10);
  EXPECT_EQ(shortCaption.bottom, 40);

  text->GetCaption().AssignText(u"Hello, wide world");
  // The text was changed in the record of the normal state, so the new size appears only once the
  // property is applied.
  shape->ApplyProperty(PropertyTypeText);
  const RECT longCaption = RectOf(*shape);
  EXPECT_EQ(longCaption.right, 200);
  EXPECT_LT(longCaption.left, shortCaption.left);
  // Without the flag nothing follows the caption.
  shape->SetPositionFlags(0);
  shape->SetRect(100, 10, 200, 40);
  EXPECT_EQ(RectOf(*shape), (RECT{100, 10, 200, 40}));
}

TEST_F(RectObjectTest, RelativePlacement) {
  TestShape* shape = AddShape({20, 10, 30, 30});
  struct Case {
    RECT reference, next, expected;
  };
  // In the first row the edges lie at 0.2 and 0.3 of the width and 0.1 and 0.3 of the height: 200
  // * 0.2 = 40, 50 * 0.1 = 5. The second row must return exactly the same rectangle even though
  // its fractions are thirds. In the last row offset and width both count as 1 times the new width
  // of 10, so the shape runs from 10 to 20.
  const Case cases[] = {
      {{0, 0, 100, 100}, {0, 0, 200, 50}, {40, 5, 60, 15}},
      {{10, 10, 40, 30}, {10, 10, 40, 30}, {20, 10, 30, 30}},
      {{20, 0, 20, 100}, {0, 0, 10, 100}, {10, 10, 20, 30}}, // no width: fractions of 1
  };
  for (const Case& c : cases) {
    // The previous case has moved the shape, so it is put back before its fractions are stored.
    // Storing has to come before applying.
    shape->SetRect(20, 10, 30, 30);
    shape->StoreRelativePlacement(c.reference);
    shape->ApplyRelativePlacement(c.reference, c.next);
    EXPECT_EQ(RectOf(*shape), c.expected);
  }
}

TEST_F(RectObjectTest, OfferedEventsAndActions) {
  TestShape* shape = AddShape({0, 0, 1, 1});
  CVectorEx<int> list;
  struct Case {
    int eventType;
    int count;
    int first, last;
  };
  const Case actions[] = {{4, 3, 1007, 1012}, {7, 3, 1007, 1012}, {13, 11, 1000, 1017},
                          {1, 18, 1000, 1013}, {20, 18, 1000, 1013}};
  for (const Case& c : actions) {
    // The same list serves each call, so a call has to replace the earlier entries: the third row
    // expects 1000 in front where 1007 stood before.
    EXPECT_EQ(shape->ListActionTypes(list, c.eventType), c.count);
    EXPECT_EQ(list.GetAt(0), c.first);
    EXPECT_EQ(list.GetAt(c.count - 1), c.last);
  }
  EXPECT_EQ(shape->ListEventTypes(list, 0), 5);
  EXPECT_EQ(shape->ListEventTypes(list, 1007), 5);
  EXPECT_EQ(shape->ListEventTypes(list, 1002), 1); // the click only
  EXPECT_EQ(list.GetAt(0), 1);
}

TEST_F(RectObjectTest, RectangleRecordCarriesTheTypeId) {
  TestShape* shape = AddShape({1, 2, 3, 4});
  unfs::Settings record;
  shape->Serialize(kSerializeAll, record, 1);
  // Turns the record from writing to reading, which the key lookup and the load below rely on.
  record.SetMode(0);
  int type = 0;
  record.SelectKey(3).ReadInt32(type);
  EXPECT_EQ(type, ObjectTypeRectangle);
  // Built with a different type on purpose, so that the rectangle type found afterwards can only
  // come from the record.
  TestShape loaded(ObjectTypeEllipse);
  ASSERT_EQ(loaded.Serialize(kSerializeAll, record, 0), 1);
  EXPECT_EQ(loaded.GetTypeId(), ObjectTypeRectangle);
  // Loading fills the records. They are applied before the live rectangle is compared.
  loaded.ReapplyAllProperties();
  EXPECT_EQ(RectOf(loaded), (RECT{1, 2, 3, 4}));
}

} // namespace
