/*
 * Exercises the Settings record by writing values under numeric or named keys, switching it with
 * SetMode(0) to indexed reading, and comparing what comes back. A Select call picks the key and
 * the chained Write or Read calls after it use that key, so the order inside a chain matters.
 * Several tests also compare raw bytes: an 8-byte header with the entry count at offset 4, then
 * the entries one after another, with little-endian numbers. RecordBytes takes those bytes out of
 * a record, and U32At, PutU32 and PutU16 inspect or damage them at fixed offsets.
 */
#include "storage/settings.h"

#include "platform/base/fs_path.h"
#include "storage_test_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using unfs::Settings;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The result of GetRecordBytes is dropped, because a record without bytes simply gives an empty
// vector here.
Bytes RecordBytes(const Settings& record) {
  MemoryReadStream out;
  record.GetRecordBytes(out);
  return out.Bytes();
}

// memcpy is used since an offset need not be aligned for a 32-bit read. The value takes the host's
// byte order, which matches the record only on a little-endian machine. Nothing checks the bounds,
// so offset + 4 must not exceed the size.
std::uint32_t U32At(const Bytes& b, std::size_t offset) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

// Overwrites four bytes in place and never grows the vector, so the entries behind them keep their
// offsets.
void PutU32(Bytes& b, std::size_t offset, std::uint32_t v) {
  std::memcpy(b.data() + offset, &v, 4);
}
// Two-byte form for the name length, the one 16-bit field in an entry head.
void PutU16(Bytes& b, std::size_t offset, std::uint16_t v) {
  std::memcpy(b.data() + offset, &v, 2);
}

// With nothing written, the switch to read mode reports false, and a read after it still leaves
// its target alone.
TEST(SettingsTest, FreshRecordIsEmptyAndFindsNothing) {
  Settings record;
  MemoryReadStream out;
  EXPECT_FALSE(record.GetRecordBytes(out));
  EXPECT_TRUE(out.Empty());
  EXPECT_FALSE(record.SetMode(0));
  std::int32_t value = 42;
  record.SelectKey(0).ReadInt32(value);
  EXPECT_EQ(value, 42);
  EXPECT_FALSE(record.HasKey());
}

// The 30 bytes are the header (its own size 8, count 1) and one entry of 22: a 14-byte head, the
// key number in four bytes and four bytes of data. The head holds its own size 0x0E, the entry
// size 0x16, a 16-bit name length and a 32-bit data size of 4. The name length is 0 for a numeric
// key.
TEST(SettingsTest, OneNumericEntryGivesTheThirtyByteRecord) {
  Settings record;
  record.SelectKey(3).WriteInt32(7);
  const Bytes expected = {0x08, 0, 0, 0, 0x01, 0, 0, 0, 0x0E, 0, 0, 0, 0x16, 0, 0,
                          0,    0, 0, 4, 0,    0, 0, 3, 0,    0, 0, 7, 0,    0, 0};
  EXPECT_EQ(RecordBytes(record), expected);
}

// The name takes the place of the four-byte number. Its stored length counts the NUL, so "ab"
// gives 3, and "x" is stored with its own NUL as 2 bytes of data: 14 + 3 + 2 = 19.
TEST(SettingsTest, NamedEntryHoldsNameWithNulBeforeData) {
  Settings record;
  record.SelectNamedKey("ab").WriteString("x");
  const Bytes expected = {0x08, 0,   0,    0,   0x01, 0, 0, 0, // header
                          0x0E, 0,   0,    0,   0x13, 0, 0, 0,
                          0x03, 0,   0x02, 0,   0,    0, // head, 19 bytes
                          'a',  'b', 0,    'x', 0};
  EXPECT_EQ(RecordBytes(record), expected);
}

// Writing only appends, so a repeated key replaces nothing: the count is 2 and the size 8 + 2 * 22
// = 52. On reading, the later entry wins over the earlier one.
TEST(SettingsTest, KeyWrittenTwiceKeepsBothEntriesAndReadsTheLast) {
  Settings record;
  record.SelectKey(5).WriteInt32(1);
  record.SelectKey(5).WriteInt32(2);
  const Bytes bytes = RecordBytes(record);
  EXPECT_EQ(U32At(bytes, 4), 2u);
  EXPECT_EQ(bytes.size(), 8u + 2 * 22);
  ASSERT_TRUE(record.SetMode(0));
  std::int32_t value = 0;
  record.SelectKey(5).ReadInt32(value);
  EXPECT_EQ(value, 2);
}

