/*
 * Writes a reported value normally, then checks what was stored; if it differs, the value is
 * replaced directly and, while running, readers are notified.
 */
#include "player/page_variable.h"

void CPageVariable::Report(CConstValue value) {
  if (GetValueType() == VariableInteger) value.SetDouble(static_cast<double>(value.GetInt64()));
  SetValue(value);
  const CConstValue& now = GetCurrentValue();
  if (now.GetValueKind() == value.GetValueKind() && now.TextRef() == value.TextRef()) return;
  ValueRef() = CConstValue(value.GetValueKind(), value.GetText(), value.GetName());
  if (GetRunMode() == RunModeRunning) CVariableBase::NotifyChanged();
}
