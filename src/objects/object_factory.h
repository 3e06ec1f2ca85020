#pragma once
// The kinds of objects this library builds, entered in the object factory's table
// (object_kind_registry.h) by InstallObjectServices at start-up, so that every kind built here
// can be re-created from a stored record; kinds of other libraries (pages, windows, hosted
// controls) are entered by their own libraries' registration functions. Kinds that are not
// built are not registered: their stored records are skipped.

// Enters every kind of this library: 2 polyline, 3 rectangle, 4 ellipse, 5 formatted text,
// 11 hot area, 12 outline text, 15 image, 19 variable namespace, 30 push button, 31 check box,
// 32 radio box, 33 group, 34 union, 38 cool button, 39 registry variable, 40 project variable,
// 41 simple text, 45 curve. Safe to call more than once.
void RegisterBuiltMenuObjectKinds();