TEST(SettingsTest, NumbersAndNamesAreDistinctKeys) {
  Settings record;
  record.SelectKey(5).WriteInt32(1);
  record.SelectNamedKey("5").WriteInt32(2);
  record.SelectNamedKey("Key").WriteInt32(3);
  record.SelectNamedKey("key").WriteInt32(4);
  ASSERT_TRUE(record.SetMode(0));
  struct Case {
    bool named;
    const char* name;
    int number;
    std::int32_t expected;
  } cases[] = {{false, nullptr, 5, 1}, {true, "5", 0, 2}, {true, "Key", 0, 3}, {true, "key", 0, 4}};
  for (const auto& c : cases) {
    std::int32_t value = 0;
    // The selection stays in the record, so the read can follow as a separate statement.
    if (c.named)
      record.SelectNamedKey(c.name);
    else
      record.SelectKey(c.number);
    record.ReadInt32(value);
    EXPECT_EQ(value, c.expected) << (c.named ? c.name : "number");
  }
  // A lookup that ignored case would give 3 or 4 here instead of leaving the 0.
  std::int32_t value = 0;
  record.SelectNamedKey("KEY").ReadInt32(value);
  EXPECT_EQ(value, 0);
}

// The name is changed and destroyed between selecting the key and writing, so the entry gets the
// right name only if the record holds its own copy.
TEST(SettingsTest, NamedKeyIsCopied) {
  Settings record;
  {
    std::string name = "temporary";
    record.SelectNamedKey(name);
    name.assign("overwritten, and longer than the original text");
  }
  record.WriteInt32(9);
  ASSERT_TRUE(record.SetMode(0));
  std::int32_t value = 0;
  record.SelectNamedKey("temporary").ReadInt32(value);
  EXPECT_EQ(value, 9);
}

// Entries can be found only after SetMode(0). Before that, HasKey reports false even for the key
// just written and sets the size to 0, and ReadRaw returns 0 bytes.
TEST(SettingsTest, WritesFailInReadModeAndReadsFindNothingInWriteMode) {
  Settings record;
  record.SelectKey(1).WriteInt32(10);
  std::uint32_t size = 99;
  EXPECT_FALSE(record.HasKey(&size));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(record.ReadRaw(nullptr, 0), 0u);

  ASSERT_TRUE(record.SetMode(0));
  // Kept to show that refused writes change no byte. WriteRaw reports the refusal, while the typed
  // calls return the record for chaining and so fail silently.
  const Bytes before = RecordBytes(record);
  const std::int32_t v = 5;
  EXPECT_FALSE(record.SelectKey(2).WriteRaw(&v, sizeof v));
  record.WriteInt32(5).WriteString("x");
  EXPECT_EQ(RecordBytes(record), before);
  EXPECT_TRUE(record.SelectKey(1).HasKey(&size));
  EXPECT_EQ(size, 4u);
  // The size is that of the data alone; the 22-byte entry also holds the head and the key number.
  EXPECT_EQ(record.GetDataSize(), 4u);
}

// WriteRaw adds no terminator, so ReadString has to stop at the first NUL or at the end of the
// data, whichever comes first. An entry without data still counts as present and empties the
// target, unlike an absent key.
TEST(SettingsTest, ReadStringStopsAtTheFirstNul) {
  struct Case {
    std::string data;
    std::string expected;
  } cases[] = {{std::string("abc\0", 4), "abc"},
               {"abc", "abc"},
               {std::string("ab\0c", 4), "ab"},
               {"", ""},
               {std::string("\0", 1), ""}};
  for (const auto& c : cases) {
    Settings record;
    record.SelectKey(1).WriteRaw(c.data.data(), c.data.size());
    ASSERT_TRUE(record.SetMode(0));
    std::string text = "untouched";
    record.SelectKey(1).ReadString(text);
    EXPECT_EQ(text, c.expected);
  }
}

// The scan goes by 16-bit units, not bytes: 00 01 00 00 is the unit 0x0100 and then a NUL unit, so
// a search for one zero byte would stop too early and give an empty text.
TEST(SettingsTest, ReadWStringStopsAtTheFirstNulUnit) {
  struct Case {
    Bytes data;
    std::u16string expected;
  } cases[] = {{{'a', 0, 'b', 0, 0, 0}, u"ab"},
               {{'a', 0, 'b', 0}, u"ab"},
               {{'a', 0, 0, 0, 'c', 0}, u"a"},
               {{'a', 0, 'b'}, u"a"}, // an odd last byte is no unit
               {{0x00, 0x01, 0x00, 0x00}, u"\u0100"}};
  for (const auto& c : cases) {
    Settings record;
    record.SelectKey(1).WriteRaw(c.data.data(), c.data.size());
    ASSERT_TRUE(record.SetMode(0));
    std::u16string text = u"untouched";
    record.SelectKey(1).ReadWString(text);
    EXPECT_EQ(text, c.expected);
  }
}

