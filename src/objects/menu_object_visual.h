#pragma once
// The base of every object with a look (drawn and window-hosted kinds, pages). An object keeps
// its appearance records once per authored visual state (normal, mouse over, pressed and the
// kinds' own) and a live set holding the records in force, which drawing and hit testing read.
// When a state variable changes, the object picks the active state and copies into the live set
// each record whose effective record differs; re-layout happens once per switch. Inner variables
// mirror fields of the records in both directions.
//
// Visual record (numeric keys):
//   10   the object's id (read back)
//   11   the first record int, 12 the second (written only)
//   13   the current state id (written only: a loaded object starts in its normal state)
//   100  nested, with flags bit 1: 0 count n; 1..n the authored states in order, the first one
//        plain, every later one relative to the first (only its differing records)
//   101  nested: the object record

#include "model/object_state.h"
#include "objects/menu_object.h"

#include <initializer_list>
#include <memory>
#include <vector>

class CMenuObjectVisual : public virtual CMenuObject {
public:
  CMenuObjectVisual();
  ~CMenuObjectVisual() override;

  // --- Operations added to the table ------------------------------------------------------
  // Whether a state switch redraws even when no record changed (looks drawn by state alone).
  virtual int RedrawsOnStateChange() { return 0; }
  virtual int GetDragKind() const { return 0; }
  // The record of the type that the state shows (the null id: the current state): its own when
  // it is off or set, else the normal state's (which may be null).
  virtual CPropertyBase* GetEffectiveProperty(int typeId, const GUID& stateId);
  // Adds to a state the records the kind keeps in it, then attaches the state.
  virtual void DeclareStateProperties(CObjectStateBase& state) {}
  // Writes an inner variable's value into the record field it mirrors (unless the variable is
  // being written by this object).
  virtual void ApplyVariableToProperty(CMenuVariable* variable);
  virtual void UpdateWindowPlacement() {}
  virtual void RegisterTooltip() {}

  // --- Overrides ----------------------------------------------------------------------------
  // The object part, then the normal state shown again and every record re-applied, then the
  // mode given to every authored state and the live set.
  void SetRunMode(int mode, int flag) override;
  // Stores the state and re-applies every record whose effective record changes; re-lays out
  // once. Answers whether any record changed.
  int SetCurrentState(const GUID& stateId) override;
  GUID GetCurrentStateId() override { return currentStateId_; }
  void MergeStates(CObjectStateList& list) override;
  CPropertyBase* GetStateProperty(int typeId, const GUID& stateId) override;
  // The state's record of the record's type takes it through a masked copy; null when the
  // state holds none.
  CPropertyBase* AssignStateProperty(CPropertyBase& record, const GUID& stateId,
                                     int flag) override;
  // Copies the current state's effective record of the type into the live set; answers whether
  // the caller has to re-lay out (only while a switch runs).
  int ApplyProperty(int typeId) override;
  // Refreshes the inner variables that mirror the type (every one for -1).
  void OnPropertyApplied(int typeId) override;
  // The records of the property list, then those of the live set, register their variables.
  void CreateInnerVariables() override;
  // Fills the inner variable from the record field it mirrors.
  void SyncInnerVariable(int id) override;
  // A variable changed while running: applied to its record (the state variables 6 and 7 act
  // through the states instead), then redrawn.
  void ApplyInnerVariable(int id) override;
  void OnStateVariableChanging() override { Invalidate(); }
  // Shows the last authored state (from the last down to the second) that is active, else the
  // normal state.
  void UpdateActiveState() override;
  void Bind() override;
  void CollectLocalizable(CLocalizeList& list) override;
  void Activate() override {}
  void Deactivate() override {}
  void Refresh() override;
  int Serialize(int flags, unfs::Settings& record, int save) override;
  int IsDragging() const override;
  int IsVisual() const override { return 1; }
  int HasAuthoredStates() const override { return states_.empty() ? 0 : 1; }
  // The sound of the mouse-over (enter) or pressed (press) state plays for an event the object
  // accepts; then the object part runs.
  void FireEvent(int type, void* parameter) override;

  // --- Non-virtual operations ---------------------------------------------------------------
  // A new state of the kind, filled by DeclareStateProperties, attached and appended.
  CObjectStateBase* AddState(int kind);
  // The live set for its id, else the first authored state with the id, else null.
  CObjectStateBase* FindState(const GUID& stateId);
  CObjectStateBase* GetFirstState() { return states_.empty() ? nullptr : states_.front().get(); }
  // Applies every live record again; re-lays out once.
  void ReapplyAllProperties();

  CObjectStateBase& GetLiveSet() { return live_; }
  int GetStateCount() const { return static_cast<int>(states_.size()); }
  CObjectStateBase* GetStateAt(int index) const;
  int IsApplying() const { return applying_; }

protected:
  // What a kind's constructor does once its records are in place: the authored states of the
  // kinds (in order), the live set's records, the inner variables.
  void BuildStates(std::initializer_list<int> kinds);
  // The records every kind's state starts with: the position in the live and normal states;
  // tooltip, cursor (for overMouseOwner) and sound in the mouse-over state; the sound in the
  // pressed state.
  void DeclareCommonStateRecords(CObjectStateBase& state, int overMouseOwner);
  // Adds records of the types for the object's type.
  void AddStateRecords(CObjectStateBase& state, std::initializer_list<int> typeIds);
  void SetApplying(int flag) { applying_ = flag; }

private:
  void DeleteStates();
  int ApplyEveryLiveRecord();

  GUID currentStateId_;
  CObjectStateBase live_{StateKindLive};
  int applying_ = 0;
  std::vector<std::unique_ptr<CObjectStateBase>> states_;
};
