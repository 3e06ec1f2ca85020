/*
 * Keeps QIcon objects in a handle table: creating adds one, destroying takes it out, and a lookup
 * returns a copy, or a null icon when the handle is not found.
 */
#include "platform/ui/icon_p.h"

#include "platform/base/handle_table.h"
#include "platform/gdi/qt_bitmap.h"

#include <QPixmap>

namespace platform {

namespace {

using Table = HandleTable<QIcon>;

Table& Icons() {
  static Table* table = new Table(0x50000000, 4);
  return *table;
}

} // namespace

HICON CreateIconFromBitmap(HBITMAP bitmap) {
  const QImage image = WrapDibAsQImage(bitmap);
  if (image.isNull()) return nullptr;
  // The deep copy gives the icon pixels independent of the bitmap's memory.
  auto icon = std::make_unique<QIcon>(QPixmap::fromImage(image.copy()));
  return Table::ToHandle<HICON>(Icons().Add(std::move(icon)));
}

BOOL DestroyIcon(HICON icon) {
  return Icons().Take(Table::FromHandle(icon)) ? TRUE : FALSE;
}

QIcon QtIconOf(HICON icon) {
  const QIcon* found = Icons().Find(Table::FromHandle(icon));
  return found ? *found : QIcon();
}

} // namespace platform