// The bytes copied are the smaller of the stored size and the target size. One byte 05 read into
// 0x11223344 changes only the lowest byte and gives 0x11223305; the four bytes of 0x01020304 read
// into 16 bits keep the low half, 0x0304.
TEST(SettingsTest, ShortValueReplacesOnlyTheFirstBytesAndLongOneIsCut) {
  Settings record;
  const std::uint8_t one = 0x05;
  record.SelectKey(1).WriteRaw(&one, 1);
  record.SelectKey(2).WriteInt32(0x01020304);
  ASSERT_TRUE(record.SetMode(0));

  std::uint8_t target[4] = {0x44, 0x33, 0x22, 0x11};
  std::uint32_t value;
  std::memcpy(&value, target, 4);
  record.SelectKey(1).ReadInt32(value);
  std::memcpy(target, &value, 4);
  EXPECT_EQ(target[0], 0x05);
  EXPECT_EQ(target[1], 0x33);
  EXPECT_EQ(target[2], 0x22);
  EXPECT_EQ(target[3], 0x11);

  std::int16_t shorter = 0;
  record.SelectKey(2).ReadInt16(shorter);
  EXPECT_EQ(shorter, 0x0304);
}

// Callers can set defaults before reading, since an absent key leaves numbers, texts and GUIDs as
// they were. ReadBytes differs: it empties the stream and puts its position at 0, so old bytes
// cannot pass for stored ones.
TEST(SettingsTest, AbsentKeyLeavesTargetsButEmptiesByteBuffers) {
  Settings record;
  record.SelectKey(1).WriteInt8(1);
  ASSERT_TRUE(record.SetMode(0));
  record.SelectKey(2);
  std::int32_t i = -3;
  double d = 2.5;
  std::string s = "keep";
  std::u16string w = u"keep";
  GUID g{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  const GUID g0 = g;
  bool b = true;
  const std::uint8_t raw[] = {1, 2, 3};
  MemoryReadStream bytes(raw, 3);
  // Without auto-increment the whole chain stays on key 2, so one selection serves all seven
  // reads.
  record.ReadInt32(i).ReadDouble(d).ReadString(s).ReadWString(w).ReadGuid(g).ReadInt8(b).ReadBytes(
      bytes);
  EXPECT_EQ(i, -3);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(s, "keep");
  EXPECT_EQ(w, u"keep");
  EXPECT_TRUE(IsEqualGuid(g, g0));
  EXPECT_TRUE(b);
  EXPECT_TRUE(bytes.Empty());
  EXPECT_EQ(bytes.Position(), 0u);
}

// Some values sit at the edge of their type, such as the 32-bit minimum and 4000000000, which no
// signed 32-bit integer holds, so a lost sign or width shows.
TEST(SettingsTest, EveryValueKindRoundTrips) {
  const GUID guid{0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00}};
  // The zeros inside would cut the data short if it were handled as text.
  const std::uint8_t raw[] = {0, 1, 2, 0, 255};
  Settings child;
  child.SelectKey(1).WriteInt32(-77);
  child.SelectNamedKey("c").WriteString("child");

  Settings record;
  record.SelectKey(1).WriteInt8(-5);
  record.SelectKey(2).WriteInt16(-1234);
  record.SelectKey(3).WriteInt32(std::numeric_limits<std::int32_t>::min());
  record.SelectKey(4).WriteDword(0xDEADBEEF);
  record.SelectKey(5).WriteUInt32(4000000000u);
  record.SelectKey(6).WriteColor(RGB(1, 2, 3));
  record.SelectKey(7).WriteDouble(-0.125);
  record.SelectKey(8).WriteGuid(guid);
  record.SelectKey(9).WriteCString("c-text");
  record.SelectKey(10).WriteString("std text");
  record.SelectKey(11).WriteWString(u"wide \u00e9\u4e2d");
  record.SelectKey(12).WriteBytes(MemoryReadStream(raw, sizeof raw));
  record.SelectKey(13).WriteNested(child);
  record.SelectKey(14).WriteInt8(true);
  // A null C string is stored as an empty text, not skipped: the read below replaces the "x" in
  // empty. 65535 is the highest numeric key.
  record.SelectKey(65535).WriteCString(nullptr);
  ASSERT_TRUE(record.SetMode(0));

  std::int8_t i8 = 0;
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  DWORD dw = 0;
  std::uint32_t u32 = 0;
  COLORREF color = 0;
  double d = 0;
  GUID g{};
  std::string c, s, empty = "x";
  std::u16string w;
  MemoryReadStream bytes;
  Settings nested;
  bool flag = false;
  record.SelectKey(1).ReadInt8(i8);
  record.SelectKey(2).ReadInt16(i16);
  record.SelectKey(3).ReadInt32(i32);
  record.SelectKey(4).ReadDword(dw);
  record.SelectKey(5).ReadUInt32(u32);
  record.SelectKey(6).ReadColor(color);
  record.SelectKey(7).ReadDouble(d);
  record.SelectKey(8).ReadGuid(g);
  record.SelectKey(9).ReadString(c);
  record.SelectKey(10).ReadString(s);
  record.SelectKey(11).ReadWString(w);
  record.SelectKey(12).ReadBytes(bytes);
  record.SelectKey(13).ReadNested(nested);
  record.SelectKey(14).ReadInt8(flag);
  record.SelectKey(65535).ReadString(empty);
  EXPECT_EQ(i8, -5);
  EXPECT_EQ(i16, -1234);
  EXPECT_EQ(i32, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(dw, 0xDEADBEEF);
  EXPECT_EQ(u32, 4000000000u);
  EXPECT_EQ(color, RGB(1, 2, 3));
  EXPECT_EQ(d, -0.125);
  EXPECT_TRUE(IsEqualGuid(g, guid));
  EXPECT_EQ(c, "c-text");
  EXPECT_EQ(s, "std text");
  EXPECT_EQ(w, u"wide \u00e9\u4e2d");
  EXPECT_EQ(bytes.Bytes(), Bytes(raw, raw + sizeof raw));
  EXPECT_TRUE(flag);
  EXPECT_EQ(empty, "");
  std::int32_t childValue = 0;
  std::string childText;
  nested.SelectKey(1).ReadInt32(childValue);
  nested.SelectNamedKey("c").ReadString(childText);
  EXPECT_EQ(childValue, -77);
  EXPECT_EQ(childText, "child");

  // The GUID is stored in memory order with Data1 to Data3 little-endian.
  std::uint8_t stored[16] = {};
  record.SelectKey(8).ReadRaw(stored, sizeof stored);
  const std::uint8_t expected[16] = {0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77,
                                     0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00};
  EXPECT_EQ(std::memcmp(stored, expected, 16), 0);
  // The text has 7 UTF-16 units of 2 bytes, and the stored NUL unit adds 2, which makes 16.
  EXPECT_EQ(record.SelectKey(11).GetDataSize(), 2u * 7 + 2);
}

// WriteNested leaves the child in write mode, while ReadNested puts its target into read mode
// whether or not the key was there.
TEST(SettingsTest, NestedRecordRoundTripAndAbsentKey) {
  Settings child;
  child.SelectKey(1).WriteInt32(11);
  child.SelectKey(2).WriteInt32(22);
  Settings parent;
  parent.SelectKey(100).WriteNested(child);
  EXPECT_FALSE(child.IsReadMode());
  ASSERT_TRUE(parent.SetMode(0));

  Settings fresh;
  parent.SelectKey(100).ReadNested(fresh);
  EXPECT_TRUE(fresh.IsReadMode());
  std::int32_t a = 0, b = 0;
  fresh.SelectKey(1).ReadInt32(a).SelectKey(2).ReadInt32(b);
  EXPECT_EQ(a, 11);
  EXPECT_EQ(b, 22);

  // A fresh target read from an absent key ends up readable but without bytes, so lookups in it
  // find nothing.
  Settings absent;
  parent.SelectKey(101).ReadNested(absent);
  EXPECT_TRUE(absent.IsReadMode());
  EXPECT_FALSE(absent.SelectKey(1).HasKey());
  EXPECT_EQ(absent.GetRecordSize(), 0u);

  // An absent key keeps what the child already held, now readable.
  Settings kept;
  kept.SelectKey(7).WriteInt32(70);
  parent.SelectKey(101).ReadNested(kept);
  std::int32_t c = 0;
  kept.SelectKey(7).ReadInt32(c);
  EXPECT_EQ(c, 70);
}

// With auto-increment on, a typed call uses the current number and then adds one: two writes from
// 0 land on keys 0 and 1 and leave 2. Reads advance even when the key is absent; otherwise one
// missing value would shift those read after it.
TEST(SettingsTest, AutoIncrementMovesTheNumericKeyOnAfterEveryTypedCall) {
  Settings record(true);
  record.SelectKey(0).WriteInt32(10).WriteInt32(11);
  EXPECT_EQ(record.GetKeyNumber(), 2);
  ASSERT_TRUE(record.SetMode(0));
  std::int32_t a = 0, b = 0, c = 5;
  record.SelectKey(0).ReadInt32(a).ReadInt32(b).ReadInt32(c);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 11);
  EXPECT_EQ(c, 5);
  EXPECT_EQ(record.GetKeyNumber(), 3); // the absent key 2 moved on as well

  // Named keys stay; the last number leads to a key nothing is stored under.
  Settings other(true);
  other.SelectNamedKey("n").WriteInt32(1);
  EXPECT_TRUE(other.IsNamedKey());
  EXPECT_EQ(other.GetKeyName(), "n");
  // 0xFFFF is the last number, and stepping past it does not wrap to 0. No key is selected
  // afterwards, so the next write is refused.
  other.SelectKey(0xFFFF).WriteInt32(2);
  EXPECT_FALSE(other.IsNumericKey());
  EXPECT_FALSE(other.IsNamedKey());
  const std::int32_t v = 3;
  EXPECT_FALSE(other.WriteRaw(&v, sizeof v));
}

