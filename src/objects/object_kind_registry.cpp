#include "objects/object_kind_registry.h"

#include "objects/menu_object.h"

#include <array>
#include <exception>

namespace {

// Built on first use, so that registrars of other files may run before this file's statics.
std::array<MenuObjectConstructor, 0x10000>& Table() {
  static std::array<MenuObjectConstructor, 0x10000> table{};
  return table;
}

} // namespace

void RegisterMenuObjectKind(int kind, MenuObjectConstructor constructor) {
  if (kind < 0 || kind > 0xFFFF) return;
  Table()[static_cast<std::size_t>(kind)] = constructor;
}

bool IsMenuObjectKindRegistered(int kind) {
  return kind >= 0 && kind <= 0xFFFF && Table()[static_cast<std::size_t>(kind)] != nullptr;
}

std::unique_ptr<CMenuObject> CreateMenuObject(int typeCode, const RECT& placement) {
  const auto kind = static_cast<std::size_t>(static_cast<unsigned>(typeCode) & 0xFFFFu);
  MenuObjectConstructor constructor = Table()[kind];
  if (!constructor) return nullptr;
  std::unique_ptr<CMenuObject> object;
  try {
    object = constructor(typeCode);
  } catch (const std::exception&) {
    return nullptr; // no memory for the object
  }
  if (!object) return nullptr;
  object->SetPlacement(placement);
  object->InitFromText(std::string());
  return object;
}
