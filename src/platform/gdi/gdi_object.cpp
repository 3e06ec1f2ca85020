/*
 * One process-wide table owns the drawing objects, and handles are converted to its ids and back.
 * Lookups lend a pointer without passing ownership. It is good only until DeleteObject or
 * UnregisterGdiObject takes the object out, which destroys it.
 */
#include "platform/gdi/gdi_object.h"

#include "platform/base/handle_table.h"

namespace platform {
namespace {

using Table = HandleTable<GdiObject>;

// Never destroyed: objects owned by other statics may still be deleted while the process ends.
Table& Objects() {
  static Table* table = new Table;
  return *table;
}

std::uintptr_t Id(HGDIOBJ handle) {
  return Table::FromHandle(handle);
}

} // namespace

HGDIOBJ RegisterGdiObject(std::unique_ptr<GdiObject> obj) {
  return Table::ToHandle<HGDIOBJ>(Objects().Add(std::move(obj)));
}

GdiObject* LookupGdiObject(HGDIOBJ handle) {
  return Objects().Find(Id(handle));
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* obj = LookupGdiObject(handle);
  if (!obj) return FALSE;
  if (obj->IsStock()) return TRUE;
  const int type = obj->Type();
  if (type == OBJ_DC || type == OBJ_MEMDC || obj->SelectedInto()) return FALSE;
  // What Take hands back is not kept, so the object dies here; type and selection have to be
  // checked before.
  Objects().Take(Id(handle));
  return TRUE;
}

BOOL UnregisterGdiObject(HGDIOBJ handle) {
  GdiObject* obj = LookupGdiObject(handle);
  if (!obj || obj->IsStock()) return FALSE;
  Objects().Take(Id(handle));
  return TRUE;
}

int GetObjectType(HGDIOBJ handle) {
  GdiObject* obj = LookupGdiObject(handle);
  return obj ? obj->Type() : 0;
}

std::size_t LiveGdiObjectCount() {
  return Objects().Size();
}

} // namespace platform
