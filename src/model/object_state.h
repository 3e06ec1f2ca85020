#pragma once
// One visual state of an object (its normal look, the look while the mouse is over it, while it
// is pressed, ...): a fixed state id, a kind, an index, an optional condition variable that says
// when the state is active, and the object's property records for that state, one per type id.
// Every visual object also keeps a state of kind 0, the live set: the records applied now.
//
// A non-normal state is stored compactly: it saves only the records that differ from the normal
// state's, and on loading starts from inheriting copies of the normal state's records.
//
// The condition variable belongs to the object tree, which sits above this layer: the tree
// installs the maker of condition variables (SetStateConditionMaker) before it makes states.
// Without a maker, states of kinds 2 and 3 have no condition and are always active.

#include "expression/lexeme.h"
#include "model/menu_link.h"
#include "model/property_base.h"
#include "model/state_ids.h"
#include "platform/base/types.h"
#include "storage/map_ex.h"
#include "storage/settings.h"

#include <memory>
#include <string>

// The kind of a visual state (key 2 of a state record).
enum StateKind : int {
  StateKindLive = 0,           // the live set, StateIdLive
  StateKindNormal = 1,         // StateIdNormal
  StateKindMouseOver = 2,      // StateIdMouseOver, with the condition "MouseOver"
  StateKindPressed = 3,        // StateIdPressed, with the condition "MouseLBtnDown"
  StateKindOther = 4,          // the zero id
  StateKindMouseOverPlain = 5, // StateIdMouseOver without a condition
  StateKindPressedPlain = 6,   // StateIdPressed without a condition
};

// Keys of a state record.
inline constexpr int kStateKeyKind = 2;
inline constexpr int kStateKeyCount = 999;
inline constexpr int kStateKeyFirstRecord = 1000;

class CObjectStateBase;

// The condition variable of a mouse-over or pressed state, as the state sees it.
class IStateCondition {
public:
  virtual ~IStateCondition() = default;
  // The variable's current value.
  virtual CConstValue GetConditionValue() = 0;
  // Makes the state the variable's parent link.
  virtual void AttachToState(CMenuLink* state) = 0;
  // Passes a run mode on (the variable's run-mode operation, with 0 as its second argument).
  virtual void SetConditionRunMode(int runMode) = 0;
  // Re-evaluates the variable.
  virtual void RefreshCondition() = 0;
};

// Makes the condition variable of a state: value type 0 (boolean) on the initial-value text
// "MouseOver" (kind 2) or "MouseLBtnDown" (kind 3), owned by the state. May answer null.
using StateConditionMaker = std::unique_ptr<IStateCondition> (*)(CObjectStateBase& state,
                                                                 int valueType,
                                                                 const std::u16string& text);
// Installs (or with null removes) the maker used by states made from now on.
void SetStateConditionMaker(StateConditionMaker maker);
StateConditionMaker GetStateConditionMaker();

class CObjectStateBase : public CMenuLink {
public:
  // The state id, index and condition variable follow the kind; no records.
  explicit CObjectStateBase(int kind);
  CObjectStateBase(const CObjectStateBase&) = delete;
  CObjectStateBase& operator=(const CObjectStateBase&) = delete;
  // Deletes every record and the condition variable.
  ~CObjectStateBase() override;

  // Sets the parent, then makes this state the parent of every record and of the condition.
  virtual void Attach(CMenuLink* parent);
  // A new state of the same kind with the same parent, holding a copy of each of this one's
  // records (with a condition variable of its own).
  virtual std::unique_ptr<CObjectStateBase> Clone();
  // True without a condition variable; otherwise when its value is a number or a text whose
  // 64-bit integer reading is not 0.
  virtual bool IsActive();
  // The empty name.
  virtual std::string GetName() { return std::string(); }
  // An integer query without arguments: -1.
  virtual int QueryValue() { return -1; }
  virtual bool IsNormalState() { return kind_ == StateKindNormal; }
  CObjectStateBase* AsObjectState() override { return this; }

  const GUID& GetStateId() const { return stateId_; }
  int GetKind() const { return kind_; }
  int GetIndex() const { return index_; }
  bool IsLiveSet() const { return IsEqualGuid(stateId_, StateIdLive); }
  IStateCondition* GetCondition() const { return condition_.get(); }

  // The record of that type, or null.
  CPropertyBase* GetProperty(int typeId) const { return records_.Get(typeId); }
  // The record of that type; outside the normal state only when it is in state 0 or 1 (null for
  // a record that inherits, so that the caller takes the normal state's).
  CPropertyBase* GetEffectiveProperty(int typeId) const;
  // Puts the record into the map under its type id, deleting a record it replaces, and makes
  // this state its parent; answers the record (null for none).
  CPropertyBase* InsertProperty(std::unique_ptr<CPropertyBase> record);
  // Makes a record of the type for the owner object type with this state's kind (the property
  // factory) and inserts it; null, and nothing inserted, for a type the factory does not make.
  CPropertyBase* AddProperty(int typeId, int ownerType);
  // A new record of the type for the owner object type with this state's kind, or null.
  std::unique_ptr<CPropertyBase> CreateProperty(int typeId, int ownerType) const;
  // The records by type id, in ascending order.
  const CMapPtrEx<int, CPropertyBase>& GetProperties() const { return records_; }

  // The live set passes the run mode to every record (pictures load or are released); every
  // state passes it to its condition variable.
  void SetRunMode(int runMode);
  // Re-evaluates the condition variable.
  void NotifyStateVariable();

  // Writes (save) or reads the state record. Saving with a base state other than this one skips
  // every record that equals the base's record of its type (IsEqual). Loading with such a base
  // first copies the base's records into this state's and marks all of them as inheriting, then
  // reads the stored records over them; types this state does not hold are skipped, and no
  // record is ever created. Answers 1 when every record's Serialize answered 1.
  int Serialize(int flags, unfs::Settings& record, int save, CObjectStateBase* base);
  // Copies the other state's records through a state record. This state keeps (or, for kinds 2
  // and 3, gets) a condition variable of its own.
  void CopyFrom(CObjectStateBase& other);

  // What a kind fixes: its state id and index.
  static GUID StateIdForKind(int kind);
  static int IndexForKind(int kind);

private:
  void MakeCondition();

  GUID stateId_{};
  int kind_ = 0;
  int index_ = -1;
  std::unique_ptr<IStateCondition> condition_;
  CMapPtrEx<int, CPropertyBase> records_{true};
};

// The record of a type that a state shows: the state's own when it is in state 0 or 1, else
// the normal state's (which may be null). Either state may be null.
CPropertyBase* GetEffectiveStateProperty(const CObjectStateBase* state,
                                         const CObjectStateBase* normal, int typeId);