// Handles its two members in the same order in both directions and names no key, so it depends on
// the record counting keys up by itself. Without that, both members would share one key and the
// text would be read back into the number. A new member put between them would change the key of
// the second.
class Pair : public unfs::ISerializable {
public:
  std::int32_t first = 0;
  std::string second;
  int Serialize(Settings& record, bool save) override {
    if (save)
      record.WriteInt32(first).WriteString(second);
    else
      record.ReadInt32(first).ReadString(second);
    return 1;
  }
};

TEST(SettingsTest, ObjectsAreStoredAsNestedRecordsWithImplicitKeys) {
  Pair source;
  source.first = 41;
  source.second = "forty-one";
  Settings record(true);
  // WriteObject moves the key on by two: the object is stored under 0 and the 99 under 2, which
  // leaves 3. ReadObject has to step by the same two, or the chained ReadInt32 below would look
  // under key 1 and leave its target at 0.
  record.SelectKey(0).WriteObject(source).WriteInt32(99);
  EXPECT_EQ(record.GetKeyNumber(), 3);
  ASSERT_TRUE(record.SetMode(0));

  Settings inner;
  // Opening the object as a plain nested record shows its keys: the first member lies under key 0.
  record.SelectKey(0).ReadNested(inner);
  std::int32_t first = 0;
  inner.SelectKey(0).ReadInt32(first);
  EXPECT_EQ(first, 41);

  Pair copy;
  std::int32_t after = 0;
  record.SelectKey(0).ReadObject(copy).ReadInt32(after);
  EXPECT_EQ(copy.first, 41);
  EXPECT_EQ(copy.second, "forty-one");
  EXPECT_EQ(after, 99);
}

