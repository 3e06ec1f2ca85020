#pragma once
// The table from which stored children are re-created: object kind (the low 16 bits of a
// stored type code) -> constructor. Each library enters its kinds through its registration
// function, called at start-up (InstallObjectServices for this one); a kind that is not
// registered makes nothing, and its stored records are skipped.

#include "platform/base/types.h"

#include <memory>

class CMenuObject;

// Makes a new default object of one kind; it gets the whole stored type code (plug-in objects
// carry their plug-in type in the high half).
using MenuObjectConstructor = std::unique_ptr<CMenuObject> (*)(int typeCode);

// Registers (or replaces, or with null removes) the constructor of a kind (0..65535).
void RegisterMenuObjectKind(int kind, MenuObjectConstructor constructor);
// Whether a kind has a constructor.
bool IsMenuObjectKindRegistered(int kind);

// The object factory: the kind of typeCode & 0xFFFF, made by its constructor, given the
// placement (SetPlacement) and an empty type text (InitFromText); null for a kind without a
// constructor. The caller owns the new object.
[[nodiscard]] std::unique_ptr<CMenuObject> CreateMenuObject(int typeCode, const RECT& placement);
