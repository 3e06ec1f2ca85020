/*
 * Maps type ids to constructors through one fixed table and makes records from it. SlotOf decides
 * which ids are served and where they sit, and the other functions go through it before touching
 * the table. Look-ups first enter the library's record families; RegisterPropertyType must not,
 * because it is itself called during that one-time step.
 */
#include "model/property_factory.h"

#include "model/prt_background.h"
#include "model/prt_control.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_geometry.h"
#include "model/prt_interaction.h"
#include "model/prt_line.h"
#include "model/prt_media.h"
#include "model/prt_project.h"
#include "model/prt_shadow.h"
#include "model/prt_shape.h"
#include "model/prt_text.h"
#include "model/prt_window.h"

#include <array>
#include <exception>

namespace {

constexpr int kLastPlainTypeId = 44;
// The advanced settings id lies far outside 1 to 44, so it takes slot 45; slot 0 stays empty
// because SlotOf never returns it.
constexpr int kAdvancedSettingsSlot = kLastPlainTypeId + 1;

// Built on first use, so that registrars of other files may run before this file's statics.
std::array<PropertyRecordConstructor, kAdvancedSettingsSlot + 1>& Table() {
  static std::array<PropertyRecordConstructor, kAdvancedSettingsSlot + 1> table{};
  return table;
}

int SlotOf(int typeId) {
  if (typeId >= 1 && typeId <= kLastPlainTypeId) return typeId;
  if (typeId == PropertyTypeAdvancedSettings) return kAdvancedSettingsSlot;
  return -1;
}

} // namespace

bool IsFactoryPropertyType(int typeId) {
  return SlotOf(typeId) >= 0;
}

bool RegisterPropertyType(int typeId, PropertyRecordConstructor constructor) {
  const int slot = SlotOf(typeId);
  if (slot < 0) return false;
  Table()[static_cast<std::size_t>(slot)] = constructor;
  return true;
}

bool IsPropertyTypeRegistered(int typeId) {
  RegisterDrawingPropertyRecords();
  const int slot = SlotOf(typeId);
  return slot >= 0 && Table()[static_cast<std::size_t>(slot)] != nullptr;
}

std::unique_ptr<CPropertyBase> CreatePropertyRecord(int typeId, int ownerType, int stateKind) {
  // Has to precede the look-up, or a family's id could still read as null; a constructor
  // registered earlier for the same id is replaced at this moment.
  RegisterDrawingPropertyRecords();
  const int slot = SlotOf(typeId);
  if (slot < 0) return nullptr;
  PropertyRecordConstructor constructor = Table()[static_cast<std::size_t>(slot)];
  if (!constructor) return nullptr;
  try {
    return constructor(ownerType, stateKind);
  } catch (const std::exception&) {
    return nullptr; // no memory for the record
  }
}

void RegisterDrawingPropertyRecords() {
  // The static's initialiser runs once, even when several threads arrive together, so a
  // constructor registered afterwards stays in place.
  static const bool registered = [] {
    RegisterGeometryRecords();
    RegisterLineRecords();
    RegisterFloodingRecords();
    RegisterBackgroundRecords();
    RegisterShadowRecords();
    RegisterEffectsRecords();
    RegisterShapeRecords();
    RegisterProjectRecords();
    RegisterTextRecords();
    RegisterInteractionRecords();
    RegisterWindowRecords();
    RegisterControlRecords();
    RegisterMediaRecords();
    return true;
  }();
  (void)registered;
}
