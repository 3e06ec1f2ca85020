#pragma once
// A region handle that deletes its region when it goes.

#include "platform/gdi/region.h"

#include <memory>

struct RegionDeleter {
  void operator()(platform::HRGN__* region) const {
    if (region) platform::DeleteObject(region);
  }
};

using OwnedRegion = std::unique_ptr<platform::HRGN__, RegionDeleter>;
