/*
 * Numbers the events that event records are bound to. CObjectEventBase stores the number under key
 * 1, so changing one alters what saved records mean. The values have gaps (2, 3, 9, 14) and do not
 * form a dense index.
 */
#pragma once
// The event types that objects fire through CMenuObject::FireEvent.

enum ObjectEventType : int {
  ObjectEventClick = 1,
  ObjectEventMouseEnter = 4,
  ObjectEventMouseLeave = 5,
  ObjectEventButtonDown = 6,
  ObjectEventButtonUp = 7,
  ObjectEventEditChange = 8,
  ObjectEventHotKey = 10,
  ObjectEventActivated = 11,
  ObjectEventDeactivated = 12,
  ObjectEventTimer = 13,
  ObjectEventWindowShown = 15,
  ObjectEventWindowHidden = 16,
  ObjectEventProjectStart = 17,
  ObjectEventProjectClose = 18,
  ObjectEventPageChanged = 19,
  ObjectEventChecked = 20,
  ObjectEventUnchecked = 21,
  ObjectEventComboSelChange = 22,
  ObjectEventComboEditChange = 23,
  ObjectEventListSelChange = 24,
  ObjectEventListDoubleClick = 25,
};
