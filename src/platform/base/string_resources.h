#pragma once
// String resources of modules.

#include "platform/base/module_resources.h"
#include "platform/base/types.h"

#include <string>

namespace platform {

// The string resource of the running executable, in the ANSI code page, in one process-wide
// buffer of 260 characters that the next call overwrites; an empty text when there is none.
const char* LoadStringTemp(UINT id);
// The string resource id of the module; empty when there is none.
std::u16string LoadStringResource(const ModuleResources& module, UINT id);

} // namespace platform
