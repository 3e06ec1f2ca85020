/*
 * Keeps an owned list of object links and writes 1 or 0 to the Visible variable of the objects
 * they lead to. The base record stores the mode, and the count and the nested list follow under
 * keys of their own. Loading builds its links through AddObject, so they get the same kind and
 * owner as links added by hand.
 */
#include "actions/prt_act_show_hide.h"

#include "actions/stored_list.h"
#include "model/inner_variable_id.h"
#include "objects/menu_object.h"
#include "objects/menu_variable.h"

namespace {

constexpr int kCountKey = 2;
constexpr int kListKey = 3;

} // namespace

CObjectNameLink& CPrtActShowHide::AddObject(const GUID& id, std::u16string name) {
  // Each link has its own heap block, so the returned reference survives growth of the vector; it
  // ends when Load clears the list.
  auto link = std::make_unique<CObjectNameLink>(LinkObjectShowHide, this);
  link->SetNameAndId(std::move(name), id);
  objects_.push_back(std::move(link));
  return *objects_.back();
}

int CPrtActShowHide::Execute() {
  for (const auto& link : objects_) {
    CMenuObject* object = link->GetObject();
    // A link without an object is passed over and the rest of the list still runs.
    if (!object) continue;
    CMenuVariable* visible = object->GetInnerVariable(InnerVariableVisible);
    if (!visible) continue;
    CConstValue value;
    value.SetValue(ValueKindNumber, mode == 1 ? u"1" : u"0");
    visible->SetValue(value);
  }
  return 1;
}

int CPrtActShowHide::Save(int flags, unfs::Settings& record) const {
  CListedFieldsRecord::Save(flags, record);
  record.SelectKey(kCountKey).WriteInt32(static_cast<std::int32_t>(objects_.size()));
  unfs::Settings list;
  std::uint32_t key = 1;
  for (const auto& link : objects_) WriteObjectNameLink(list.SelectKey(key++), *link);
  record.SelectKey(kListKey).WriteNested(list);
  return 1;
}

int CPrtActShowHide::Load(int flags, unfs::Settings& record) {
  CListedFieldsRecord::Load(flags, record);
  objects_.clear();
  std::int32_t count = 0;
  record.SelectKey(kCountKey).ReadInt32(count);
  unfs::Settings list;
  record.SelectKey(kListKey).ReadNested(list);
  // A stored count of 5 with entries only under keys 1 to 3 becomes 3 here, so no empty links are
  // added at the end.
  count = CapStoredCount(list, count, 1);
  for (int i = 1; i <= count; ++i)
    ReadObjectNameLink(list.SelectKey(static_cast<std::uint32_t>(i)), AddObject(GUID{}));
  return 1;
}

void CPrtActShowHide::RemapObjectLinks(const ObjectIdTable& table) {
  for (const auto& link : objects_) link->RemapObjectId(table);
}
