/*
 * Checks how property records store, copy and merge their fields, how one rectangle is aligned
 * inside another, and what a head record registers and saves. The storage tests write with a last
 * argument of 1, switch the settings object to mode 0 and then load with 0. Copying and merging
 * meet in the unset markers: a merge leaves a marker where its records differ, and a copy into a
 * record whose mask flag is 1 skips marked fields, so a mixed selection does not overwrite them.
 */
#include "model/field_record.h"
#include "model/property_base.h"
#include "model/prt_head.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A small line-like record: a width that is unset below 0.1, a colour with the int marker, a
// path text and a line-end byte that is copied and merged but not stored.
class TestLineRecord : public CFieldRecord<TestLineRecord, kMergedRecordTraits> {
public:
  TestLineRecord() : CFieldRecord(2) {}
  TestLineRecord(double w, int c) : CFieldRecord(2), width(w), colour(c) {}

  // The list is static and hands out pointers to members, so it belongs to no instance. A new
  // member has to be listed here, or operations that work through the list will not see it.
  template <class V> static void Fields(V& v) {
    v(1, &TestLineRecord::width, FieldLineWidth{});
    v(2, &TestLineRecord::colour, FieldInt{});
    v(3, &TestLineRecord::path, FieldWideText{});
    v(kFieldNotStored, &TestLineRecord::cap, FieldByte{});
  }

  double width = 1.0;
  int colour = 0;
  std::u16string path;
  BYTE cap = 0;
};

TEST(PropertyBaseTest, BaseKeysRoundTripWhileFlagWord1AndMaskStayTheReaders) {
  CPropertyBase source(31);
  source.SetState(PropertyStateInherit);
  source.SetFlagWord1(7);
  source.SetFlagWord2(9);
  source.SetMaskFlag(1);
  unfs::Settings record;
  EXPECT_EQ(source.Serialize(kSerializeAll, record, 1), 1);
  // The settings object has just been written to, so it is switched to mode 0 before its keys are
  // read.
  record.SetMode(0);
  std::int32_t raw = 0;
  record.SelectKey(1000).ReadInt32(raw);
  EXPECT_EQ(raw, 31);
  record.SelectKey(1001).ReadInt32(raw);
  EXPECT_EQ(raw, 9);
  record.SelectKey(1002).ReadInt32(raw);
  // Inherit is stored as 2, the same number the reader reports below.
  EXPECT_EQ(raw, 2);

  CPropertyBase reader;
  // The value 3 differs from both the source's 7 and the default 1, so a load that touched this
  // word would show.
  reader.SetFlagWord1(3);
  EXPECT_EQ(reader.Serialize(kSerializeAll, record, 0), 1);
  EXPECT_EQ(reader.GetTypeId(), 31);
  EXPECT_EQ(reader.GetSecondTypeId(), -1) << "the second type id is copied, never stored";
  EXPECT_EQ(reader.GetFlagWord2(), 9);
  EXPECT_EQ(reader.GetState(), 2);
  EXPECT_EQ(reader.GetFlagWord1(), 3);
  EXPECT_EQ(reader.GetMaskFlag(), 0);

  // Absent keys leave the fields as they were.
  unfs::Settings empty;
  empty.SetMode(0);
  reader.Serialize(kSerializeAll, empty, 0);
  EXPECT_EQ(reader.GetTypeId(), 31);
}

