#pragma once
// The icon of a player window: an icon group of a module's resources (the program's own, or the
// resource module beside it), its largest image decoded as a picture.

#include "platform/base/module_resources.h"
#include "platform/ui/icon.h"

// The icon of the group's largest image (ties: the most colours); null when the module has no
// such group or its image does not decode. The caller destroys the icon.
platform::HICON LoadGroupIcon(const platform::ModuleResources& module, WORD group);
