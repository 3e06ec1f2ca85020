#pragma once
// Drawn objects for the tests of visual states, rectangles, drawing and containers: a running
// project, a rectangular kind with the usual three states and a rectangle outline, a host
// player that records what objects ask of it, and event records that write "name:event" into
// the test log when they run.

#include "test_tree.h"

#include "model/property_factory.h"
#include "model/property_type_id.h"
#include "model/prt_line.h"
#include "model/prt_text.h"
#include "model/state_ids.h"
#include "objects/menu_object_group.h"
#include "objects/menu_object_rect.h"
#include "objects/menu_object_union.h"
#include "objects/menu_player_base.h"
#include "objects/object_event_type.h"
#include "objects/object_factory.h"
#include "objects/object_state_list.h"
#include "objects/variable_base.h"
#include "platform/base/encoding.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace platform {
inline void PrintTo(const RECT& rect, std::ostream* out) {
  *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}
} // namespace platform

namespace visual_test {

using tree_test::Log;
using tree_test::Narrow;

inline std::string EventName(int type) {
  static const std::map<int, std::string> names = {
      {ObjectEventClick, "click"},      {ObjectEventMouseEnter, "enter"},
      {ObjectEventMouseLeave, "leave"}, {ObjectEventButtonDown, "press"},
      {ObjectEventButtonUp, "release"}, {ObjectEventTimer, "tick"},
      {ObjectEventChecked, "checked"},  {ObjectEventUnchecked, "unchecked"}};
  const auto found = names.find(type);
  return found == names.end() ? std::to_string(type) : found->second;
}

// An action that writes its label into the log, then runs its hook.
class LabelAction : public CPropertyBase {
public:
  explicit LabelAction(std::string label) : CPropertyBase(1000), label_(std::move(label)) {}
  int Execute() override {
    Log().push_back(label_);
    if (hook) hook();
    return 1;
  }
  std::function<void()> hook;

private:
  std::string label_;
};

// Event records on the object for the types, each logging "name:event"; answers the last action.
inline LabelAction* WatchEvents(CMenuObject& object, const std::string& name,
                                std::initializer_list<int> types = {1, 4, 5, 6, 7, 13}) {
  LabelAction* last = nullptr;
  for (int type : types) {
    auto event = std::make_unique<tree_test::TestEvent>(type);
    auto action = std::make_unique<LabelAction>(name + ":" + EventName(type));
    last = action.get();
    event->SetAction(std::move(action));
    object.AddEvent(std::move(event), -1);
  }
  return last;
}

// A host that records the dirty objects, tooltips and re-layout requests.
class TestHost : public CMenuPlayerBase {
public:
  void MapRect(RECT* rect) const override {
    rect->left += offset.x;
    rect->right += offset.x;
    rect->top += offset.y;
    rect->bottom += offset.y;
  }
  void AddDirtyRect(CMenuObject* object) override {
    RECT rect{};
    if (object) object->GetPaintRect(&rect);
    dirty.push_back(rect);
  }
  HWND GetHwnd() const override { return window; }
  void AddTool(const ObjectToolInfo& tool) override { tools.push_back(tool); }
  void RequestRelayout() override { ++relayouts; }

