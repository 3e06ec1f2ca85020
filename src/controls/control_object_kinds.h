#pragma once
// The kinds of objects this library builds, entered in the object factory's table at start-up
// (after the object services): 35 timer, 36 sound. Safe to call more than once.

void RegisterControlObjectKinds();
