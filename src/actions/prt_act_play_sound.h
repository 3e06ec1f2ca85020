#pragma once
// The play-sound action: the sound-on-state record as an action, switched on from the start.
// It makes its own audio player on its first run and keeps it until it goes; a second run
// stops the sound of the first.

#include "actions/action_type.h"
#include "model/prt_interaction.h"

class CPrtActPlaySound : public CPrtOverSound {
public:
  CPrtActPlaySound() {
    Init(ActionTypePlaySound);
    SetState(PropertyStateSet);
  }
};