TEST(PropertyBaseTest, DefaultsOfTheVirtualTable) {
  CPropertyBase record;
  EXPECT_EQ(record.GetTypeId(), -1);
  EXPECT_EQ(record.GetState(), PropertyStateSet);
  EXPECT_EQ(record.GetFlagWord1(), 1);
  EXPECT_EQ(record.GetFlagWord2(), 1);
  EXPECT_EQ(record.Clone(), nullptr);
  // The base class reports no equality even for the same object; a derived record has to supply
  // its own comparison.
  EXPECT_EQ(record.IsEqual(&record), 0);
  EXPECT_EQ(record.CanMerge(), 1);
  EXPECT_EQ(record.AffectsLayout(), 0);
  EXPECT_EQ(record.Execute(), 0);
  EXPECT_EQ(record.GetHitTestCode(), 0);
  EXPECT_EQ(record.Matches(nullptr), 1);
  EXPECT_TRUE(record.GetVariableFieldOffset(1).IsNone());
  // Init writes both type ids, whereas loading from storage leaves the second one at -1.
  record.Init(44);
  EXPECT_EQ(record.GetTypeId(), 44);
  EXPECT_EQ(record.GetSecondTypeId(), 44);
}

TEST(PropertyBaseTest, StateDifferenceIgnoresInherit) {
  struct Case {
    int a, b;
    bool different;
  };
  // Inherit (2) matches both on and off, while unset (-1) counts as a state of its own and differs
  // from 1.
  for (const Case& c : std::vector<Case>{
           {1, 2, false}, {2, 0, false}, {1, 0, true}, {1, 1, false}, {-1, 1, true}}) {
    CPropertyBase x, y;
    x.SetState(c.a);
    y.SetState(c.b);
    EXPECT_EQ(x.IsStateDifferent(y), c.different) << c.a << " vs " << c.b;
  }
}

TEST(PropertyBaseTest, MaskedCopySkipsUnsetStateAndMarkedFields) {
  // A width of 0.0 lies below the 0.1 limit and -1 is the colour marker. With the text marker and
  // the byte 255 below, the whole record is marked as mixed.
  TestLineRecord merged(0.0, -1);
  merged.SetState(PropertyStateUnset);
  merged.path = PropertyUnsetMarker::Text();
  merged.cap = 255;

  TestLineRecord target(3.0, 0x123456);
  target.path = u"a.png";
  target.cap = 4;
  // The mask flag belongs to the receiving record: the same source copied into a record without it
  // overwrites everything further down.
  target.SetMaskFlag(1);
  target.CopyFrom(merged);
  EXPECT_EQ(target.GetState(), PropertyStateSet);
  EXPECT_EQ(target.width, 3.0);
  EXPECT_EQ(target.colour, 0x123456);
  EXPECT_EQ(target.path, u"a.png");
  EXPECT_EQ(target.cap, 4);

  TestLineRecord plain(3.0, 0x123456);
  plain.CopyFrom(merged); // mask flag 0: everything, the -1 state included
  EXPECT_EQ(plain.GetState(), PropertyStateUnset);
  EXPECT_EQ(plain.width, 0.0);
  EXPECT_EQ(plain.colour, -1);
}

TEST(PropertyBaseTest, MergingThreeRecordsMarksWhatDiffers) {
  TestLineRecord a(1.0, 5), b(1.0, 5), c(2.0, 5);
  c.SetState(PropertyStateOff);
  TestLineRecord mixed;
  mixed.MergeMixed(nullptr, 1); // nothing for a null record
  EXPECT_EQ(mixed.width, 1.0);
  // The second argument is 1 for the first record, which is taken over as it is, and 0 for later
  // ones, which are compared with what has been gathered so far.
  mixed.MergeMixed(&a, 1);
  EXPECT_EQ(mixed.GetMaskFlag(), 0);
  mixed.MergeMixed(&b, 0);
  EXPECT_EQ(mixed.width, 1.0);
  mixed.MergeMixed(&c, 0);
  // Widths 1.0 and 2.0 differ, so the merged width becomes 0.0, the unset value. The colour is 5
  // in all three and survives, while states 1 and 0 give unset.
  EXPECT_EQ(mixed.width, 0.0);
  EXPECT_EQ(mixed.colour, 5);
  EXPECT_EQ(mixed.GetState(), PropertyStateUnset);

  TestLineRecord child(4.0, 9);
  child.SetMaskFlag(1);
  child.CopyFrom(mixed);
  EXPECT_EQ(child.width, 4.0) << "an unset width leaves the child's own";
  EXPECT_EQ(child.colour, 5);
  EXPECT_EQ(child.GetState(), PropertyStateSet);

  // This merge has no difference, so the child's width goes from 4.0 to 1.0. It guards against a
  // real width of 1 being taken for a marker.
  TestLineRecord same;
  same.MergeMixed(&a, 1);
  same.MergeMixed(&b, 0);
  child.CopyFrom(same);
  EXPECT_EQ(child.width, 1.0) << "a merged width of 1 is copied";
}

