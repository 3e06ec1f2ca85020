#pragma once
// Everything the player wires up once where it starts, before the first project is made: the
// object services, the kinds of objects of every library, the records of events and actions,
// and the key-state reader of the key events.
void InstallPlayerServices();
