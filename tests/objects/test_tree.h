#pragma once
// Small node kinds for the object-tree tests: a project root, drawn objects with inner
// variables, a group that is a multi-storage, project variables, event records with a trigger
// and actions that write into a log.

#include "expression/lexeme.h"
#include "model/inner_variable_id.h"
#include "model/new_guid.h"
#include "objects/menu_object.h"
#include "objects/menu_variable.h"
#include "objects/multi_storage.h"
#include "objects/object_event_base.h"
#include "objects/object_kind_registry.h"
#include "objects/sub_storages.h"
#include "platform/base/encoding.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tree_test {

// What the test kinds did, in order.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

inline std::string Narrow(const std::u16string& text) {
  return platform::Utf16ToUtf8(text);
}

// --- Variables ------------------------------------------------------------------------------

// A variable holding its value; as an inner variable it answers the fixed name of its id.
class TestVariable : public CMenuVariable {
public:
  TestVariable(int innerId, int valueType, bool external)
      : innerId_(innerId), valueType_(valueType), external_(external) {
    SetTypeId(innerId_ ? ObjectTypeVariable : ObjectTypeExternalVariable);
    NewGuid();
    AddPropertyToList(&GetHead());
  }

  int GetValueType() override { return valueType_; }
  CExpressionStorage* GetInitialValue() override { return nullptr; }
  void SetInitialValue(const char16_t*) override {}
  int IsExternal() const override { return external_ ? 1 : 0; }
  void SetExternal(int flag) override { external_ = flag != 0; }
  int IsInnerVariable() const override { return innerId_ ? 1 : 0; }
  std::u16string GetName() const override {
    return innerId_ ? GetBuiltinVariableName(innerId_) : CMenuObject::GetName();
  }
  int SetValue(CConstValue& value) override {
    if (valueType_ == VariableBoolean) value.SetDouble(value.GetInt64() != 0 ? 1 : 0);
    if (valueType_ == VariableInteger) value.SetDouble(static_cast<double>(value.GetInt64()));
    const int changed =
        value.GetValueKind() != value_.GetValueKind() || value.GetText() != value_.GetText();
    value_.SetValue(value.GetValueKind(), value.GetText());
    Log().push_back("set " + Narrow(GetName()) + "=" + Narrow(value_.GetText()));
    return changed;
  }
  CConstValue& GetValue(CConstValue& out) override {
    out.SetValue(value_.GetValueKind(), value_.GetText());
    return out;
  }
  int Serialize(int flags, unfs::Settings& record, int save) override {
    if (save) {
      record.SelectKey(1).WriteInt32(value_.GetValueKind());
      record.SelectKey(2).WriteWString(value_.GetText());
      record.SelectKey(3).WriteInt32(external_ ? 1 : 0);
      unfs::Settings object;
      const int result = CMenuObject::Serialize(flags, object, 1);
      if (object.GetRecordSize()) record.SelectKey(101).WriteNested(object);
      return result;
    }
    std::int32_t kind = value_.GetValueKind();
    std::u16string text = value_.GetText();
    record.SelectKey(1).ReadInt32(kind);
    record.SelectKey(2).ReadWString(text);
    value_.SetValue(kind, text);
    std::int32_t external = external_ ? 1 : 0;
    record.SelectKey(3).ReadInt32(external);
    external_ = external != 0;
    unfs::Settings object;
    record.SelectKey(101).ReadNested(object);
    return CMenuObject::Serialize(flags, object, 0);
  }
  std::unique_ptr<CMenuObject> Clone() override {
    auto copy = std::make_unique<TestVariable>(innerId_, valueType_, external_);
    copy->CopyFrom(*this);
    copy->Bind();
    return copy;
  }
  std::u16string ValueText() const { return value_.GetText(); }

private:
  int innerId_;
  int valueType_;
  bool external_;
  CConstValue value_;
};

// --- Drawn kinds ----------------------------------------------------------------------------

// A node with a look: a fresh id, the header in its property list, and a record that keeps the
// id under key 10 and the object record under key 101.
class TestVisual : public virtual CMenuObject {
public:
  explicit TestVisual(int type = ObjectTypeRectangle) {
    SetTypeId(type);
    NewGuid();
    AddPropertyToList(&GetHead());
  }
  int IsVisual() const override { return 1; }
  int Serialize(int flags, unfs::Settings& record, int save) override {
    if (save) {
      record.SelectKey(10).WriteGuid(GetGuid());
      unfs::Settings object;
      const int result = CMenuObject::Serialize(flags, object, 1);
      record.SelectKey(101).WriteNested(object);
      return result;
    }
    GUID id = GetGuid();
    record.SelectKey(10).ReadGuid(id);
    SetGuid(id);
    unfs::Settings object;
    record.SelectKey(101).ReadNested(object);
    return CMenuObject::Serialize(flags, object, 0);
  }
};

