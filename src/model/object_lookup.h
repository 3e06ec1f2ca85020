#pragma once
// What the texts, stored expressions and object links of records ask the object tree: finding
// variables and objects by name or id, their path texts, and the evaluation of an expression as
// a variable of the tree would evaluate it. The object tree sits above the records, so it
// installs the one implementation (SetObjectLookup) when its first variable is made; while
// none is installed nothing resolves and texts stay as they are written.

#include "platform/base/types.h"

#include <string>
#include <string_view>

class CConstValue;
class CMenuObject;

class IObjectLookup {
public:
  virtual ~IObjectLookup() = default;

  // The variable that a dotted path names as seen from owner, whose owners are searched too;
  // null when none (or without an owner).
  virtual CMenuObject* FindVariable(CMenuObject* owner, std::u16string_view path) = 0;
  // The object that a dotted path names as seen from owner (owners searched too); null when
  // none.
  virtual CMenuObject* FindObject(CMenuObject* owner, std::u16string_view path) = 0;
  // The object with that id in root's tree, root and inner variables included; null for none
  // and for the null id.
  virtual CMenuObject* FindByGuid(CMenuObject* root, const GUID& id) = 0;
  virtual GUID GetGuid(CMenuObject* object) = 0;
  virtual bool IsVariable(CMenuObject* object) = 0;
  // Whether the object is of a link kind (its capability query).
  virtual bool QueryCapability(CMenuObject* object, int kind) = 0;
  // The object's dotted path: the shortest one that from resolves back to the object, or the
  // full path when from is null.
  virtual std::u16string GetPathText(CMenuObject* object, CMenuObject* from) = 0;
  // Evaluates an expression once, as a variable of that value type owned by owner (null
  // allowed) would evaluate its initial value; false when the expression cannot be evaluated.
  virtual bool Evaluate(CMenuObject* owner, std::u16string_view expression, int valueType,
                        CConstValue& out) = 0;
};

// The installed implementation, or null.
IObjectLookup* GetObjectLookup();
// Installs (or with null removes) the implementation; the caller keeps it alive.
void SetObjectLookup(IObjectLookup* lookup);
