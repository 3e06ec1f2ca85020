/*
 * Turns a stored event type into a fresh event record; the case labels alone decide which trigger
 * class it carries, so a type without a label yields null.
 */
#include "actions/object_event.h"

std::unique_ptr<CObjectEventBase> CreateObjectEventRecord(int eventType) {
  switch (eventType) {
  case 1:
  case 3:
  case 4:
  case 5:
  case 6:
  case 7:
  case 25:
    return std::make_unique<CKeyStateEvent>(eventType);
  case 10:
    return std::make_unique<CHotKeyEvent>(eventType);
  case 11:
  case 12:
  case 15:
  case 16:
  case 17:
  case 18:
  case 20:
  case 21:
  case 22:
  case 24:
    return std::make_unique<CPlainEvent>(eventType);
  case 13:
    return std::make_unique<CTimerEvent>(eventType);
  default:
    return nullptr;
  }
}
