#pragma once
// The property factory: the table from which the records of a visual state are made by type id
// for an owner object type and a state kind. Each record family registers its constructors in
// its own file; a type id without a constructor makes nothing.
//
// Only the ids 1 to 44 and 10003 can be registered: every other id (the header, the inner
// variable and view records, the project record, the actions) is made by its owner and never
// through this table.
//
// The record families of this library are entered by RegisterDrawingPropertyRecords, which the
// object services call at start-up; the factory also calls it before its first look-up, so that
// the records of this library never depend on start-up order.

#include "model/property_base.h"

#include <memory>

// Makes a new record in its defaults for an owner object type (ObjectTypeId, or -1) and the
// kind of the state that will hold it (StateKind).
using PropertyRecordConstructor = std::unique_ptr<CPropertyBase> (*)(int ownerType, int stateKind);

// Whether the factory serves the type id (1 to 44 or 10003).
bool IsFactoryPropertyType(int typeId);
// Registers (or replaces, or with null removes) the constructor of a type id; false for an id
// the factory does not serve.
bool RegisterPropertyType(int typeId, PropertyRecordConstructor constructor);
bool IsPropertyTypeRegistered(int typeId);

// A new record of the type, or null for an id without a constructor (and when the record cannot
// be made). The caller owns it.
[[nodiscard]] std::unique_ptr<CPropertyBase> CreatePropertyRecord(int typeId, int ownerType,
                                                                  int stateKind);

// Registers the record families of this library: the drawing records (position, line, fill,
// background, shadow, text shadow, roundness, margins, shape, ellipse form, effects, transform,
// outline), the advanced settings, and the text, interaction, window, control and media
// records. Idempotent.
void RegisterDrawingPropertyRecords();

// The constructor of a record class that takes (owner type, state kind).
template <class Record>
std::unique_ptr<CPropertyBase> MakePropertyRecord(int ownerType, int stateKind) {
  return std::make_unique<Record>(ownerType, stateKind);
}
// The constructor of a record class whose constructor takes no arguments.
template <class Record> std::unique_ptr<CPropertyBase> MakePlainPropertyRecord(int, int) {
  return std::make_unique<Record>();
}