// Loading keeps the bytes as they are, both entries for key 1 included, instead of rebuilding them
// from what can be looked up.
TEST(SettingsTest, LoadedBytesAreGivenBackUnchanged) {
  Settings source;
  source.SelectKey(1).WriteInt32(1);
  source.SelectNamedKey("name").WriteWString(u"value");
  source.SelectKey(1).WriteDouble(3.0);
  const Bytes bytes = RecordBytes(source);

  Settings record;
  ASSERT_TRUE(record.LoadFromBytes(MemoryReadStream(bytes.data(), bytes.size())));
  EXPECT_TRUE(record.IsReadMode());
  MemoryReadStream out;
  const std::uint8_t prefix = 0xAB;
  // GetRecordBytes must add to the stream, not replace it, so one byte is put in first and has to
  // survive in front of the record.
  out.Append(&prefix, 1);
  ASSERT_TRUE(record.GetRecordBytes(out));
  ASSERT_EQ(out.Size(), bytes.size() + 1);
  EXPECT_EQ(out.Data()[0], 0xAB);
  EXPECT_EQ(Bytes(out.Bytes().begin() + 1, out.Bytes().end()), bytes);

  // An empty buffer keeps the bytes held and only indexes them again.
  EXPECT_TRUE(record.LoadFromBytes(MemoryReadStream()));
  EXPECT_EQ(RecordBytes(record), bytes);
  // Key 1 was written twice; the lookup has to give the later double, not the integer before it.
  double d = 0;
  record.SelectKey(1).ReadDouble(d);
  EXPECT_EQ(d, 3.0);
}

