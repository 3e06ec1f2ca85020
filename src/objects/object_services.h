#pragma once
// The start-up wiring of the object layer, called once where the program or a test binary
// starts, before any object is made: the object tree's lookup, the maker of the condition
// variables of visual states, the object kinds of this library and the property records of the
// model. Calling it again installs the same services.

void InstallObjectServices();