  POINT offset{};
  HWND window = reinterpret_cast<HWND>(0x1234);
  std::vector<RECT> dirty;
  std::vector<ObjectToolInfo> tools;
  int relayouts = 0;
  int resumed = 0;

protected:
  void OnPaintingResumed() override { ++resumed; }
};

// A rectangle (type 3) with the normal, mouse-over and pressed states, each holding the common
// records and a line, fill, text, font, margins and shadow; its outline is its outer rectangle
// less half the line width. It counts how often it re-applies records and re-lays out.
class TestShape : public CMenuObjectRect {
public:
  explicit TestShape(int type = ObjectTypeRectangle) {
    SetTypeId(type);
    BuildStates({StateKindNormal, StateKindMouseOver, StateKindPressed});
  }
  void DeclareStateProperties(CObjectStateBase& state) override {
    DeclareCommonStateRecords(state, GetTypeId());
    AddStateRecords(state, {PropertyTypeLine, PropertyTypeFlooding, PropertyTypeText,
                            PropertyTypeFont, PropertyTypeMargins, PropertyTypeShadow});
    state.Attach(this);
  }
  int ApplyProperty(int typeId) override {
    applied.push_back(typeId);
    return CMenuObjectRect::ApplyProperty(typeId);
  }
  void Relayout() override {
    if (!IsApplying()) ++relayouts;
    CMenuObjectRect::Relayout();
  }
  void BuildPath(agg::path_storage& path, int stroke) override {
    if (pathMaker) return pathMaker(path, stroke);
    RECT outer;
    GetOuterRect(&outer);
    CPrtLine* line = GetLine();
    const double half = stroke && line ? line->GetWidth() / 2 : 0.0;
    const double w = outer.Width() - half, h = outer.Height() - half;
    path.move_to(half, half);
    path.line_to(w, half);
    path.line_to(w, h);
    path.line_to(half, h);
    if (closed) path.close_polygon();
  }
  void Draw(HDC, HBITMAP, const RECT*, int) override {
    if (!drawName.empty()) Log().push_back("draw " + drawName);
  }
  int HasTextFeature() const override { return textFeature; }
  int HasLineEnds() const override { return lineEnds; }
  std::unique_ptr<CMenuObject> Clone() override {
    auto copy = std::make_unique<TestShape>(GetTypeId());
    copy->CopyFrom(*this);
    copy->Bind();
    return copy;
  }

  // The record of a type in one of the authored states (by id).
  template <class Record> Record* StateRecord(const GUID& stateId, int typeId) {
    CObjectStateBase* state = FindState(stateId);
    return state ? dynamic_cast<Record*>(state->GetProperty(typeId)) : nullptr;
  }
  void Place(const RECT& rect) {
    GetNormalPosition()->SetRect(rect);
    ApplyProperty(PropertyTypePosition);
  }

  // Replaces the outline when set.
  std::function<void(agg::path_storage&, int)> pathMaker;
  std::string drawName; // logged when drawn
  std::vector<int> applied;
  int relayouts = 0;
  int textFeature = 0;
  int lineEnds = 0;
  bool closed = true;
};

// A running project holding the objects the tests add; the host is given to everything added.
class VisualTest : public ::testing::Test {
protected:
  void SetUp() override {
    tree_test::InstallTestKinds();
    RegisterBuiltMenuObjectKinds();
    RegisterMenuObjectKind(ObjectTypeRectangle, [](int) -> std::unique_ptr<CMenuObject> {
      return std::make_unique<TestShape>();
    });
    RegisterDrawingPropertyRecords();
    project.GetObjectList()->GetObject()->SetHost(&host);
    Log().clear();
  }

  // A shape at the rectangle, added to the owner (the project when null).
  TestShape* AddShape(const RECT& rect, CMenuObject* owner = nullptr) {
    auto made = std::make_unique<TestShape>();
    made->Place(rect);
    TestShape* shape = tree_test::AddChild(owner ? *owner : project, std::move(made));
    return shape;
  }
  template <class Container> Container* AddContainer(CMenuObject* owner = nullptr) {
    return tree_test::AddChild(owner ? *owner : project, std::make_unique<Container>());
  }
  // Starts the project: run mode 2 down the tree, then every variable refreshed.
  void Start() {
    project.SetRunMode(RunModeRunning, 1);
    project.Refresh();
    Log().clear();
  }
  // Offers a mouse message to objects from the topmost down with one point, as a page does.
  enum class Mouse { Down, Up, Move };
  static void Offer(const std::vector<CMenuObject*>& topmostFirst, Mouse message, POINT at) {
    POINT point = at;
    for (CMenuObject* object : topmostFirst) {
      if (message == Mouse::Down) object->OnLButtonDown(&point);
      if (message == Mouse::Up) object->OnLButtonUp(&point);
      if (message == Mouse::Move) object->OnMouseMove(&point);
    }
  }
  static bool VariableSet(CMenuObject& object, int id) {
    return IsVariableTrue(object.GetInnerVariable(id)) != 0;
  }

  tree_test::TestProject project;
  TestHost host;
};

} // namespace visual_test