TEST(SettingsTest, ModeSwitchesAndTheFillBuffer) {
  Settings source;
  source.SelectKey(4).WriteInt16(0x0404);
  const Bytes bytes = RecordBytes(source);

  Settings record;
  // GetBuffer makes room for a finished record that the caller copies in. SetMode(0) has to come
  // after the copy, as it indexes the bytes present at that moment.
  std::uint8_t* p = record.GetBuffer(bytes.size());
  ASSERT_NE(p, nullptr);
  std::memcpy(p, bytes.data(), bytes.size());
  ASSERT_TRUE(record.SetMode(0));
  std::int16_t v = 0;
  record.SelectKey(4).ReadInt16(v);
  EXPECT_EQ(v, 0x0404);

  // GetBuffer(0) hands out the bytes in write mode; later entries append to them.
  EXPECT_EQ(record.GetBuffer(0), record.GetRecordData());
  EXPECT_FALSE(record.IsReadMode());
  // The new entry goes behind the copied one, and the count in the header rises from 1 to 2.
  record.SelectKey(5).WriteInt8(5);
  EXPECT_EQ(U32At(RecordBytes(record), 4), 2u);

  // A buffer too short for a header takes no entries and indexes to nothing.
  Settings shortRecord;
  ASSERT_NE(shortRecord.GetBuffer(3), nullptr);
  const std::int32_t x = 1;
  EXPECT_FALSE(shortRecord.SelectKey(0).WriteRaw(&x, sizeof x));
  EXPECT_EQ(shortRecord.GetRecordSize(), 3u);
  EXPECT_FALSE(shortRecord.SetMode(0));

  // SetMode(1) starts over and drops the bytes, unlike GetBuffer(0), which also turns to write
  // mode but keeps them.
  EXPECT_TRUE(record.SetMode(1));
  EXPECT_EQ(record.GetRecordSize(), 0u);
  record.SelectKey(6).WriteInt8(1);
  // Clear also resets the selected key, from 6 back to 0. With no bytes left, Reindex reports
  // false.
  record.Clear();
  EXPECT_EQ(record.GetRecordSize(), 0u);
  EXPECT_EQ(record.GetKeyNumber(), 0);
  EXPECT_FALSE(record.Reindex());
}

