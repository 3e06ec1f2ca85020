/*
 * Passes whatever the address expression yields at the time of the run to OpenWithShell and
 * returns its result.
 */
#include "actions/prt_act_open_url.h"

#include "actions/shell_open.h"

CPrtActOpenUrl::CPrtActOpenUrl()
    : CListedFieldsRecord(ActionTypeOpenUrl), address_(this, TextCategoryDisplay, 1) {
  address_.AssignText(u"http://www.");
}

int CPrtActOpenUrl::Execute() {
  return OpenWithShell(address_.GetValue());
}
