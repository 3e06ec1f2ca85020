/*
 * Holds the process-wide lookup pointer, null until one is installed.
 */
#include "model/object_lookup.h"

namespace {
IObjectLookup* g_lookup = nullptr;
} // namespace

IObjectLookup* GetObjectLookup() {
  return g_lookup;
}

void SetObjectLookup(IObjectLookup* lookup) {
  g_lookup = lookup;
}
