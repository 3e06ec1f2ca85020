#pragma once
// The icon of a player window: an icon group of a module's resources (the program's own, or the
// resource module beside it), its largest image decoded as a picture.

#include "platform/base/module_resources.h"
#include "platform/ui/icon.h"

#include <functional>
#include <vector>

// An icon file holding the largest image (ties: the most bits per pixel) of an icon group: the
// group directory (the icon-file header, then 14-byte entries that end in the image's id) and a
// reader of images by id. Empty when the directory does not hold together or the image cannot be
// read.
std::vector<BYTE> IconFileFromGroup(const std::vector<BYTE>& directory,
                                    const std::function<bool(WORD, std::vector<BYTE>&)>& readImage);

// The icon of the group's largest image (ties: the most colours); null when the module has no
// such group or its image does not decode. The caller destroys the icon.
platform::HICON LoadGroupIcon(const platform::ModuleResources& module, WORD group);
