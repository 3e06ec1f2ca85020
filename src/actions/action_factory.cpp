/*
 * Turns the type code stored with an event into a fresh action record, and hands that ability to
 * the object layer. The object layer receives plain function pointers, so it can create actions
 * while loading without naming their classes. Until the registration has run, this file has
 * installed nothing there.
 */
#include "actions/action_factory.h"

#include "actions/object_event.h"
#include "actions/prt_act_browse_folder.h"
#include "actions/prt_act_change_lng.h"
#include "actions/prt_act_change_var.h"
#include "actions/prt_act_copy_files.h"
#include "actions/prt_act_copy_folder.h"
#include "actions/prt_act_object_management.h"
#include "actions/prt_act_open_page.h"
#include "actions/prt_act_open_url.h"
#include "actions/prt_act_play_sound.h"
#include "actions/prt_act_run_file.h"
#include "actions/prt_act_send_mail.h"
#include "actions/prt_act_show_hide.h"
#include "actions/prt_act_wnd_manager.h"
#include "objects/object_event_base.h"

// Each code is paired with one class, so 1007 gives a CPrtActChangeVar. A code added to ActionType
// also needs a case here, or its records come back null.
std::unique_ptr<CPropertyBase> CreateActionRecord(int actionType) {
  switch (actionType) {
  case ActionTypeOpenPage:
    return std::make_unique<CPrtActOpenPage>();
  case ActionTypePlaySound:
    return std::make_unique<CPrtActPlaySound>();
  case ActionTypeRunFile:
    return std::make_unique<CPrtActRunFile>();
  case ActionTypeBrowseFolder:
    return std::make_unique<CPrtActBrowseFolder>();
  case ActionTypeCopyFiles:
    return std::make_unique<CPrtActCopyFiles>();
  case ActionTypeCopyFolder:
    return std::make_unique<CPrtActCopyFolder>();
  case ActionTypeOpenUrl:
    return std::make_unique<CPrtActOpenUrl>();
  case ActionTypeChangeVar:
    return std::make_unique<CPrtActChangeVar>();
  case ActionTypeSendMail:
    return std::make_unique<CPrtActSendMail>();
  case ActionTypeShowHide:
    return std::make_unique<CPrtActShowHide>();
  case ActionTypeWndManager:
    return std::make_unique<CPrtActWndManager>();
  case ActionTypeMediaActions:
    return std::make_unique<CPrtActMediaActions>();
  case ActionTypeTimerActions:
    return std::make_unique<CPrtActTimerActions>();
  case ActionTypeChangeLng:
    return std::make_unique<CPrtActChangeLng>();
  case ActionTypeWebActions:
    return std::make_unique<CPrtActWebActions>();
  case ActionTypeSoundActions:
    return std::make_unique<CPrtActSoundActions>();
  case ActionTypeFlashActions:
    return std::make_unique<CPrtActFlashActions>();
  case ActionTypePluginsActions:
    return std::make_unique<CPrtActPluginsActions>();
  default:
    // Codes outside the list, such as 999 or 1018, end here, so the caller must test the result
    // before using it.
    return nullptr;
  }
}

// Both factories are set together: one makes the event records, the other the actions those events
// hold.
void RegisterEventAndActionRecords() {
  SetObjectEventFactory(&CreateObjectEventRecord);
  SetActionFactory(&CreateActionRecord);
}
