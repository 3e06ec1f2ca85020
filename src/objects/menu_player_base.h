#pragma once
// The player that shows an object, as far as objects call it. The player completes it.

#include "platform/base/types.h"

class CMenuPlayerBase {
public:
  virtual ~CMenuPlayerBase() = default;
  // Turns a page rectangle into the player window's client pixels, in place.
  virtual void MapRect(RECT* rect) const = 0;
};