TEST(PropertyBaseTest, UnsetMarkers) {
  EXPECT_TRUE(IsUnsetDouble(PropertyUnsetMarker::Double()));
  // Zero is a real value for a plain double; the line width field has its own rule, with values
  // below 0.1 unset.
  EXPECT_FALSE(IsUnsetDouble(0.0));
  unsigned char bytes[8];
  double marker = PropertyUnsetMarker::Double();
  // Copying the bytes out checks the exact bit pattern, which a floating-point comparison would
  // not show.
  std::memcpy(bytes, &marker, 8);
  for (unsigned char byte : bytes) EXPECT_EQ(byte, 0x0F);
  EXPECT_TRUE(IsUnsetText(std::u16string(1, u'\x0001')));
  EXPECT_FALSE(IsUnsetText(u""));
}

TEST(PropertyBaseTest, AssignFromCopiesThroughARecord) {
  CPropertyBase source(12);
  source.SetState(PropertyStateOff);
  source.SetFlagWord2(0);
  source.SetFlagWord1(5);
  CPropertyBase target;
  // AssignFrom goes through the stored form, unlike CopyFrom, so a field without a key keeps the
  // target's value: flag word 1 stays at its default 1 and does not become 5.
  target.AssignFrom(source);
  EXPECT_EQ(target.GetTypeId(), 12);
  EXPECT_EQ(target.GetState(), PropertyStateOff);
  EXPECT_EQ(target.GetFlagWord2(), 0);
  EXPECT_EQ(target.GetFlagWord1(), 1) << "flag word 1 is not stored";
}

TEST(AlignRectInRectTest, PlacesBySizeAndCode) {
  struct Case {
    int code;
    RECT rect;
    LONG left, top;
  };
  // The odd size leaves 7 spare pixels around a 4-pixel rectangle, so centring has to truncate: 7
  // / 2 is 3.
  const RECT frame{0, 0, 11, 11};
  // Only the size of the input rectangle matters: {5, 5, 9, 9} with code 1 lands at the origin. A
  // 14-pixel rectangle centred in 11 gets (11 - 14) / 2 = -1, and codes outside 0 to 8 fall back
  // to the frame's top-left corner.
  const std::vector<Case> cases = {
      {0, {0, 0, 4, 4}, 3, 3}, {0, {0, 0, 14, 14}, -1, -1}, {1, {5, 5, 9, 9}, 0, 0},
      {2, {0, 0, 4, 4}, 0, 3}, {3, {0, 0, 4, 4}, 0, 7},     {4, {0, 0, 4, 4}, 3, 0},
      {5, {0, 0, 4, 4}, 3, 7}, {6, {0, 0, 4, 4}, 7, 0},     {7, {0, 0, 4, 4}, 7, 3},
      {8, {0, 0, 4, 4}, 7, 7}, {9, {2, 2, 6, 6}, 0, 0},     {-1, {0, 0, 4, 4}, 0, 0},
  };
  for (const Case& c : cases) {
    const RECT r = AlignRectInRect(c.code, frame, c.rect);
    EXPECT_EQ(r.left, c.left) << "code " << c.code;
    EXPECT_EQ(r.top, c.top) << "code " << c.code;
    EXPECT_EQ(r.Width(), c.rect.Width());
    EXPECT_EQ(r.Height(), c.rect.Height());
  }
  // Halves truncate toward zero: (1 - 0 - 4) / 2 is -1, not -2.
  EXPECT_EQ(AlignRectInRect(0, RECT{0, 0, 1, 1}, RECT{0, 0, 4, 4}).left, -1);
}

