/*
 * Sets only the file of the request; its other fields keep their defaults.
 */
#include "actions/shell_open.h"

#include "platform/base/shell_execute.h"

int OpenWithShell(std::u16string target) {
  platform::ShellExecuteRequest request;
  request.file = std::move(target);
  return platform::ShellExecute(request) ? 1 : 0;
}
