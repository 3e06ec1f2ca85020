#pragma once
// Copying icons into a module's resources: one icon group of another module, or the images of an
// icon file. Each image is stored as an RT_ICON resource and the group directory (the icon-file
// header, then per image the first 12 bytes of its directory entry and its 16-bit RT_ICON id)
// as an RT_GROUP_ICON resource; language 1033.

#include "platform/base/module_resources.h"
#include "platform/base/types.h"

#include <string_view>

// Copies the icon group at position index (from 0, in enumeration order) of the module under
// targetId, with every icon it names under the icon's own id. 1 on success, 0 on any failed step.
int CopyIconFromModule(platform::ResourceUpdate& update, std::u16string_view module, int index,
                       WORD targetId);
// Copies the images of an ".ico" file as icons 1, 2, ... and their group under targetId.
// 1 on success, 0 on any failed read or update, and for a file whose images overlap each other
// or its directory, or lie beyond its end.
int CopyIconFromIcoFile(platform::ResourceUpdate& update, std::u16string_view file, WORD targetId);
