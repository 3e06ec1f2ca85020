#pragma once
// The show-hide action: shows or hides a list of objects through their Visible variables.

#include "actions/action_type.h"
#include "actions/listed_fields_record.h"
#include "actions/object_link_remap.h"

#include <memory>
#include <vector>

class CPrtActShowHide : public CListedFieldsRecord<CPrtActShowHide>, public IRemapsObjectLinks {
public:
  CPrtActShowHide() : CListedFieldsRecord(ActionTypeShowHide) {}

  // Every linked object that is found and has a Visible variable gets the number 1 (mode 1) or
  // 0 (any other mode), on the shown page or not. 1.
  int Execute() override;
  // Key 1 the mode, key 2 the number of objects, key 3 a record whose keys 1 on hold the links.
  // Loading replaces the list.
  int Save(int flags, unfs::Settings& record) const override;
  int Load(int flags, unfs::Settings& record) override;
  void RemapObjectLinks(const ObjectIdTable& table) override;

  template <class V> static void Fields(V& v) { v(1, &CPrtActShowHide::mode, FieldInt{}); }

  // Appends a link (of the show-hide kind, owned by the action) to the object with the id.
  CObjectNameLink& AddObject(const GUID& id, std::u16string name = {});
  const std::vector<std::unique_ptr<CObjectNameLink>>& GetObjects() const { return objects_; }

  int mode = 1;

private:
  std::vector<std::unique_ptr<CObjectNameLink>> objects_;
};
