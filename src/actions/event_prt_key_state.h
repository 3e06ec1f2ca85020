#pragma once
// The key-state trigger: the event runs its action only while the keys it requires (Ctrl, Alt,
// Shift) are held.

#include "actions/listed_fields_record.h"
#include "actions/trigger_property_type.h"

// The virtual keys the key-state trigger tests.
inline constexpr int kVirtualKeyShift = 0x10;
inline constexpr int kVirtualKeyControl = 0x11;
inline constexpr int kVirtualKeyAlt = 0x12;

// How a key is read: negative while it is down (the answer of the window layer's key state).
using KeyStateReader = short (*)(int virtualKey);
// Installs the reader (null: every key reads as up, which is also the state before any reader is
// installed). The program installs the window layer's reader where it starts.
void InstallKeyStateReader(KeyStateReader reader);
// The key's state through the installed reader.
short ReadKeyState(int virtualKey);

class CEventPrtKeyState : public CListedFieldsRecord<CEventPrtKeyState> {
public:
  CEventPrtKeyState() : CListedFieldsRecord(TriggerPropertyKeyState) {}

  // 0 as soon as a required key is up (Ctrl, then Alt, then Shift); else 1. The parameter is
  // not used.
  int Matches(const void* eventParameter) const override;

  template <class V> static void Fields(V& v) {
    v(1, &CEventPrtKeyState::control, FieldInt{});
    v(2, &CEventPrtKeyState::alt, FieldInt{});
    v(3, &CEventPrtKeyState::shift, FieldInt{});
  }

  int control = 0;
  int alt = 0;
  int shift = 0;
};