// A drawn object (type 3) with the mouse and check state inner variables.
class TestObject : public TestVisual {
public:
  TestObject() : TestVisual(ObjectTypeRectangle) { CreateInnerVariables(); }
  void CreateInnerVariables() override {
    for (int id : {InnerVariableCheckState, InnerVariableMouseOver, InnerVariableMouseLBtnDown}) {
      SetInnerVariable(id, std::make_unique<TestVariable>(id, VariableBoolean, false));
    }
  }
  std::unique_ptr<CMenuObject> Clone() override {
    auto copy = std::make_unique<TestObject>();
    copy->CopyFrom(*this);
    copy->Bind();
    return copy;
  }
  int ListActionTypes(CVectorEx<int>& out, int eventType) override {
    out.Clear();
    out.Add(1000);
    if (eventType == 1) out.Add(1005);
    return out.GetCount();
  }
  int IsContainer() const override { return 0; }
};

// A sound object (type 36), filed in the sound sub-storage.
class TestSound : public TestVisual {
public:
  TestSound() : TestVisual(ObjectTypeSound) {}
  int IsVisual() const override { return 0; }
  int IsSound() const override { return 1; }
};

// A group (type 33): a multi-storage of objects, variables and timers.
class TestGroup : public CMultiStorage<TestVisual> {
public:
  TestGroup() : TestVisual(ObjectTypeGroup) {
    AddSubStorage(std::make_unique<CObjectAndObjectRectStorage>());
    AddSubStorage(std::make_unique<CObjectAndVariableStorage>());
    AddSubStorage(std::make_unique<CObjectAndTimersStorage>());
  }
  int IsGroupLike() const override { return 1; }
  int IsGroup() const override { return 1; }
  int IsContainer() const override { return 1; }
  std::unique_ptr<CMenuObject> Clone() override {
    auto copy = std::make_unique<TestGroup>();
    copy->CopyFrom(*this);
    copy->Bind();
    return copy;
  }
};

// A page-like owner (type 14) with the four sub-storages of a page.
class TestPage : public CMultiStorage<TestVisual> {
public:
  TestPage() : TestVisual(ObjectTypePage) {
    for (int code : {SubStorageObjects, SubStorageVariables, SubStorageTimers, SubStorageSounds}) {
      AddSubStorage(CreateSubStorage(code));
    }
  }
  int IsPage() const override { return 1; }
  std::unique_ptr<CMenuObject> Clone() override {
    auto copy = std::make_unique<TestPage>();
    copy->CopyFrom(*this);
    copy->Bind();
    return copy;
  }
};

// The root: a multi-storage that answers as the project, with an update list of its own.
class TestProject : public CMultiStorage<CMenuObject> {
public:
  TestProject() {
    SetTypeId(ObjectTypeProject);
    NewGuid();
    AddPropertyToList(&GetHead());
    for (int code : {SubStorageObjects, SubStorageVariables, SubStorageSounds}) {
      AddSubStorage(CreateSubStorage(code));
    }
    Bind();
  }
  CMenuObject* AsProjectObject() override { return this; }
  CUpdateUIEventsList* GetManagerUpdateUI() override { return hasManager ? &updates : nullptr; }
  int IsObjectActive(const GUID& id) override {
    if (inactive.count(id)) return 0;
    return CMultiStorage<CMenuObject>::IsObjectActive(id);
  }
  std::unique_ptr<CMenuObject> Clone() override {
    auto copy = std::make_unique<TestProject>();
    copy->CopyFrom(*this);
    copy->Bind();
    return copy;
  }
  // Adds a child to the sub-storage that accepts it; answers the child.
  template <class Kind> Kind* Add(std::unique_ptr<Kind> child) {
    Kind* raw = child.get();
    CObjectStorageBase* list = GetStorageFor(raw);
    std::unique_ptr<CMenuObject> owned(child.release());
    if (!list || list->AddObject(owned, -1, AddObjectRunMode) < 0) return nullptr;
    return raw;
  }

  CUpdateUIEventsList updates;
  bool hasManager = true;
  std::set<GUID> inactive;
};

// Adds a child to the sub-storage of an owner that accepts it; answers the child.
template <class Kind> Kind* AddChild(CMenuObject& owner, std::unique_ptr<Kind> child) {
  Kind* raw = child.get();
  CObjectStorageBase* list = owner.GetStorageFor(raw);
  std::unique_ptr<CMenuObject> owned(child.release());
  if (!list || list->AddObject(owned, -1, AddObjectRunMode) < 0) return nullptr;
  return raw;
}

// --- Events and actions ---------------------------------------------------------------------

