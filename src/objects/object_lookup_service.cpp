/*
 * Answers queries about the object tree by forwarding them to the object passed in. Except in
 * Evaluate, which hands its owner on unchecked, a null object gives an empty answer: null, false,
 * the null id or empty text. The adapter has no fields, so one static instance, built on the first
 * GetObjectTreeLookup call, serves all callers.
 */
#include "objects/object_lookup_service.h"

#include "model/object_lookup.h"
#include "objects/menu_external_variable.h"
#include "objects/menu_object.h"
#include "objects/menu_object_path.h"
#include "objects/menu_variable.h"

namespace {

class CObjectTreeLookup : public IObjectLookup {
public:
  CMenuObject* FindVariable(CMenuObject* owner, std::u16string_view path) override {
    return owner ? owner->FindVariable(path, 1, nullptr) : nullptr;
  }
  CMenuObject* FindObject(CMenuObject* owner, std::u16string_view path) override {
    return owner ? owner->FindObject(path, 1, nullptr) : nullptr;
  }
  CMenuObject* FindByGuid(CMenuObject* root, const GUID& id) override {
    return root ? root->FindByGuid(id) : nullptr;
  }
  GUID GetGuid(CMenuObject* object) override {
    return object ? object->GetGuid() : platform::GUID_NULL;
  }
  bool IsVariable(CMenuObject* object) override { return object && object->IsVariable(0); }
  bool QueryCapability(CMenuObject* object, int kind) override {
    return object && object->QueryCapability(kind);
  }
  std::u16string GetPathText(CMenuObject* object, CMenuObject* from) override {
    if (!object) return std::u16string();
    CMenuObjectPath path;
    object->AppendPath(path);
    return from ? path.GetShortestText(from) : path.GetText();
  }
  bool Evaluate(CMenuObject* owner, std::u16string_view expression, int valueType,
                CConstValue& out) override {
    // The temporary evaluator is owned here and destroyed on return. The true result says only
    // that GetValue was called, not what it left in out.
    const std::unique_ptr<CMenuExternalVariable> evaluator =
        CMenuExternalVariable::CreateNamed(owner, valueType, expression);
    evaluator->GetValue(out);
    return true;
  }
};

} // namespace

IObjectLookup& GetObjectTreeLookup() {
  static CObjectTreeLookup lookup;
  return lookup;
}
