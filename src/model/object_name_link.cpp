/*
 * Keeps a link's id, name and cached object in step. Resolve asks the installed lookup for the id
 * first and falls back on the name; the getters that answer from the tree go through it, so they
 * follow an object that was renamed or removed. The storage functions at the end carry only name
 * and id, and the object is found again on the next use.
 */
#include "model/object_name_link.h"

#include "model/object_lookup.h"

CObjectNameLink::CObjectNameLink(int kind, CMenuLink* parent) : kind_(kind) {
  SetParent(parent);
}

CObjectNameLink::CObjectNameLink(const CObjectNameLink& other)
    : CMenuLink(other), kind_(other.kind_), name_(other.name_), id_(other.id_) {}

CObjectNameLink& CObjectNameLink::operator=(const CObjectNameLink& other) {
  if (this == &other) return *this;
  CMenuLink::operator=(other);
  kind_ = other.kind_;
  name_ = other.name_;
  id_ = other.id_;
  object_ = nullptr;
  return *this;
}

CObjectNameLink::~CObjectNameLink() = default;

void CObjectNameLink::Resolve() {
  CMenuObject* project = GetProjectObject();
  IObjectLookup* lookup = GetObjectLookup();
  // Only the cache is dropped here; id and name stay, so a later call inside a project can still
  // resolve them.
  if (!project || !lookup) {
    object_ = nullptr;
    return;
  }
  if (!IsEqualGuid(id_, platform::GUID_NULL)) {
    if (CMenuObject* found = lookup->FindByGuid(project, id_)) {
      object_ = found;
      name_ = lookup->GetPathText(found, GetParentObject(true, false));
      return;
    }
  }
  if (!name_.empty()) {
    // The copy keeps the view passed on from pointing into name_, which ResolveByName assigns to.
    const std::u16string name = name_;
    ResolveByName(name);
  } else {
    // The id is kept, so an object that appears with it later is still found.
    object_ = nullptr;
  }
}

void CObjectNameLink::ResolveByName(std::u16string_view name) {
  // Everything but the name is cleared before the early returns, so a failed search leaves a link
  // with a name only. An id that was not found is given up here too.
  id_ = platform::GUID_NULL;
  object_ = nullptr;
  name_.assign(name);
  if (name_.empty()) return;
  CMenuObject* owner = GetParentObject(true, false);
  IObjectLookup* lookup = GetObjectLookup();
  if (!owner || !lookup) return;
  CMenuObject* found = lookup->FindObject(owner, name_);
  if (!found || !lookup->QueryCapability(found, kind_)) return;
  object_ = found;
  id_ = lookup->GetGuid(found);
}

CMenuObject* CObjectNameLink::GetObject() {
  Resolve();
  return object_;
}

void CObjectNameLink::SetObjectId(const GUID& id) {
  id_ = id;
  Resolve();
}

std::u16string CObjectNameLink::GetName() {
  if (!name_.empty() || !IsEqualGuid(id_, platform::GUID_NULL)) Resolve();
  return name_;
}

void CObjectNameLink::RemapObjectId(const ObjectIdTable& table) {
  // Stopping at the first match keeps a new id from being mapped again: with the pairs A to B and
  // B to C, a link holding A ends at B.
  for (const ObjectIdPair& pair : table) {
    if (IsEqualGuid(pair.oldId, id_)) {
      id_ = pair.newId;
      return;
    }
  }
  Resolve();
}

std::u16string CObjectNameLink::GetPathText() {
  Resolve();
  IObjectLookup* lookup = GetObjectLookup();
  if (!object_ || !lookup) return std::u16string();
  return lookup->GetPathText(object_, nullptr);
}

bool CObjectNameLink::LessByName(CObjectNameLink& a, CObjectNameLink& b) {
  const auto key = [](CObjectNameLink& link) {
    std::u16string name = link.GetName();
    // This test must follow GetName, which refreshes the cached object. For resolved links,
    // "List[3]" and "List[7]" both give the key "List" and compare as equal.
    if (!link.object_) return std::u16string(u"?????");
    const std::size_t bracket = name.find(u'[');
    if (bracket != std::u16string::npos) name.erase(bracket);
    return name;
  };
  return key(a) < key(b);
}

void CObjectNameLink::SetNameAndId(std::u16string name, const GUID& id) {
  name_ = std::move(name);
  id_ = id;
  object_ = nullptr;
}

void SerializeObjectNameLink(unfs::Settings& record, CObjectNameLink& link, bool save) {
  if (save) {
    WriteObjectNameLink(record, link);
  } else {
    ReadObjectNameLink(record, link);
  }
}

unfs::Settings& WriteObjectNameLink(unfs::Settings& record, CObjectNameLink& link) {
  unfs::Settings nested;
  // The name is written first because GetName may change the id that the next line stores.
  nested.SelectKey(1).WriteWString(link.GetName());
  nested.SelectKey(2).WriteGuid(link.GetId());
  return record.WriteNested(nested);
}

unfs::Settings& ReadObjectNameLink(unfs::Settings& record, CObjectNameLink& link) {
  if (!record.HasKey()) return record;
  unfs::Settings nested;
  record.ReadNested(nested);
  std::u16string name;
  GUID id{};
  nested.SelectKey(1).ReadWString(name);
  nested.SelectKey(2).ReadGuid(id);
  link.SetNameAndId(std::move(name), id);
  return record;
}
