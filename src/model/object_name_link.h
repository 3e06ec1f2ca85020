#pragma once
// A link from a record to one object of the project (the target of an object command, the
// variable of a change-variable action, the timer of a timer trigger, the objects of a
// show/hide action) by id and name together: the id decides, the name is the fallback.
//
// The object pointer is only a cache of the last resolution inside a project. It is never
// copied, it is dropped whenever a resolution finds nothing, and outside a project the link
// answers no object, so a copied or detached link holds no stale pointer.

#include "model/expression_storage.h"
#include "model/menu_link.h"
#include "platform/base/types.h"
#include "storage/settings.h"

#include <string>
#include <string_view>

// Which objects a link may name; an object found by name must answer its capability query
// for the kind.
enum LinkObjectKind : int {
  LinkObjectVariable = 1,
  LinkObjectTimer = 2,
  LinkObjectMedia = 3,
  LinkObjectSound = 4,
  LinkObjectWebBrowser = 5,
  LinkObjectFlash = 6,
  LinkObjectPlugin = 7,
  LinkObjectShowHide = 8,
};

class CObjectNameLink : public CMenuLink {
public:
  // Empty name, null id, no object.
  CObjectNameLink(int kind, CMenuLink* parent);
  // Kind, parent, name and id are copied; the copy resolves its object afresh.
  CObjectNameLink(const CObjectNameLink& other);
  CObjectNameLink& operator=(const CObjectNameLink& other);
  ~CObjectNameLink() override;

  void CopyConstruct(const CObjectNameLink& other) { *this = other; }

  // Inside a project: by id (the name becomes the object's path text, relative to the owning
  // object when there is one), else by name. Outside a project the cached object is dropped.
  void Resolve();
  // The id and the object become null and the name is kept; a name that the owning object
  // finds (owners searched too) and whose object is of the link's kind gives both.
  void ResolveByName(std::u16string_view name);
  // Resolve, then the object (null when unresolved or outside a project).
  CMenuObject* GetObject();
  // Sets the id, then Resolve.
  void SetObjectId(const GUID& id);
  // The name, resolved first when the name is not empty or the id is not null.
  std::u16string GetName();
  // The first entry whose old id is the link's id gives the new id (no resolution); when none
  // matches, Resolve.
  void RemapObjectId(const ObjectIdTable& table);
  // Resolve, then the object's full path text; empty when unresolved.
  std::u16string GetPathText();
  // Orders by the names cut before the first "[" (exact comparison); an unresolved link counts
  // as "?????".
  static bool LessByName(CObjectNameLink& a, CObjectNameLink& b);

  int GetKind() const { return kind_; }
  void SetKind(int kind) { kind_ = kind; }
  const GUID& GetId() const { return id_; }
  // The name as held, without resolving.
  const std::u16string& GetStoredName() const { return name_; }
  // Name and id as loaded, without resolving.
  void SetNameAndId(std::u16string name, const GUID& id);

private:
  int kind_;
  std::u16string name_;
  GUID id_{};
  CMenuObject* object_ = nullptr;
};

// At the record's current key, a nested record: key 1 the name (GetName when saving, so that
// the link is resolved before it is written), key 2 the id. Loading sets name and id without
// resolving; an absent key keeps the link.
void SerializeObjectNameLink(unfs::Settings& record, CObjectNameLink& link, bool save);
unfs::Settings& WriteObjectNameLink(unfs::Settings& record, CObjectNameLink& link);
unfs::Settings& ReadObjectNameLink(unfs::Settings& record, CObjectNameLink& link);