// An action (type 1000) that logs its tag when it runs and then runs its hook.
class TestAction : public CPropertyBase {
public:
  TestAction() : CPropertyBase(1000) {}
  int Execute() override {
    Log().push_back("run " + std::to_string(tag));
    if (hook) hook();
    return 1;
  }
  int GetHitTestCode() const override { return hitTestCode; }
  int Save(int flags, unfs::Settings& record) const override {
    CPropertyBase::Save(flags, record);
    record.SelectKey(1).WriteInt32(tag);
    record.SelectKey(2).WriteInt32(hitTestCode);
    return 1;
  }
  int Load(int flags, unfs::Settings& record) override {
    CPropertyBase::Load(flags, record);
    record.SelectKey(1).ReadInt32(tag);
    record.SelectKey(2).ReadInt32(hitTestCode);
    return 1;
  }
  void CollectLocalizable(CLocalizeList& list) override { list.PushBack(&text); }

  int tag = 0;
  int hitTestCode = 0;
  std::function<void()> hook;
  CLocalizeString text;
};

// A trigger that accepts every parameter when it wants 0, else only a pointer to that int.
class TestTrigger : public CPropertyBase {
public:
  TestTrigger() : CPropertyBase(2002) {}
  int Matches(const void* parameter) const override {
    if (wanted == 0) return 1;
    return parameter && *static_cast<const int*>(parameter) == wanted ? 1 : 0;
  }
  int Save(int flags, unfs::Settings& record) const override {
    CPropertyBase::Save(flags, record);
    record.SelectKey(1).WriteInt32(wanted);
    return 1;
  }
  int Load(int flags, unfs::Settings& record) override {
    CPropertyBase::Load(flags, record);
    record.SelectKey(1).ReadInt32(wanted);
    return 1;
  }
  int wanted = 0;
};

class TestEvent : public CObjectEventBase {
public:
  explicit TestEvent(int type) : CObjectEventBase(type) {}
  void CopyFrom(CObjectEventBase& other) override {
    unfs::Settings record;
    other.Serialize(kSerializeAll, record, 1);
    record.SetMode(0);
    Serialize(kSerializeAll, record, 0);
  }
  std::unique_ptr<CObjectEventBase> Clone() override {
    auto copy = std::make_unique<TestEvent>(GetEventType());
    copy->CopyFrom(*this);
    return copy;
  }
  CPropertyBase* GetTriggerProperty() override { return &trigger; }
  int Matches(const void* parameter) const override { return trigger.Matches(parameter); }

  TestTrigger trigger;
};

inline std::unique_ptr<CObjectEventBase> MakeTestEvent(int type) {
  // The types without a record kind make nothing.
  if (type < 1 || type > 25 || type == 2 || type == 8 || type == 9 || type == 14 || type == 19 ||
      type == 23) {
    return nullptr;
  }
  return std::make_unique<TestEvent>(type);
}

inline std::unique_ptr<CPropertyBase> MakeTestAction(int type) {
  if (type == 1000) return std::make_unique<TestAction>();
  return nullptr;
}

// Adds an event record of a type with an action of a tag; answers the action.
inline TestAction* AddTestEvent(CMenuObject& object, int type, int tag, int state = 1) {
  auto event = std::make_unique<TestEvent>(type);
  auto action = std::make_unique<TestAction>();
  action->tag = tag;
  action->SetState(state);
  TestAction* raw = action.get();
  event->SetAction(std::move(action));
  if (object.AddEvent(std::move(event), -1) < 0) return nullptr;
  return raw;
}

// --- Kinds and factories --------------------------------------------------------------------

inline void InstallTestKinds() {
  RegisterMenuObjectKind(ObjectTypeRectangle, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<TestObject>();
  });
  RegisterMenuObjectKind(ObjectTypeGroup, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<TestGroup>();
  });
  RegisterMenuObjectKind(ObjectTypePage, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<TestPage>();
  });
  RegisterMenuObjectKind(ObjectTypeSound, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<TestSound>();
  });
  RegisterMenuObjectKind(ObjectTypeExternalVariable, [](int) -> std::unique_ptr<CMenuObject> {
    return std::make_unique<TestVariable>(0, VariableNumber, true);
  });
  SetObjectEventFactory(&MakeTestEvent);
  SetActionFactory(&MakeTestAction);
}

// Records what the update list delivers.
struct RecordingListener : IUpdateUIEvents {
  struct Call {
    int type;
    CMenuObject* object;
    int argument;
  };
  void OnUpdateUI(int type, CMenuObject* object, int argument) override {
    calls.push_back({type, object, argument});
  }
  void OnIdle() override { ++idles; }
  int Count(int type) const {
    int n = 0;
    for (const Call& call : calls) n += call.type == type;
    return n;
  }
  std::vector<Call> calls;
  int idles = 0;
};

} // namespace tree_test
