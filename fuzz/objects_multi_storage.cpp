// Loads a project-like multi-storage from arbitrary record bytes: groups, pages, objects,
// sounds, variables and event records are re-created by type, then saved and loaded again.
#include "../tests/objects/test_tree.h"
#include "objects/object_services.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Loads the bytes into a fresh project, walks the tree and answers what the project saves.
std::vector<std::uint8_t> LoadAndSave(const std::uint8_t* data, std::size_t size) {
  tree_test::TestProject project;
  unfs::Settings record;
  record.LoadFromMemory(data, size);
  project.Serialize(kSerializeAll, record, 0);

  CMenuObjectList all;
  project.CollectByType(all, 0);
  for (CMenuObject* object : all) {
    object->GetFullName();
    project.FindByGuid(object->GetGuid());
  }
  unfs::Settings saved;
  project.Serialize(kSerializeAll, saved, 1);
  return std::vector<std::uint8_t>(saved.GetRecordData(),
                                   saved.GetRecordData() + saved.GetRecordSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = [] {
    InstallObjectServices();
    tree_test::InstallTestKinds();
    return true;
  }();
  (void)installed;

  // The first load may drop what a stored record contradicts (an event record whose own type
  // names no record kind); from then on save and load agree byte for byte.
  const std::vector<std::uint8_t> first = LoadAndSave(data, size);
  const std::vector<std::uint8_t> second = LoadAndSave(first.data(), first.size());
  const std::vector<std::uint8_t> third = LoadAndSave(second.data(), second.size());
  if (second != third) __builtin_trap();
  tree_test::Log().clear();
  return 0;
}
