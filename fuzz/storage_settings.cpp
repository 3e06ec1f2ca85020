// Property records from outside bytes: loading, typed reads of numeric and named keys, a nested
// record and giving the bytes back must stay inside the input.
#include "storage/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  unfs::Settings record;
  record.LoadFromBytes(MemoryReadStream(data, size));

  std::int8_t i8 = 0;
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  double d = 0;
  GUID guid{};
  std::string text;
  std::u16string wide;
  MemoryReadStream bytes;
  for (std::uint32_t key = 0; key < 8; ++key) {
    // One key is read as several types in turn, whatever the input stored under it, so reads that
    // do not fit the stored data are covered too.
    record.SelectKey(key).ReadInt8(i8).ReadInt16(i16).ReadInt32(i32);
    record.SelectKey(key).ReadDouble(d).ReadGuid(guid).ReadString(text).ReadWString(wide);
    record.SelectKey(key).ReadBytes(bytes);
  }
  for (const char* name : {"", "a", "ab", "name", "5"}) {
    record.SelectNamedKey(name).ReadInt32(i32).ReadString(text).ReadWString(wide);
    std::uint32_t stored = 0;
    // HasKey and GetDataSize both answer for the name selected above, so a key that is found must
    // report the same size through both.
    if (record.HasKey(&stored) && stored != record.GetDataSize()) std::abort();
  }

  unfs::Settings nested;
  record.SelectKey(0).ReadNested(nested);
  nested.SelectKey(1).ReadInt32(i32).ReadString(text);
  nested.SelectNamedKey("a").ReadWString(wide);

  MemoryReadStream out;
  const bool given = record.GetRecordBytes(out);
  // Empty input must give false and zero bytes, any other input true and the same bytes. The sizes
  // are compared first, so memcmp never runs past a shorter output.
  if (given != (size != 0) || out.Size() != size || (size && std::memcmp(out.Data(), data, size)))
    std::abort();
  return 0;
}
