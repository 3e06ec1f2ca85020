#pragma once
// The action factory and the start-up wiring of the event layer.

#include "model/property_base.h"

#include <memory>

// A new action record of the type (1000 to 1017) in its defaults; null for any other type.
std::unique_ptr<CPropertyBase> CreateActionRecord(int actionType);

// Installs the event-record and action factories into the object layer, so that loaded objects
// get their event records and actions. Called once where the program or a test program starts.
void RegisterEventAndActionRecords();
