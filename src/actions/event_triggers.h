#pragma once
// The trigger records of event records: what an event's parameter must be for the record to run
// its action. The key-state trigger asks for Ctrl, Alt and Shift to be held, the timer trigger
// for the tick of one timer; the hot-key trigger is stored but accepts everything.

#include "actions/listed_fields_record.h"
#include "actions/object_link_remap.h"
#include "model/expression_storage.h"
#include "model/object_name_link.h"

#include <cstdint>

enum TriggerPropertyType : int {
  TriggerPropertyHotKey = 2000,
  TriggerPropertyKeyState = 2001,
  TriggerPropertyTimer = 2002,
};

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
  int Matches(const void* eventParameter) override;

  template <class V> static void Fields(V& v) {
    v(1, &CEventPrtKeyState::control, listed::Int{});
    v(2, &CEventPrtKeyState::alt, listed::Int{});
    v(3, &CEventPrtKeyState::shift, listed::Int{});
  }

  int control = 0;
  int alt = 0;
  int shift = 0;
};

// The key code and modifiers are kept as they are stored; nothing fires hot keys.
class CEventPrtHotKey : public CListedFieldsRecord<CEventPrtHotKey> {
public:
  CEventPrtHotKey() : CListedFieldsRecord(TriggerPropertyHotKey) {}

  template <class V> static void Fields(V& v) {
    v(1, &CEventPrtHotKey::keyCode, listed::Word{});
    v(2, &CEventPrtHotKey::modifiers, listed::Word{});
  }

  std::uint16_t keyCode = 0;
  std::uint16_t modifiers = 0;
};

class CEventPrtTimer : public CListedFieldsRecord<CEventPrtTimer>, public IRemapsObjectLinks {
public:
  CEventPrtTimer() : CListedFieldsRecord(TriggerPropertyTimer), timer_(LinkObjectTimer, this) {}
  CEventPrtTimer(const CEventPrtTimer&) = delete;
  CEventPrtTimer& operator=(const CEventPrtTimer&) = delete;

  // The parameter is the address of the ticking timer's 16-byte id: 1 when it is the linked
  // timer's id, else 0 (and 0 without a parameter).
  int Matches(const void* eventParameter) override;
  void RemapObjectLinks(const ObjectIdTable& table) override { timer_.RemapObjectId(table); }

  template <class V> static void Fields(V& v) { v(1, &CEventPrtTimer::timer_, listed::Link{}); }

  CObjectNameLink& GetTimer() { return timer_; }

private:
  CObjectNameLink timer_;
};
