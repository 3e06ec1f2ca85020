#pragma once
// The object tree's answer to what texts, stored expressions and object links of records ask
// (model/object_lookup.h): variables and objects found by path from an owner, objects by id,
// path texts, and one-off evaluations through a temporary project variable.

// Installs the object tree's lookup, and the maker of the condition variables of visual states
// (MakeStateCondition), each unless one is installed already. Every variable's constructor
// calls it, so that the lookup is in place whenever the tree holds a variable; objects that
// make visual states call it before they make them, and the player calls it at start-up.
void InstallObjectTreeLookup();
