#pragma once
// Drawing objects (bitmaps, regions) behind opaque handles. A handle is a number that is never
// given out twice, so a handle used after its object was deleted finds nothing and the call
// fails instead of touching freed memory.

#include "platform/base/types.h"

#include <cstdint>
#include <memory>

namespace platform {

// Generic handle of any drawing object; bitmap and region handles convert to it.
using HGDIOBJ = void*;
// Handle of a device context (dc.h).
struct HDC__;
using HDC = HDC__*;

inline constexpr int OBJ_DC = 3;
inline constexpr int OBJ_BITMAP = 7;
inline constexpr int OBJ_REGION = 8;
inline constexpr int OBJ_MEMDC = 10;

class DeviceContext;

// Base of every object that lives in the handle table.
class GdiObject {
public:
  virtual ~GdiObject() = default;
  virtual int Type() const = 0;

  // Stock objects are shared and never deleted.
  bool IsStock() const { return stock_; }
  void MarkStock() { stock_ = true; }
  // The memory device context that currently holds this object, or null.
  DeviceContext* SelectedInto() const { return selectedInto_; }
  void SetSelectedInto(DeviceContext* dc) { selectedInto_ = dc; }

private:
  bool stock_ = false;
  DeviceContext* selectedInto_ = nullptr;
};

// Puts an object into the table and answers its new handle (null when obj is null).
HGDIOBJ RegisterGdiObject(std::unique_ptr<GdiObject> obj);
// The live object behind a handle, or null for a null, stale or unknown handle.
GdiObject* LookupGdiObject(HGDIOBJ handle);
// The object behind a handle when it is of the given type, else null.
template <class T> T* LookupGdiObjectAs(HGDIOBJ handle, int type) {
  GdiObject* obj = LookupGdiObject(handle);
  return obj && obj->Type() == type ? static_cast<T*>(obj) : nullptr;
}

// Takes an object out of the table and destroys it, whatever it is; the owner of the object kind
// calls it (DeleteDC for device contexts). FALSE for an unknown handle or a stock object.
BOOL UnregisterGdiObject(HGDIOBJ handle);

// Deletes a drawing object. TRUE when deleted or a stock object (which stays); FALSE for an
// unknown handle, a device context (DeleteDC deletes those) or an object still selected into a
// device context (it stays alive then).
BOOL DeleteObject(HGDIOBJ handle);
// OBJ_BITMAP, OBJ_REGION, OBJ_DC, OBJ_MEMDC, or 0 for an unknown handle.
int GetObjectType(HGDIOBJ handle);
// Number of live objects in the table, stock objects included. For leak checks in tests.
std::size_t LiveGdiObjectCount();

} // namespace platform

using platform::DeleteObject;
using platform::HDC;
using platform::HGDIOBJ;
