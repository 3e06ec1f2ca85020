#pragma once
// A chain of objects from a target up to its outermost owner: entry 0 is the target, each next
// entry the owner of the previous one. The path never owns its objects.

#include "objects/menu_object.h"

#include <string>
#include <string_view>

class CMenuObjectPath : public CVectorPtr<CMenuObject> {
public:
  CMenuObjectPath() : CVectorPtr<CMenuObject>(false) {}

  // The quoted names from the outermost entry down to entry 0, joined by "."; empty for an
  // empty path.
  std::u16string GetText() const;
  // The shortest dotted tail of the path that from's FindObject (searching owners) resolves
  // to the target; the whole text when none does, GetText without from.
  std::u16string GetShortestText(CMenuObject* from) const;
};

// The name as it appears in a dotted path: unchanged when it holds only letters, digits and
// "_", else in "[" "]" with every "]" of the name doubled.
std::u16string QuoteObjectName(std::u16string_view name);
