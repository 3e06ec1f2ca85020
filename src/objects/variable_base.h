#pragma once
// The base of every variable kind: the value with its coercion by value type, the evaluation of
// the initial-value expression, the links between a variable and the variables its expression
// reads (sources) and those that read it (dependants), change propagation, the re-entry guards,
// saving and restoring the value, and the variable record.
//
// Links are made only while the project runs (run mode 2). Each link is held from both ends and
// undone from both ends: a variable that parses its expression again, or that is deleted, first
// takes itself out of its sources' dependants, and a deleted variable makes every dependant drop
// its parsed expression, which is then parsed afresh (its names looked up again) the next time
// it is evaluated. So no variable ever reads through a pointer to a variable that is gone.
//
// Guards: an evaluation that is reached again while the variable reads its own sources (an
// expression that names its variable, directly or through others) leaves the empty raw text
// instead of recursing; a SetValue reached again while the variable is inside its own SetValue
// (a change that propagates back) is refused. The busy flag belongs to the owner of an inner
// variable, which sets it around its own writes; the variable never tests it.

#include "expression/expression.h"
#include "expression/lexeme.h"
#include "objects/menu_variable.h"

#include <map>
#include <memory>
#include <vector>

class CVariableBase : public CMenuVariable {
public:
  CVariableBase();
  ~CVariableBase() override;

  // --- Variable interface -----------------------------------------------------------------
  // Re-evaluates every dependant, in the order in which they became dependants.
  void NotifyChanged() override;
  // 1 when the value changed. The argument is coerced in place (boolean: 1 or 0 by GetInt64;
  // integer: GetInt64 as a number); while running a change is announced before
  // (OnBeforeChange) and after (NotifyChanged). Refused (0) while inside its own SetValue.
  int SetValue(CConstValue& value) override;
  // While the project does not run, or while the value is empty (kind 0), the initial value is
  // evaluated first.
  CConstValue& GetValue(CConstValue& out) override;

  // --- Object operations ------------------------------------------------------------------
  // While running: the initial value's names are brought up to date, then ReparseAndEvaluate.
  void Refresh() override;
  // Saves (save) the value text under the variable's key, or restores it; only for persistent
  // variables. See saved_variables.h for the key.
  int StoreValue(int save, unfs::Settings& record) override;
  // The variable record: key 1 the id, key 1000 the object record with the records only.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  int HasPersistentValue() const override { return IsPersistent(); }

  // --- Evaluation -------------------------------------------------------------------------
  // 1 when the initial value was evaluated and given to SetValue; 0 (the value then the empty
  // raw text) for an empty or broken expression, a name that finds no variable, a failed
  // evaluation, or an evaluation reached again while the variable reads its sources.
  int EvaluateInitialValue();
  // Tokenizes and orders the initial value; while running also links the sources. 0 for an
  // empty or broken expression.
  int ParseInitialValue();
  // ParseInitialValue, then EvaluateInitialValue; when parsing fails the value becomes the
  // empty raw text and the answer is 0.
  int ReparseAndEvaluate();
  // Undoes the links to the sources and forgets the parsed expression.
  void ClearSources();

  // --- Guards and state -------------------------------------------------------------------
  int IsBusy() const { return busy_; }
  void SetBusy(int busy) { busy_ = busy; }
  const CConstValue& GetCurrentValue() const { return value_; }
  // The variables that read this one, in the order they were linked.
  const std::vector<CVariableBase*>& GetDependants() const { return dependants_; }
  // The linked source of the variable lexeme at an index of the parsed expression, or null.
  CMenuVariable* GetSource(int lexemeIndex) const;
  int GetSourceCount() const { return static_cast<int>(sources_.size()); }

protected:
  bool IsRunning() { return GetRunMode() == RunModeRunning; }
  // The initial-value text (empty without an initial value).
  std::u16string GetInitialValueText();
  // The value itself, for kinds that fill it without SetValue.
  CConstValue& ValueRef() { return value_; }

private:
  void AddDependant(CVariableBase* dependant);
  void RemoveDependant(CVariableBase* dependant);
  // A source is going away: its links are dropped and the expression is parsed again later.
  void ForgetSource(CVariableBase* source);
  CMenuVariable* FindSource(int index, const CVariable& lexeme);
  void SetEmptyRawText() { value_.SetRawText(std::u16string()); }

  CConstValue value_;
  std::shared_ptr<CExpression> parsed_;
  // Lexeme index -> linked source. Sources of other variable classes cannot be linked from
  // both ends; their names are looked up at every evaluation instead.
  std::map<int, CVariableBase*> sources_;
  std::vector<int> unlinkedSources_;
  std::vector<CVariableBase*> dependants_;
  // Counts the changes of the links, so that an evaluation notices a relinking that happened
  // while it read a source.
  unsigned linkGeneration_ = 0;
  int evaluating_ = 0;
  int setting_ = 0;
  int busy_ = 0;
};

// 1 when the variable's value has kind number or string and reads as a non-zero integer.
int IsVariableTrue(CMenuVariable* variable);

// The busy flag of a variable of this library's kinds (0 for others, where setting it does
// nothing). Owners set it around their own writes into their inner variables.
int IsVariableBusy(CMenuVariable* variable);
void SetVariableBusy(CMenuVariable* variable, int busy);

// Sets the busy flag for the span of a scope and clears it again.
class VariableBusyScope {
public:
  explicit VariableBusyScope(CMenuVariable* variable) : variable_(variable) {
    SetVariableBusy(variable_, 1);
  }
  ~VariableBusyScope() { SetVariableBusy(variable_, 0); }
  VariableBusyScope(const VariableBusyScope&) = delete;
  VariableBusyScope& operator=(const VariableBusyScope&) = delete;

private:
  CMenuVariable* variable_;
};

// The value a saved or registry text restores into a variable of a value type: a number (kind
// 1, the text kept) for the numeric types when the text is a plain decimal number, else a
// string (kind 2).
CConstValue MakeRestoredValue(const std::u16string& text, int valueType);
// Whether a value type holds text (3, 6, 7) rather than a number.
bool IsTextValueType(int valueType);
// The key of a variable's saved value: its full dotted name in UTF-8, so that different names
// never share a key.
std::string GetSavedValueKey(CMenuObject& variable);
