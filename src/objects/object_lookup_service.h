#pragma once
// The object tree's answer to what texts, stored expressions and object links of records ask
// (model/object_lookup.h): variables and objects found by path from an owner, objects by id,
// path texts, and one-off evaluations through a temporary project variable.

// Installs the object tree's lookup, and the maker of the condition variables of visual states
// (MakeStateCondition), each unless one is installed already. It runs when the program starts
// (this file is linked with every variable kind) and again in every variable's constructor;
// objects that make visual states may call it before they make them to be independent of
// link order.
void InstallObjectTreeLookup();
