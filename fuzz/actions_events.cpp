// Loads an event record of every record kind, with whatever action its stored type names, from
// arbitrary record bytes (the first byte picks the event type); saves what was read and checks
// that loading that again saves the same bytes. Actions are never run.
#include "actions/action_factory.h"
#include "actions/object_event.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes LoadAndSave(int type, const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<CObjectEventBase> event = CreateObjectEventRecord(type);
  if (!event) return {};
  unfs::Settings in;
  in.LoadFromMemory(data, size);
  event->Serialize(kSerializeAll, in, 0);
  event->GetConditionText();
  CLocalizeList texts;
  if (CPropertyBase* action = event->GetAction()) {
    action->CollectLocalizable(texts);
    action->GetHitTestCode();
  }
  std::unique_ptr<CObjectEventBase> copy = event->Clone();
  unfs::Settings out;
  copy->Serialize(kSerializeAll, out, 1);
  return Bytes(out.GetRecordData(), out.GetRecordData() + out.GetRecordSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = [] {
    RegisterEventAndActionRecords();
    return true;
  }();
  (void)installed;
  if (size < 1) return 0;
  const int type = data[0] % 27;
  // The stored type of the record replaces the one it was made with: the second round starts
  // from what the first one saved.
  const Bytes first = LoadAndSave(type, data + 1, size - 1);
  const Bytes second = LoadAndSave(type, first.data(), first.size());
  const Bytes third = LoadAndSave(type, second.data(), second.size());
  if (second != third) __builtin_trap();
  return 0;
}
