/*
 * Fills one shell request from the stored fields and sends it, then at most once more for the
 * alternative file. The second attempt reuses the request, so elevation and waiting carry over
 * while the file, the parameters and the folder are replaced.
 */
#include "actions/prt_act_run_file.h"

#include "platform/base/shell_execute.h"
#include "storage/string_utils.h"
#include "storage/version_code.h"

namespace {

// The first system version whose shell knows elevation (Windows Vista).
constexpr int kFirstElevatingVersion = 9;

} // namespace

CPrtActRunFile::CPrtActRunFile()
    : CListedFieldsRecord(ActionTypeRunFile), file_(this, TextCategoryPath, 1),
      parameters_(this, TextCategoryPath, 1), alternativeFile_(this, TextCategoryPath, 1) {}

int CPrtActRunFile::Execute() {
  platform::ShellExecuteRequest request;
  request.file = file_.GetValue();
  if (!parameters_.IsEmpty()) request.parameters = parameters_.GetValue();
  request.directory = GetFolderOfPath(request.file);
  request.runAs = runElevated != 0 && GetWindowsVersionCode() >= kFirstElevatingVersion;
  request.wait = waitForProcess != 0;
  // Zero and negative times become 0 before the cast, which would turn -1 into 4294967295.
  request.waitMilliseconds =
      waitMilliseconds > 0 ? static_cast<std::uint32_t>(waitMilliseconds) : 0;
  if (platform::ShellExecute(request)) return 1;
  if (!retryAlternative || alternativeFile_.IsEmpty()) return 0;
  request.file = alternativeFile_.GetValue();
  // The parameters were meant for the first file, so the alternative starts without them.
  request.parameters.clear();
  request.directory = GetFolderOfPath(request.file);
  return platform::ShellExecute(request) ? 1 : 0;
}
