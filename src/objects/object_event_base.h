#pragma once
// An event record of an object: one event type bound to one action. When the object fires an
// event of that type, the record's trigger must accept the event's parameter, its action must
// exist and be on, and its condition must hold; then the action runs.
//
// The record classes with their triggers, and the actions, come from the event layer, which
// installs its factories here (SetObjectEventFactory, SetActionFactory): a record type or an
// action type that no factory makes is skipped when a record is loaded.

#include "model/expression_storage.h"
#include "model/menu_link.h"
#include "model/property_base.h"
#include "storage/settings.h"

#include <memory>
#include <string>

class CObjectEventBase : public CMenuLink {
public:
  // No condition (flag 0, empty text) and no action.
  explicit CObjectEventBase(int eventType)
      : eventType_(eventType), condition_(this, TextCategoryExpression) {}
  CObjectEventBase(const CObjectEventBase&) = delete;
  CObjectEventBase& operator=(const CObjectEventBase&) = delete;
  // Deletes the action.
  ~CObjectEventBase() override;

  // Stores the parent, then makes this record the parent of its trigger and its action.
  void SetParent(CMenuLink* link) override;
  // Takes over another record of the same class (type, condition, trigger, action as a new
  // record).
  virtual void CopyFrom(CObjectEventBase& other) = 0;
  virtual std::unique_ptr<CObjectEventBase> Clone() = 0;
  // The trigger record.
  virtual CPropertyBase* GetTriggerProperty() = 0;
  // Deletes the current action and takes over the new one (null allowed), becoming its parent.
  virtual void SetAction(std::unique_ptr<CPropertyBase> action);
  // Keys 1 event type, 2 condition flag, 3 condition text, 4 trigger record, and with an
  // action 5 its type id and 6 its record. Answers bit 0 of the trigger's result AND-ed with
  // bit 0 of the action's.
  virtual int Serialize(int flags, unfs::Settings& record, int save);
  // Whether the trigger accepts the event parameter; 1 in the base.
  virtual int Matches(const void* parameter) const { return 1; }

  int GetEventType() const { return eventType_; }
  CPropertyBase* GetAction() const { return action_.get(); }
  int GetConditionFlag() const { return conditionFlag_; }
  void SetConditionFlag(int flag) { conditionFlag_ = flag; }
  // The condition's text with the names of the variables it reads brought up to date.
  std::u16string GetConditionText() { return condition_.GetCurrentText(false); }
  // Sets the text and takes the ids of the variables it names.
  void SetConditionText(std::u16string_view text) { condition_.SetText(text); }
  CExpressionStorage& GetCondition() { return condition_; }
  // 1 without a condition or with an empty one; else the condition evaluated once, as a boolean
  // variable owned by the record, over the variables visible to the record's object (0 when it
  // does not evaluate).
  int IsConditionTrue();

private:
  int eventType_;
  int conditionFlag_ = 0;
  CExpressionStorage condition_;
  std::unique_ptr<CPropertyBase> action_;
};

using ObjectEventFactory = std::unique_ptr<CObjectEventBase> (*)(int eventType);
using ActionFactory = std::unique_ptr<CPropertyBase> (*)(int actionType);

// Installs the factory of event records (null removes it).
void SetObjectEventFactory(ObjectEventFactory factory);
// A new event record for the type, or null when no factory makes one.
[[nodiscard]] std::unique_ptr<CObjectEventBase> CreateObjectEvent(int eventType);
// Installs the factory of action records (null removes it).
void SetActionFactory(ActionFactory factory);
// A new action record of the type, or null.
[[nodiscard]] std::unique_ptr<CPropertyBase> CreateAction(int actionType);
