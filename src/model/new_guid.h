#pragma once
// Fresh random ids for objects, pages, windows and the project.

#include "platform/base/types.h"

// A random version-4 id; never the null id.
GUID CreateNewGuid();
