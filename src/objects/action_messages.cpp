/*
 * Maps number keys to live actions. A slot enters its action on construction and removes it on
 * destruction. The Resolve functions look the key up and let the action fill the request.
 */
#include "objects/action_messages.h"

#include <unordered_map>

namespace {

struct SlotTable {
  std::unordered_map<PostedActionKey, IPlayerRequestSource*> live;
  PostedActionKey last = 0;
};

SlotTable& Slots() {
  static SlotTable table;
  return table;
}

} // namespace

// The increment comes first, so the first key is 1 and 0 stays free.
CPostedActionSlot::CPostedActionSlot(IPlayerRequestSource& action) : key_(++Slots().last) {
  Slots().live.emplace(key_, &action);
}

CPostedActionSlot::~CPostedActionSlot() {
  Slots().live.erase(key_);
}

IPlayerRequestSource* FindPostedAction(PostedActionKey key) {
  const auto found = Slots().live.find(key);
  return found == Slots().live.end() ? nullptr : found->second;
}

bool ResolvePostedOpenPage(PostedActionKey key, OpenPageRequest& out) {
  IPlayerRequestSource* action = FindPostedAction(key);
  // Without an action for the key, out is left untouched.
  return action && action->GetOpenPageRequest(out);
}

bool ResolvePostedWindowManager(PostedActionKey key, WindowManagerRequest& out) {
  IPlayerRequestSource* action = FindPostedAction(key);
  return action && action->GetWindowManagerRequest(out);
}