// SelectKeyValue refuses a number that does not fit 16 bits and leaves no usable key, so the write
// after 0x10000 fails, while SelectKey cuts 0x10005 to 5. A null name leaves no usable key either.
TEST(SettingsTest, KeyValueAndComposedKeys) {
  Settings record;
  record.SelectKeyValue(0xFFFF).WriteInt32(1);
  const std::int32_t v = 2;
  EXPECT_FALSE(record.SelectKeyValue(0x10000).WriteRaw(&v, sizeof v));
  EXPECT_FALSE(record.SelectNamedKey(static_cast<const char*>(nullptr)).WriteRaw(&v, sizeof v));
  // A composed key is an ordinary name with a dot between its parts, so 1 and 2 give "1.2", which
  // SelectNamedKey finds below.
  record.SelectComposedKey(1, 2).WriteInt32(12);
  record.SelectComposedKey(-3, "abc").WriteInt32(3);
  record.SelectComposedKey(7, std::string(400, 'z')).WriteInt32(7);
  record.SelectKey(0x10005).WriteInt32(5); // only the low 16 bits count
  ASSERT_TRUE(record.SetMode(0));

  std::int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  record.SelectKey(0xFFFF).ReadInt32(a);
  record.SelectNamedKey("1.2").ReadInt32(b);
  record.SelectNamedKey("-3.abc").ReadInt32(c);
  // The composed name was cut to kMaxComposedKeyLength characters, and "7." takes two of them.
  record.SelectNamedKey("7." + std::string(Settings::kMaxComposedKeyLength - 2, 'z')).ReadInt32(d);
  record.SelectKey(5).ReadInt32(e);
  // Cut to 16 bits, 0x1FFFF would be 0xFFFF and give 1; f stays 0 because the number is refused.
  record.SelectKeyValue(0x1FFFF).ReadInt32(f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(d, 7);
  EXPECT_EQ(e, 5);
  EXPECT_EQ(f, 0);
  EXPECT_FALSE(record.HasKey());
}

// The 16-bit name length counts the NUL, so the longest name has 65534 characters and one more is
// refused.
TEST(SettingsTest, SizesBeyondTheFieldsAreRefused) {
  Settings record;
  const std::uint8_t byte = 1;
  record.SelectNamedKey(std::string(Settings::kMaxKeyNameLength, 'n'));
  EXPECT_TRUE(record.WriteRaw(&byte, 1));
  record.SelectNamedKey(std::string(Settings::kMaxKeyNameLength + 1, 'n'));
  EXPECT_FALSE(record.WriteRaw(&byte, 1));
  // The size checks come before any byte is read, so a one-byte source is enough here.
  EXPECT_FALSE(record.SelectKey(1).WriteRaw(&byte, 0xFFFFFFFFu - 17));
  // The overhead for "ab" is 14 + 3 = 17 bytes, so this size brings the entry to 0x100000000, one
  // more than 32 bits hold. The numeric key above has 18 bytes of overhead and reaches the same
  // sum with 17.
  EXPECT_FALSE(record.SelectNamedKey("ab").WriteRaw(&byte, 0xFFFFFFFFu - 16));
  // A null source is refused when bytes are asked for but accepted with size 0, which stores an
  // entry without data that HasKey still finds.
  EXPECT_FALSE(record.SelectKey(1).WriteRaw(nullptr, 1));
  EXPECT_TRUE(record.SelectKey(2).WriteRaw(nullptr, 0));
  const Bytes bytes = RecordBytes(record);
  EXPECT_EQ(U32At(bytes, 4), 2u);
  // Only the two accepted writes count: 14 + 65535 + 1 for the long name with its NUL and one data
  // byte, and 18 for the entry without data.
  EXPECT_EQ(bytes.size(), 8u + 14 + 65535 + 1 + 18);

  ASSERT_TRUE(record.SetMode(0));
  std::uint8_t got = 0;
  record.SelectNamedKey(std::string(Settings::kMaxKeyNameLength, 'n')).ReadInt8(got);
  EXPECT_EQ(got, 1);
  EXPECT_TRUE(record.SelectKey(2).HasKey());
}

// The last argument of SerializeValue picks the direction: true writes the value, false reads into
// it. A read of an absent key returns false, so a caller can tell a missing value from a stored
// one.
TEST(SettingsTest, SerializeValueExchangesPlainValues) {
  Settings record;
  std::uint8_t b = 0xB1;
  std::uint16_t w = 0xB2B2;
  std::int32_t i = -3;
  double d = 6.5;
  EXPECT_TRUE(unfs::SerializeValue(record.SelectKey(1), &b, true));
  EXPECT_TRUE(unfs::SerializeValue(record.SelectKey(2), &w, true));
  EXPECT_TRUE(unfs::SerializeValue(record.SelectKey(4), &i, true));
  EXPECT_TRUE(unfs::SerializeValue(record.SelectKey(8), &d, true));
  EXPECT_EQ(record.GetKeyNumber(), 8);
  ASSERT_TRUE(record.SetMode(0));
  // Cleared so that the values checked below can only come from the record.
  b = 0;
  w = 0;
  i = 0;
  d = 0;
  EXPECT_TRUE(unfs::SerializeValue(record.SelectKey(1), &b, false));
  EXPECT_TRUE(unfs::SerializeValue(record.SelectKey(2), &w, false));
  EXPECT_TRUE(unfs::SerializeValue(record.SelectKey(4), &i, false));
  EXPECT_TRUE(unfs::SerializeValue(record.SelectKey(8), &d, false));
  EXPECT_FALSE(unfs::SerializeValue(record.SelectKey(9), &d, false));
  EXPECT_EQ(b, 0xB1);
  EXPECT_EQ(w, 0xB2B2);
  EXPECT_EQ(i, -3);
  EXPECT_EQ(d, 6.5);
}

TEST(SettingsTest, LoadFromFileReadsTheWholeFile) {
  const storage_test::ScratchFolder scratch;
  const std::filesystem::path& folder = scratch.Path();
  Settings source;
  source.SelectKey(3).WriteInt32(33);
  const Bytes bytes = RecordBytes(source);
  {
    // The inner scope closes both streams, which flushes the bytes before the record loads the
    // file.
    std::ofstream out(folder / "Record.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    std::ofstream empty(folder / "empty.dat", std::ios::binary);
  }
  const std::u16string base = platform::FromFsPath(folder);

  Settings record;
  // Stored names may differ in case from the disk.
  ASSERT_TRUE(record.LoadFromFile(base + u"\\record.DAT"));
  std::int32_t v = 0;
  record.SelectKey(3).ReadInt32(v);
  EXPECT_EQ(v, 33);

  // A failed load does not keep the old record: its bytes are gone and key 3 is no longer found.
  // An empty file and a folder in place of a file fail as well.
  EXPECT_FALSE(record.LoadFromFile(base + u"/missing.dat"));
  EXPECT_EQ(record.GetRecordSize(), 0u);
  EXPECT_FALSE(record.SelectKey(3).HasKey());
  EXPECT_FALSE(record.LoadFromFile(base + u"/empty.dat"));
  EXPECT_FALSE(record.LoadFromFile(base));

  MemoryReadStream stream;
  EXPECT_TRUE(stream.LoadFile(base + u"/Record.dat"));
  EXPECT_EQ(stream.Bytes(), bytes);
  EXPECT_FALSE(stream.LoadFile(base + u"/empty.dat"));
  EXPECT_TRUE(stream.Empty());
}

// A valid record of three entries: key 1 = 11 at offset 8 (22 bytes), name "n" = 22 at
// offset 30 (20 bytes), key 3 = 33 at offset 50 (22 bytes); 72 bytes in all.
Bytes ThreeEntries() {
  Settings record;
  record.SelectKey(1).WriteInt32(11);
  record.SelectNamedKey("n").WriteInt32(22);
  record.SelectKey(3).WriteInt32(33);
  return RecordBytes(record);
}

// Entries are taken from the front up to the first whose sizes do not fit; those before it stay
// readable and those after it are lost, even if intact. In this table only a header cut short
// makes the load itself fail.
TEST(SettingsTest, MalformedRecordsAreReadOnlyAsFarAsTheirEntriesFit) {
  // The count in the header is just an upper limit: 1000 still ends after the third entry because
  // the bytes run out, while 2 hides the third. A data size of 0xFFFFFFFF could wrap in a 32-bit
  // sum, and an entry size of 0 would never move the walk forward, so both have to be rejected
  // before use.
  struct Case {
    const char* what;
    // Changes the 72 bytes in place. For the entry at 30, offset 34 is the entry size, 38 the name
    // length, 40 the data size and 45 the NUL of the name; the entry at 50 has its sizes at 54 and
    // 60.
    void (*damage)(Bytes&);
    // The expected result of LoadFromBytes, which is true even when no entry can be read, as with
    // a header alone.
    bool indexes;
    // Which keys should still be found. A data size of 5 at offset 40 needs 14 + 2 + 5 = 21 bytes
    // in an entry of 20, so the named and the third entry are lost. With the number 0x10001 the
    // sizes fit, so only that entry is passed over, and it is not cut to 1.
    bool first, named, third;
  } cases[] = {
      {"intact", [](Bytes&) {}, true, true, true, true},
      {"truncated header", [](Bytes& b) { b.resize(6); }, false, false, false, false},
      {"header only", [](Bytes& b) { b.resize(8); }, true, false, false, false},
      {"count too large", [](Bytes& b) { PutU32(b, 4, 1000); }, true, true, true, true},
      {"count smaller", [](Bytes& b) { PutU32(b, 4, 2); }, true, true, true, false},
      {"count zero", [](Bytes& b) { PutU32(b, 4, 0); }, true, false, false, false},
      {"entry size past end", [](Bytes& b) { PutU32(b, 34, 0x7FFFFFFF); }, true, true, false,
       false},
      {"entry size one past end", [](Bytes& b) { PutU32(b, 54, 23); }, true, true, true, false},
      {"data size past entry", [](Bytes& b) { PutU32(b, 40, 5); }, true, true, false, false},
      {"huge data size", [](Bytes& b) { PutU32(b, 60, 0xFFFFFFFF); }, true, true, true, false},
      {"entry size below head", [](Bytes& b) { PutU32(b, 34, 13); }, true, true, false, false},
      {"numeric key past entry", [](Bytes& b) { PutU32(b, 12, 17); }, true, false, false, false},
      {"name without NUL", [](Bytes& b) { b[45] = 'x'; }, true, true, false, false},
      {"name past entry", [](Bytes& b) { PutU16(b, 38, 200); }, true, true, false, false},
      {"zero entry size", [](Bytes& b) { PutU32(b, 34, 0); }, true, true, false, false},
      {"zero first entry size", [](Bytes& b) { PutU32(b, 12, 0); }, true, false, false, false},
      {"cut inside last entry", [](Bytes& b) { b.resize(70); }, true, true, true, false},
      {"cut inside a head", [](Bytes& b) { b.resize(56); }, true, true, true, false},
      {"number beyond 16 bits", [](Bytes& b) { PutU32(b, 22, 0x10001); }, true, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = ThreeEntries();
    ASSERT_EQ(bytes.size(), 72u);
    c.damage(bytes);
    // An exact-size copy, so that a read past the end is caught by the address sanitizer.
    Settings record;
    EXPECT_EQ(record.LoadFromBytes(MemoryReadStream(bytes.data(), bytes.size())), c.indexes);
    std::int32_t first = 0, named = 0, third = 0;
    record.SelectKey(1).ReadInt32(first);
    record.SelectNamedKey("n").ReadInt32(named);
    record.SelectKey(3).ReadInt32(third);
    EXPECT_EQ(first, c.first ? 11 : 0);
    EXPECT_EQ(named, c.named ? 22 : 0);
    EXPECT_EQ(third, c.third ? 33 : 0);
    // The results of these reads are not compared; they take other read paths over the damaged
    // bytes, one with a target larger than the stored data.
    std::string text;
    Settings nested;
    std::uint8_t big[64];
    record.SelectKey(1).ReadString(text).ReadNested(nested);
    record.SelectKey(3).ReadRaw(big, sizeof big);
    // Neither loading nor reading repairs anything: the damaged bytes come back as given.
    EXPECT_EQ(RecordBytes(record), bytes);
  }
}

} // namespace
