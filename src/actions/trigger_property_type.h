#pragma once
// The type ids of the trigger records of event records.

enum TriggerPropertyType : int {
  TriggerPropertyHotKey = 2000,
  TriggerPropertyKeyState = 2001,
  TriggerPropertyTimer = 2002,
};
