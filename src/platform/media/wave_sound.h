#pragma once

#include "platform/base/module_resources.h"

#include <string_view>

namespace platform {

// Plays the module's "WAVE" resource of that name without waiting for it (a sound played
// before is stopped). 0 when there is no such resource or it cannot be played.
int PlayWaveResource(const ModuleResources& module, std::u16string_view name);

} // namespace platform
