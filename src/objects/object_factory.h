#pragma once
// The kinds of objects this library builds, entered in the object factory's table
// (object_kind_registry.h). Registration by static registrars alone is not enough: with static
// libraries, a file that only registers itself is left out of the program unless something
// refers to it. The project calls RegisterBuiltMenuObjectKinds when it is made, so that every
// kind built here can be re-created from a stored record; kinds of other libraries (pages,
// windows, hosted controls) are entered by their own libraries' registration functions.
// Kinds that are not built are not registered: their stored records are skipped.

// Enters every kind of this library: 5 formatted text, 12 outline text, 19 variable namespace,
// 30 push button, 31 check box, 32 radio box, 33 group, 34 union, 39 registry variable,
// 40 project variable, 41 simple text. Safe to call more than once.
void RegisterBuiltMenuObjectKinds();
