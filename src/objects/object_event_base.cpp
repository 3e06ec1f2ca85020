#include "objects/object_event_base.h"

#include "expression/expression.h"
#include "expression/variable_resolver.h"
#include "objects/menu_object.h"
#include "objects/menu_variable.h"

namespace {

ObjectEventFactory g_eventFactory = nullptr;
ActionFactory g_actionFactory = nullptr;

// Finds the variables of a condition from the object that owns the event record, searching
// its owners as well.
class OwnerVariableResolver : public IVariableResolver {
public:
  explicit OwnerVariableResolver(CMenuObject* owner) : owner_(owner) {}
  bool GetVariableValue(const std::u16string& name, CConstValue& value) override {
    if (!owner_) return false;
    CMenuVariable* variable = owner_->FindVariable(name, 1, nullptr);
    if (!variable) return false;
    variable->GetValue(value);
    return true;
  }

private:
  CMenuObject* owner_;
};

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
    record.SelectKey(3).WriteWString(condition_);
    unfs::Settings triggerRecord;
    if (trigger) result = trigger->Serialize(flags, triggerRecord, 1) & 1;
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
  if (record.SelectKey(3).HasKey()) record.ReadWString(condition_);
  unfs::Settings triggerRecord;
  record.SelectKey(4).ReadNested(triggerRecord);
  if (trigger) result = trigger->Serialize(flags, triggerRecord, 0) & 1;
  std::unique_ptr<CPropertyBase> action;
  if (record.SelectKey(5).HasKey()) {
    std::int32_t actionType = -1;
    record.ReadInt32(actionType);
    action = CreateAction(actionType);
  }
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
  // A boolean evaluation of the condition, with the names resolved upward from the record.
  CExpression expression;
  if (!expression.Parse(text)) return 0;
  OwnerVariableResolver resolver(GetParentObject(true, false));
  if (!expression.AssignVariables(resolver)) return 0;
  if (!expression.Evaluate(EvaluateNumeric)) return 0;
  return expression.GetResult().GetInt64() != 0 ? 1 : 0;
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
