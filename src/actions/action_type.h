#pragma once
// The type codes of the action records: the type id of each record, stored with every event
// that has an action, from which the action factory makes the record again.

enum ActionType : int {
  ActionTypeOpenPage = 1000,
  ActionTypePlaySound = 1001,
  ActionTypeRunFile = 1002,
  ActionTypeBrowseFolder = 1003,
  ActionTypeCopyFiles = 1004,
  ActionTypeCopyFolder = 1005,
  ActionTypeOpenUrl = 1006,
  ActionTypeChangeVar = 1007,
  ActionTypeSendMail = 1008,
  ActionTypeShowHide = 1009,
  ActionTypeWndManager = 1010,
  ActionTypeMediaActions = 1011,
  ActionTypeTimerActions = 1012,
  ActionTypeChangeLng = 1013,
  ActionTypeWebActions = 1014,
  ActionTypeSoundActions = 1015,
  ActionTypeFlashActions = 1016,
  ActionTypePluginsActions = 1017,
};

inline constexpr int kFirstActionType = ActionTypeOpenPage;
inline constexpr int kLastActionType = ActionTypePluginsActions;
