#include "platform/gdi/gdi_object.h"

#include <unordered_map>

namespace platform {
namespace {

struct HandleTable {
  std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>> objects;
  // Handles start high enough not to look like small integers and are never reused.
  std::uintptr_t next = 0x10000;
};

// Never destroyed: objects owned by other statics may still be deleted while the process ends.
HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

} // namespace

HGDIOBJ RegisterGdiObject(std::unique_ptr<GdiObject> obj) {
  if (!obj) return nullptr;
  HandleTable& table = Table();
  const std::uintptr_t id = table.next;
  table.next += 4;
  table.objects.emplace(id, std::move(obj));
  return reinterpret_cast<HGDIOBJ>(id);
}

GdiObject* LookupGdiObject(HGDIOBJ handle) {
  if (!handle) return nullptr;
  HandleTable& table = Table();
  auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == table.objects.end() ? nullptr : it->second.get();
}

BOOL DeleteObject(HGDIOBJ handle) {
  if (!handle) return FALSE;
  HandleTable& table = Table();
  auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == table.objects.end()) return FALSE;
  if (it->second->IsStock()) return TRUE;
  const int type = it->second->Type();
  if (type == OBJ_DC || type == OBJ_MEMDC || it->second->SelectedInto()) return FALSE;
  table.objects.erase(it);
  return TRUE;
}

BOOL UnregisterGdiObject(HGDIOBJ handle) {
  HandleTable& table = Table();
  auto it = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == table.objects.end() || it->second->IsStock()) return FALSE;
  table.objects.erase(it);
  return TRUE;
}

int GetObjectType(HGDIOBJ handle) {
  GdiObject* obj = LookupGdiObject(handle);
  return obj ? obj->Type() : 0;
}

std::size_t LiveGdiObjectCount() {
  return Table().objects.size();
}

} // namespace platform
