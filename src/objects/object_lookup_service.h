#pragma once
// The object tree's answer to what texts, stored expressions and object links of records ask
// (model/object_lookup.h): variables and objects found by path from an owner, objects by id,
// path texts, and one-off evaluations through a temporary project variable. The object services
// install it at start-up (object_services.h).

class IObjectLookup;

// The one lookup of the object tree.
IObjectLookup& GetObjectTreeLookup();
