/*
 * Keeps an event record's trigger, condition and action together: it stores and loads them, links
 * the parts to the record and evaluates the condition. Loading asks the installed action factory
 * for the action object, then lets that object read its own nested record. The two factory
 * pointers are shared by the whole program and are null until set, so they must be installed
 * before records are loaded.
 */
#include "objects/object_event_base.h"

#include "objects/menu_external_variable.h"

namespace {

ObjectEventFactory g_eventFactory = nullptr;
ActionFactory g_actionFactory = nullptr;

} // namespace

CObjectEventBase::~CObjectEventBase() = default;

void CObjectEventBase::SetParent(CMenuLink* link) {
  CMenuLink::SetParent(link);
  if (CPropertyBase* trigger = GetTriggerProperty()) trigger->SetParent(this);
  if (action_) action_->SetParent(this);
}

void CObjectEventBase::SetAction(std::unique_ptr<CPropertyBase> action) {
  action_ = std::move(action);
  if (action_) action_->SetParent(this);
}

int CObjectEventBase::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase* trigger = GetTriggerProperty();
  int result = 1;
  if (save) {
    record.SelectKey(1).WriteInt32(eventType_);
    record.SelectKey(2).WriteInt32(conditionFlag_);
    WriteExpressionStorage(record.SelectKey(3), condition_);
    unfs::Settings triggerRecord;
    if (trigger) result = trigger->Serialize(flags, triggerRecord, 1) & 1;
    // Key 4 is written even without a trigger, then with an empty record; keys 5 and 6 appear only
    // with an action.
    record.SelectKey(4).WriteNested(triggerRecord);
    if (action_) {
      record.SelectKey(5).WriteInt32(action_->GetTypeId());
      unfs::Settings actionRecord;
      result &= action_->Serialize(flags, actionRecord, 1) & 1;
      record.SelectKey(6).WriteNested(actionRecord);
    }
    return result;
  }
  eventType_ = -1;
  record.SelectKey(1).ReadInt32(eventType_);
  record.SelectKey(2).ReadInt32(conditionFlag_);
  ReadExpressionStorage(record.SelectKey(3), condition_);
  unfs::Settings triggerRecord;
  record.SelectKey(4).ReadNested(triggerRecord);
  if (trigger) result = trigger->Serialize(flags, triggerRecord, 0) & 1;
  std::unique_ptr<CPropertyBase> action;
  if (record.SelectKey(5).HasKey()) {
    std::int32_t actionType = -1;
    // SelectKey has left the record at key 5, so this reads the action's type id.
    record.ReadInt32(actionType);
    action = CreateAction(actionType);
  }
  // Runs even when no action was made, so one from an earlier load is dropped. It also comes
  // before the action's Serialize, so the action already has its parent while it reads.
  SetAction(std::move(action));
  if (action_) {
    unfs::Settings actionRecord;
    record.SelectKey(6).ReadNested(actionRecord);
    result &= action_->Serialize(flags, actionRecord, 0) & 1;
  }
  return result;
}

int CObjectEventBase::IsConditionTrue() {
  if (conditionFlag_ == 0) return 1;
  const std::u16string text = GetConditionText();
  if (text.empty()) return 1;
  // A boolean variable that is never run: it links to no source and nothing refers to it.
  auto evaluator = CMenuExternalVariable::CreateNamed(this, VariableBoolean, text);
  CConstValue value;
  evaluator->GetValue(value);
  // The wide integer is compared with 0 rather than narrowed, which could turn a nonzero value
  // into 0.
  return value.GetInt64() != 0 ? 1 : 0;
}

void SetObjectEventFactory(ObjectEventFactory factory) {
  g_eventFactory = factory;
}

std::unique_ptr<CObjectEventBase> CreateObjectEvent(int eventType) {
  return g_eventFactory ? g_eventFactory(eventType) : nullptr;
}

void SetActionFactory(ActionFactory factory) {
  g_actionFactory = factory;
}

std::unique_ptr<CPropertyBase> CreateAction(int actionType) {
  return g_actionFactory ? g_actionFactory(actionType) : nullptr;
}