TEST(AlignRectInRectTest, CommandIdentifierTable) {
  EXPECT_EQ(GetAlignmentCommandId(0, 0), 32982);
  EXPECT_EQ(GetAlignmentCommandId(8, 1), 393);
  EXPECT_EQ(GetAlignmentCommandId(4, 2), 33681);
  // Code 9 and column 3 are the first values past the table, and both give 0.
  EXPECT_EQ(GetAlignmentCommandId(9, 0), 0);
  EXPECT_EQ(GetAlignmentCommandId(0, 3), 0);
}

// Collects what a record registers.
struct RecordingRegistry : IInnerVariableRegistry {
  // The info is stored by value and in call order, so the tests can check both content and
  // sequence after registration has returned.
  void RegisterInnerVariable(const InnerVariableInfo& info) override { infos.push_back(info); }
  std::vector<InnerVariableInfo> infos;
};

TEST(PrtHeadTest, RegistersDisableThenVisibleOnlyForShownKinds) {
  CPrtHead head;
  for (int type : {14, 16, 19, 21, 40}) {
    RecordingRegistry registry;
    head.RegisterVariables(registry, type);
    EXPECT_TRUE(registry.infos.empty()) << type;
  }
  RecordingRegistry registry;
  head.RegisterVariables(registry, 3);
  // An assertion, because the indexed reads below need both entries to exist.
  ASSERT_EQ(registry.infos.size(), 2u);
  EXPECT_EQ(registry.infos[0].id, 3);
  EXPECT_EQ(registry.infos[0].valueType, 4);
  EXPECT_EQ(registry.infos[1].id, 1);
  EXPECT_EQ(registry.infos[1].valueType, 5);
  for (const auto& info : registry.infos) {
    EXPECT_EQ(info.parent, &head);
    EXPECT_EQ(info.propertyId, 10000);
    EXPECT_EQ(info.accessFlags, 255);
    EXPECT_FALSE(info.initialValue.has_value());
  }
  // Both variables share one field and differ in the bit, so a write to one must leave the other
  // bit alone.
  EXPECT_EQ(head.GetVariableFieldOffset(1).bit, 0);
  EXPECT_EQ(head.GetVariableFieldOffset(3).bit, 1);
  EXPECT_EQ(head.GetVariableFieldOffset(3).field, head.GetVariableFieldOffset(1).field);
  EXPECT_TRUE(head.GetVariableFieldOffset(2).IsNone());
}

TEST(PrtHeadTest, StoredFormAndLegacyName) {
  CPrtHead head;
  EXPECT_EQ(head.GetTypeId(), 10000);
  EXPECT_EQ(head.GetFlagWord1(), 0);
  head.SetName(u"Button 1");
  head.SetFlags(3);
  unfs::Settings record;
  head.Serialize(kSerializeAll, record, 1);
  record.SetMode(0);
  CPrtHead back;
  back.Serialize(kSerializeAll, record, 0);
  EXPECT_EQ(back.GetName(), u"Button 1");
  EXPECT_EQ(back.GetFlags(), 3);

  unfs::Settings legacy;
  legacy.SelectKey(2).WriteWString(u"wide");
  // The narrow text is written after the wide one, yet key 0 wins by its number. Its byte 0xE9 has
  // to come back as U+00E9.
  legacy.SelectKey(0).WriteString("caf\xe9");
  legacy.SetMode(0);
  back.Serialize(kSerializeAll, legacy, 0);
  EXPECT_EQ(back.GetName(), u"caf\u00e9") << "key 0 wins over key 2";
  // The legacy record has no flags, so the 3 from the previous load stays.
  EXPECT_EQ(back.GetFlags(), 3);

  auto clone = head.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(static_cast<CPrtHead&>(*clone).GetName(), u"Button 1");
}

} // namespace
