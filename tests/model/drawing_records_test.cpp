// The drawing and project records: stored form, defaults by owner type and state kind, copies,
// comparisons, merging and change application.

#include "model/property_factory.h"
#include "model/prt_background.h"
#include "model/prt_effects.h"
#include "model/prt_flooding.h"
#include "model/prt_geometry.h"
#include "model/prt_line.h"
#include "model/prt_project.h"
#include "model/prt_shadow.h"
#include "model/prt_shape.h"
#include "record_test_util.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

using record_test::Bytes;
using record_test::Load;
using record_test::OwnLayout;
using record_test::Save;
using Layout = std::vector<std::pair<std::uint32_t, std::size_t>>;

// The reference form of dynamic_cast throws std::bad_cast on a wrong class, so a type number that
// the factory maps to another record fails the test instead of reading foreign memory.
template <class T> T& As(CPropertyBase& record) {
  return dynamic_cast<T&>(record);
}

// One record type: how to make it, how to give every field a value unlike any default, and the
// own keys (with their sizes) it writes, in order.
struct RecordCase {
  // Shown in failure traces, and also compared as text in the round-trip test, which exempts
  // "view" and "advanced settings" from its clone check. Renaming either one means changing that
  // condition too.
  const char* name;
  // Called several times per case, for the source, the load target and the assignment target, so
  // each call has to give a fresh record with the same defaults.
  std::function<std::unique_ptr<CPropertyBase>()> make;
  std::function<void(CPropertyBase&)> change;
  // Pairs of key and byte count. The base keys 1000 to 1002 are not listed here; the round-trip
  // test checks those separately.
  Layout layout;
};

std::vector<RecordCase> AllRecords() {
  // Binds the type number now and creates the record later. Owner type 3 and state kind 1 are
  // fixed, so the values set by the change functions have to differ from the defaults of that
  // combination.
  auto factory = [](int type) { return [type] { return CreatePropertyRecord(type, 3, 1); }; };
  std::vector<RecordCase> cases;
  // Key 8 is listed twice: eight bytes for the fourth double, then four for the flags. The double
  // 1.0 has the bits 0x3FF00000 00000000, so flags of 0 leave its low half as it was and the
  // second save writes 1.0 again. Any other flags value would change the eight-byte entry and
  // break the byte comparison.
  cases.push_back({"position",
                   factory(1),
                   [](CPropertyBase& r) {
                     auto& p = As<CPrtPosition>(r);
                     p.SetRect(-3, 4, 50, 60);
                     p.SetDouble(0, 0.25);
                     p.SetDouble(1, -1.5);
                     p.SetDouble(2, 2.0);
                     // Reading key 8 as a double takes only the flags' four bytes: the fourth
                     // double keeps the reader's high half, so it is left at its default 1.0.
                     p.SetPositionFlags(0);
                   },
                   {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {8, 4}}});
  // Shared by types 2 and 30, which are both CPrtLine objects and store the same keys.
  auto line = [](CPropertyBase& r) {
    auto& l = As<CPrtLine>(r);
    l.SetWidth(3.25);
    l.SetColor(0x102030);
    l.SetStyle(4);
    l.SetOpacity(40);
    l.SetStartMarker(1);
    l.SetEndMarker(8);
    l.SetMarkerSize(77);
  };
  // Seven setters above, seven entries here. The numbering skips key 6, so an entry's position in
  // this list is not its key.
  const Layout lineLayout{{1, 8}, {2, 4}, {3, 4}, {4, 4}, {5, 1}, {7, 1}, {8, 1}};
  cases.push_back({"line", factory(2), line, lineLayout});
  cases.push_back({"outline", factory(30), line, lineLayout});
  // The nine values all differ, so a reader that mixed up two keys would change the bytes of the
  // second save.
  cases.push_back({"flooding",
                   factory(3),
                   [](CPropertyBase& r) {
                     auto& f = As<CPrtFlooding>(r);
                     f.kind = 3, f.opacity = 55, f.color1 = 0x010203, f.color2 = 0x040506;
                     f.midPoint = 20, f.centerX = -30, f.centerY = 40, f.angle = 135, f.size = 9;
                   },
                   {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {9, 4}}});
  // The path is stored as UTF-16 with its terminator: 19 characters plus one make 20 units, hence
  // 40 bytes for key 2. Changing the text changes that size. Keys 1 and 11 are not written.
  cases.push_back({"background",
                   factory(4),
                   [](CPropertyBase& r) {
                     auto& b = As<CPrtBackground>(r);
                     b.GetPath().AssignText(u"pictures\\%name%.png");
                     // The two percent switches and the tile switch go from their default of 1 to
                     // 0. The offset switches below go to 1 instead.
                     b.mode = 2, b.width = 30, b.widthInPercent = 0, b.height = 70;
                     b.heightInPercent = 0, b.tile = 0, b.alignment = 7, b.opacity = 60;
                     b.offsetX = -4, b.offsetXInPercent = 1, b.offsetY = 9, b.offsetYInPercent = 1;
                   },
                   {{2, 40},
                    {3, 4},
                    {4, 4},
                    {5, 4},
                    {6, 4},
                    {7, 4},
                    {8, 4},
                    {9, 4},
                    {10, 4},
                    {12, 4},
                    {13, 4},
                    {14, 4},
                    {15, 4}}});
  // Types 6 and 7 are both CPrtShadow, so one change function and one layout serve the two cases.
  auto shadow = [](CPropertyBase& r) {
    auto& s = As<CPrtShadow>(r);
    s.color = 0x0A0B0C, s.angle = 45, s.blur = 12, s.distance = 9, s.opacity = 33;
  };
  const Layout shadowLayout{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}};
  cases.push_back({"shadow", factory(6), shadow, shadowLayout});
  cases.push_back({"text shadow", factory(7), shadow, shadowLayout});
  cases.push_back({"roundness",
                   factory(13),
                   [](CPropertyBase& r) { As<CPrtRoundness>(r).SetRoundness(12); },
                   {{1, 4}}});
  cases.push_back({"margins",
                   factory(14),
                   [](CPropertyBase& r) {
                     auto& m = As<CPrtMargins>(r);
                     m.left = 1, m.top = 2, m.right = 3, m.bottom = 4;
                   },
                   {{1, 4}, {2, 4}, {3, 4}, {4, 4}}});
  // Same rule as for the background path: five characters and the terminator make six units, so 12
  // bytes.
  cases.push_back({"shape",
                   factory(16),
                   [](CPropertyBase& r) { As<CPrtShape>(r).GetPath().AssignText(u"m.bmp"); },
                   {{1, 12}}});
  cases.push_back({"ellipse form",
                   factory(17),
                   [](CPropertyBase& r) {
                     auto& e = As<CPrtEllipseForm>(r);
                     e.SetForm(1), e.SetStartAngle(10), e.SetEndAngle(200);
                   },
                   {{1, 4}, {2, 4}, {3, 4}}});
  cases.push_back({"effects",
                   factory(27),
                   [](CPropertyBase& r) {
                     auto& e = As<CPrtEffects>(r);
                     e.colorKeyOn = 1, e.keyColor = 0x00FF00, e.tolerance = 9;
                     e.hueShift = 50, e.saturationShift = -20, e.lightnessShift = 10;
                   },
                   {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}}});
  cases.push_back({"transform",
                   factory(28),
                   [](CPropertyBase& r) {
                     auto& t = As<CPrtTransform>(r);
                     t.SetScaleX(1.5), t.SetScaleY(0.75), t.SetSlant(-12);
                   },
                   {{1, 8}, {2, 8}, {3, 4}}});
  // This record and the view record have no keys of their own, so the change does nothing and the
  // layout is empty. Their round trip rests on the base keys alone.
  cases.push_back({"advanced settings", factory(10003), [](CPropertyBase&) {}, {}});
  cases.push_back(
      {"view", [] { return std::make_unique<CPrtViewIV>(); }, [](CPropertyBase&) {}, {}});
  // The sixteen bytes of the id are the numbers 1 to 16, each used once, so a swapped or dropped
  // byte shows up in the comparison.
  cases.push_back({"project general",
                   [] { return std::make_unique<CPrtProjectGeneral>(); },
                   [](CPropertyBase& r) {
                     As<CPrtProjectGeneral>(r).SetStartWindow(
                         GUID{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}});
                   },
                   {{1, 16}}});
  return cases;
}

// Save, load into a record of other defaults, save again: the same bytes, the own keys in the
// stored order, and the base keys 1000 to 1002 first.
TEST(DrawingRecordsTest, EveryRecordRoundTripsByteForByte) {
  for (const RecordCase& c : AllRecords()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CPropertyBase> source = c.make();
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(source, nullptr);
    c.change(*source);
    // Base values are set after the record's own, to numbers that have to survive saving, loading
    // and assigning along with them.
    source->SetState(2);
    source->SetFlagWord2(5);
    const Bytes first = Save(*source);
    EXPECT_EQ(OwnLayout(first), c.layout);
    const auto entries = record_test::Entries(first);
    // Guards the three index accesses below; a shorter list ends the test here.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, 1000u);
    EXPECT_EQ(entries[1].key, 1001u);
    EXPECT_EQ(entries[2].key, 1002u);

    std::unique_ptr<CPropertyBase> target = c.make();
    Load(*target, first);
    // Comparing the second save with the first covers all stored fields at once, without naming
    // them, so it works for each record type in the table.
    EXPECT_EQ(Save(*target), first);
    EXPECT_EQ(target->GetState(), 2);
    EXPECT_EQ(target->GetFlagWord2(), 5);

    // Clone and AssignFrom give the same record too.
    std::unique_ptr<CPropertyBase> clone = source->Clone();
    ASSERT_NE(clone, nullptr);
    // A clone of the advanced settings starts from defaults: its state is 1, while the source was
    // given 2, so its bytes differ from the saved ones. Both exempted records still have to return
    // a non-null clone.
    if (std::string(c.name) != "view" && std::string(c.name) != "advanced settings") {
      EXPECT_EQ(Save(*clone), first);
    }
    std::unique_ptr<CPropertyBase> assigned = c.make();
    assigned->AssignFrom(*source);
    // There is no exemption here: assignment carries the base values even for the two records
    // skipped above.
    EXPECT_EQ(Save(*assigned), first);
  }
}

TEST(DrawingRecordsTest, PositionFlagsShareKey8WithTheFourthDouble) {
  CPrtPosition source(3, 1);
  // 2.5 has the high half 0x40040000. That half does not survive the load, which is why the check
  // below expects the high half of 1.0 instead.
  source.SetDouble(3, 2.5);
  source.SetPositionFlags(3);
  const Bytes bytes = Save(source);
  CPrtPosition loaded(3, 1);
  Load(loaded, bytes);
  EXPECT_EQ(loaded.GetPositionFlags(), 3);
  std::uint64_t bits = 0;
  const double fourth = loaded.GetDouble(3);
  // Copies the bits of the double into an integer of the same size, which avoids reading it
  // through a pointer of another type. The whole value is then 0x3FF00000 00000003.
  std::memcpy(&bits, &fourth, 8);
  EXPECT_EQ(bits >> 32, 0x3FF00000u); // the high half of 1.0, the reader's own
  EXPECT_EQ(bits & 0xFFFFFFFFu, 3u);  // the flags
  // From then on the record is stable.
  EXPECT_EQ(Save(loaded), [&] {
    // A second reader also starts from 1.0, so its high half matches that of the first reader and
    // the flags supply the same low half. Saving it therefore repeats the bytes.
    CPrtPosition again(3, 1);
    Load(again, Save(loaded));
    return Save(again);
  }());
}

TEST(DrawingRecordsTest, DefaultsByOwnerTypeAndStateKind) {
  struct Case {
    const char* what;
    // The first three are the arguments for CreatePropertyRecord; the last is the state expected
    // from the new record.
    int type, owner, kind, state;
    // Left null when the state is the whole expectation; the loop tests for that, since calling an
    // empty std::function throws.
    std::function<bool(CPropertyBase&)> check;
  };
  // For kind 1 the state is 0 or 1 depending on record type and owner. Rows of kinds 2 and 3
  // expect state 2, the inheriting one, except the advanced settings, which stay at 1.
  const std::vector<Case> cases = {
      {"position", 1, 3, 1, 1, [](CPropertyBase& r) { return As<CPrtPosition>(r).IsEmpty(); }},
      {"position over", 1, 3, 2, 2, nullptr},
      {"roundness button", 13, 38, 1, 1,
       [](CPropertyBase& r) { return As<CPrtRoundness>(r).GetRoundness() == 25; }},
      {"roundness rectangle", 13, 3, 1, 0,
       [](CPropertyBase& r) { return As<CPrtRoundness>(r).GetRoundness() == 50; }},
      {"roundness over", 13, 38, 2, 2, nullptr},
      {"margins", 14, 30, 1, 0, [](CPropertyBase& r) { return As<CPrtMargins>(r).left == 5; }},
      {"ellipse", 17, 4, 0, 0,
       [](CPropertyBase& r) {
         auto& e = As<CPrtEllipseForm>(r);
         return e.GetForm() == 2 && e.GetStartAngle() == 215 && e.GetEndAngle() == 0;
       }},
      {"transform", 28, 12, 1, 0,
       [](CPropertyBase& r) { return As<CPrtTransform>(r).IsIdentity(); }},
      {"line polyline", 2, 2, 1, 1,
       [](CPropertyBase& r) {
         // Owner 2 gets a double-width black line, where the row for owner 3 expects width 1.0.
         auto& l = As<CPrtLine>(r);
         return l.GetStoredWidth() == 2.0 && l.GetMarkerSize() == 40 && l.GetColor() == 0;
       }},
      {"line curve", 2, 45, 1, 1,
       [](CPropertyBase& r) { return As<CPrtLine>(r).GetMarkerSize() == 40; }},
      {"line text", 2, 5, 1, 0,
       [](CPropertyBase& r) { return As<CPrtLine>(r).GetStoredWidth() == 1.0; }},
      {"line outline text", 2, 12, 1, 1,
       [](CPropertyBase& r) {
         auto& l = As<CPrtLine>(r);
         return l.GetStoredWidth() == 2.5 && l.GetColor() == 0xFFFFFF;
       }},
      {"outline of outline text", 30, 12, 1, 1,
       [](CPropertyBase& r) {
         // The width and colour match those of the plain line on the same owner. This row also
         // needs AffectsLayout to be true, while the line on owner 3 has to report false.
         auto& l = As<CPrtLine>(r);
         return l.GetStoredWidth() == 2.5 && l.GetColor() == 0xFFFFFF && r.AffectsLayout();
       }},
      {"line button", 2, 38, 1, 1,
       [](CPropertyBase& r) {
         auto& l = As<CPrtLine>(r);
         return l.GetStoredWidth() == 2.0 && l.GetColor() == 0x474747;
       }},
      {"line other", 2, 3, 1, 1,
       [](CPropertyBase& r) {
         auto& l = As<CPrtLine>(r);
         return l.GetStoredWidth() == 1.0 && l.GetStyle() == 1 && l.GetOpacity() == 100 &&
                !r.AffectsLayout();
       }},
      {"line text over", 2, 5, 3, 2, nullptr},
      {"fill polyline", 3, 2, 1, 0, nullptr},
      {"fill curve", 3, 45, 1, 0, nullptr},
      {"fill sub-window", 3, 10, 1, 1,
       [](CPropertyBase& r) { return As<CPrtFlooding>(r).color1 == 0xF5F5F5; }},
      {"fill outline text", 3, 12, 1, 1,
       [](CPropertyBase& r) {
         auto& f = As<CPrtFlooding>(r);
         return f.kind == 2 && f.color1 == 0x0000FF && f.color2 == 0xFF0000;
       }},
      {"fill page", 3, 14, 1, 1,
       [](CPropertyBase& r) {
         auto& f = As<CPrtFlooding>(r);
         return f.kind == 6 && f.color1 == 0xFFFFFF && f.color2 == 0x808080;
       }},
      {"fill picture", 3, 15, 1, 0,
       [](CPropertyBase& r) { return As<CPrtFlooding>(r).color1 == 0xFFFFFF; }},
      {"fill button", 3, 38, 1, 1,
       [](CPropertyBase& r) { return As<CPrtFlooding>(r).color1 == 0xE7E7E7; }},
      {"fill other", 3, 3, 1, 1,
       [](CPropertyBase& r) {
         auto& f = As<CPrtFlooding>(r);
         return f.color1 == 0xCDB398 && f.color2 == 0xE0FFFF && f.opacity == 100 &&
                f.midPoint == 50;
       }},
      {"background", 4, 3, 1, 0,
       [](CPropertyBase& r) {
         // The default size is a pair, 50 with the percent switch at 1. The merging and change
         // tests below start from these two numbers.
         auto& b = As<CPrtBackground>(r);
         return b.mode == 0 && b.width == 50 && b.widthInPercent == 1 && b.tile == 1 &&
                b.opacity == 100 && b.GetPath().GetTextCategory() == TextCategoryPath &&
                r.AffectsLayout();
       }},
      {"background picture", 4, 15, 1, 1, nullptr},
      {"background picture over", 4, 15, 2, 2, nullptr},
      {"shadow", 6, 3, 1, 0,
       [](CPropertyBase& r) {
         auto& s = As<CPrtShadow>(r);
         return s.color == 0x373737 && s.angle == 315 && s.blur == 30 && s.distance == 2 &&
                s.opacity == 75;
       }},
      {"shadow text", 6, 5, 1, 0, [](CPropertyBase& r) { return As<CPrtShadow>(r).blur == 15; }},
      {"shadow outline text", 6, 12, 1, 1,
       [](CPropertyBase& r) { return As<CPrtShadow>(r).blur == 20; }},
      {"text shadow of outline text", 7, 12, 1, 0,
       [](CPropertyBase& r) {
         // The type changes the defaults as well as the owner does: for owner 12 the blur is 15
         // here but 20 for type 6. The type number is checked because both types use one class.
         auto& s = As<CPrtShadow>(r);
         return s.blur == 15 && s.distance == 2 && r.GetTypeId() == 7;
       }},
      {"text shadow over", 7, 12, 2, 2, nullptr},
      {"effects", 27, 15, 1, 0,
       [](CPropertyBase& r) {
         auto& e = As<CPrtEffects>(r);
         return e.keyColor == 0xFFFFFF && e.tolerance == 2 && e.hueShift == 0;
       }},
      {"shape", 16, 38, 1, 0, nullptr},
      {"shape over", 16, 38, 3, 2, nullptr},
      {"advanced settings over", 10003, 37, 2, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CPropertyBase> record = CreatePropertyRecord(c.type, c.owner, c.kind);
    // A null record ends the whole test, so later rows are not run; a wrong state or default is
    // reported and the loop goes on.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetState(), c.state);
    if (c.check) {
      EXPECT_TRUE(c.check(*record));
    }
  }
  // Default constructors bypass the factory, so their base values are checked apart from the
  // table.
  EXPECT_EQ(CPrtProjectGeneral().GetState(), 1);
  EXPECT_EQ(CPrtViewIV().GetFlagWord1(), 0);
  EXPECT_EQ(CPrtLine().GetFlagWord1(), 1);
}

// --- Copies, comparisons, merging ------------------------------------------------------------

TEST(DrawingRecordsTest, ComparisonsFollowTheStatesAndEveryField) {
  // Both start in state 1 with the same defaults, so each step below adds one difference and the
  // result can be tied to it.
  CPrtLine a(3, 1), b(3, 1);
  EXPECT_EQ(a.IsEqual(&b), 1);
  b.SetState(2); // inherit never makes a difference
  EXPECT_EQ(a.IsEqual(&b), 1);
  // States 1 and 0 do count as different, unlike the inheriting state.
  b.SetState(0);
  EXPECT_EQ(a.IsEqual(&b), 0);
  // The state goes back to 1 first, so that the end marker is the sole difference left.
  b.SetState(1);
  b.SetEndMarker(3);
  EXPECT_EQ(a.IsEqual(&b), 0);
  CPrtFlooding fill(3, 1);
  EXPECT_EQ(a.IsEqual(&fill), 0);
  EXPECT_EQ(a.IsEqual(nullptr), 0);

  // Position and shape never compare equal; the shape still tells a difference.
  CPrtPosition p1, p2;
  EXPECT_EQ(p1.IsEqual(&p2), 0);
  CPrtShape s1, s2;
  EXPECT_EQ(s1.IsEqual(&s2), 0);
  // Two untouched shapes give 0 from IsEqual and false from IsDifferent, so one cannot be replaced
  // by the negation of the other.
  EXPECT_FALSE(s1.IsDifferent(s2));
  s2.GetPath().AssignText(u"x");
  EXPECT_TRUE(s1.IsDifferent(s2));

  CPrtBackground g1, g2;
  EXPECT_EQ(g1.IsEqual(&g2), 1);
  g2.GetPath().AssignText(u"a.png");
  EXPECT_EQ(g1.IsEqual(&g2), 0);
  CPrtTransform t1, t2;
  // Off by one ten-millionth, which still has to count as a difference: a comparison with a
  // tolerance that wide would fail here.
  t2.SetScaleY(1.0000001);
  EXPECT_EQ(t1.IsEqual(&t2), 0);
}

TEST(DrawingRecordsTest, MergingThreeLinesMarksTheDifferingWidth) {
  CPrtLine a(3, 1), b(3, 1), c(3, 1);
  // Widths of 1, 1 and 2 with one shared colour let the same merge show both outcomes: a marked
  // field and a field that keeps its value.
  a.SetWidth(1), b.SetWidth(1), c.SetWidth(2);
  a.SetColor(0x10), b.SetColor(0x10), c.SetColor(0x10);
  c.SetState(0);
  CPrtLine merged(3, 1);
  // A second argument of 1 starts the merge by taking over the record; the calls with 0 then
  // compare against what has been gathered so far.
  merged.MergeMixed(&a, 1);
  EXPECT_EQ(merged.GetMaskFlag(), 0);
  merged.MergeMixed(&b, 0);
  EXPECT_EQ(merged.GetStoredWidth(), 1.0);
  merged.MergeMixed(&c, 0);
  // 0.0 stands for a mixed width and -1 for a mixed state. Colour 0x10 was the same in all three
  // records, so it stays usable.
  EXPECT_EQ(merged.GetStoredWidth(), 0.0);
  EXPECT_EQ(merged.GetColor(), 0x10u);
  EXPECT_EQ(merged.GetState(), -1);
  // Null is an accepted argument. The marks and the colour have to survive the call, as the copies
  // below still rely on them.
  merged.MergeMixed(nullptr, 0);

  // A masked copy of the merged record keeps each destination's width and state.
  CPrtLine destination(3, 1);
  // Width 5 and state 0 differ from both the marks and the defaults of the merged record, so an
  // unwanted copy would be noticed.
  destination.SetWidth(5);
  destination.SetState(0);
  destination.SetMaskFlag(1);
  // With the mask flag set, fields that hold a mark are skipped: width 0.0 leaves 5, state -1
  // leaves 0, and colour 0x10 is copied.
  destination.AssignFrom(merged);
  EXPECT_EQ(destination.GetStoredWidth(), 5.0);
  EXPECT_EQ(destination.GetColor(), 0x10u);
  EXPECT_EQ(destination.GetState(), 0);
  // Unmasked, everything is copied.
  destination.SetMaskFlag(0);
  destination.AssignFrom(merged);
  EXPECT_EQ(destination.GetStoredWidth(), 0.0);
  EXPECT_EQ(destination.GetState(), -1);
}

TEST(DrawingRecordsTest, MergedMarkersAreWhatTheMaskedCopySkips) {
  // Each case merges two records that differ in every field and masked-copies the result onto a
  // third record, which must come out unchanged.
  auto check = [](CPropertyBase& a, CPropertyBase& b, CPropertyBase& target) {
    // Saved before the mask flag is touched. The flag is cleared again before the second save, so
    // the two are taken under the same conditions.
    const Bytes before = Save(target);
    // The second argument is 0, so the values already in the first record take part in the
    // comparison instead of being replaced.
    a.MergeMixed(&b, 0);
    target.SetMaskFlag(1);
    target.AssignFrom(a);
    target.SetMaskFlag(0);
    EXPECT_EQ(Save(target), before);
  };
  {
    CPrtFlooding a(3, 1), b(3, 0), t(3, 1);
    b.kind = 1, b.opacity = 5, b.color1 = 1, b.color2 = 2, b.midPoint = 3, b.centerX = 4;
    b.centerY = 5, b.angle = 6, b.size = 7;
    // The target shares its defaults with the first record, so a field left unmarked by the merge
    // would be copied without a trace. A colour of its own makes such a copy visible.
    t.color1 = 0x999999;
    check(a, b, t);
    // Coordinates can be negative (the table above stores -30), so -1 could not serve as their
    // mark. Kind has no such use for it and takes -1.
    EXPECT_EQ(a.centerX, INT_MAX);
    EXPECT_EQ(a.kind, -1);
  }
  {
    CPrtBackground a(3, 1), b(3, 0), t(3, 1);
    b.GetPath().AssignText(u"b"), b.mode = 3, b.width = 1, b.height = 2, b.tile = 0;
    b.alignment = 4, b.opacity = 9, b.offsetX = 8, b.offsetY = 7;
    t.GetPath().AssignText(u"kept"), t.width = 77;
    check(a, b, t);
    // A mixed path holds a special text, and it is read through GetStoredText to compare the raw
    // content.
    EXPECT_EQ(a.GetPath().GetStoredText(), PropertyUnsetMarker::Text());
    EXPECT_EQ(a.width, -1);
    // The switch is 1 in both records; it is marked because the width beside it differs. A value
    // and its unit are meaningless apart, so the masked copy has to skip both.
    EXPECT_EQ(a.widthInPercent, -1);
    EXPECT_EQ(a.offsetX, INT_MAX);
    EXPECT_EQ(a.offsetXInPercent, -1);
  }
  {
    CPrtBackground a(3, 1), b(3, 1);
    b.heightInPercent = 0; // one member of the pair differs: the pair is marked
    a.MergeMixed(&b, 0);
    EXPECT_EQ(a.height, -1);
    EXPECT_EQ(a.heightInPercent, -1);
    // The width pair is the same in both records and keeps its default of 50, so marking the
    // height pair does not spill over.
    EXPECT_EQ(a.width, 50);
  }
  {
    CPrtShadow a(3, 1), b(3, 0), t(3, 1);
    b.color = 1, b.angle = 2, b.blur = 3, b.distance = 4, b.opacity = 5;
    check(a, b, t);
    EXPECT_EQ(a.distance, INT_MAX);
  }
  {
    CPrtEffects a(3, 1), b(3, 0), t(3, 1);
    b.colorKeyOn = 1, b.keyColor = 1, b.tolerance = 5, b.hueShift = 1, b.saturationShift = 2;
    b.lightnessShift = 3;
    check(a, b, t);
    // The shifts accept negative values too (-20 in the table above), so their mark is 0xFFFF
    // rather than -1.
    EXPECT_EQ(a.hueShift, 0xFFFF);
  }
  {
    CPrtTransform a(3, 1), b(3, 0), t(3, 1);
    b.SetScaleX(2), b.SetScaleY(3), b.SetSlant(4);
    t.SetScaleX(9);
    check(a, b, t);
    // Scales use a dedicated unset value tested with a helper, unlike the line width, whose mark
    // is plain 0.0.
    EXPECT_TRUE(IsUnsetDouble(a.GetScaleX()));
    EXPECT_EQ(a.GetSlant(), 0xFFFF);
  }
  {
    CPrtMargins a(3, 1), b(3, 0), t(3, 1);
    b.left = 1, b.top = 2, b.right = 3, b.bottom = 4;
    check(a, b, t);
  }
  {
    // The difference comes from the owner types, not from a setter: for kind 1 the defaults are 50
    // on owner 3 and 25 on owner 38.
    CPrtRoundness a(3, 1), b(38, 0), t(3, 1);
    check(a, b, t);
  }
  {
    CPrtEllipseForm a(3, 1), b(3, 0), t(3, 1);
    b.SetForm(0), b.SetStartAngle(1), b.SetEndAngle(2);
    check(a, b, t);
  }
  {
    // Width and marker size are not set on the second line. Owner 2 brings other defaults than
    // owner 3, which is enough for the marker size to end up as 255, its mark.
    CPrtLine a(3, 1), b(2, 0), t(3, 1);
    b.SetStyle(3), b.SetOpacity(1), b.SetColor(5), b.SetStartMarker(1), b.SetEndMarker(2);
    check(a, b, t);
    EXPECT_EQ(a.GetMarkerSize(), 255);
  }
  {
    CPrtShape a, b, t;
    b.GetPath().AssignText(u"b"), t.GetPath().AssignText(u"t");
    check(a, b, t);
  }
}

TEST(DrawingRecordsTest, MergingPositionsFormsTheUnionAndGuardsTheGeometry) {
  CPrtPosition a, b, merged;
  a.SetRect(0, 0, 10, 10);
  b.SetRect(5, 5, 20, 30);
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  // The union takes the smaller left and top and the larger right and bottom: 0, 0 from the first
  // rectangle and 20, 30 from the second.
  EXPECT_EQ(merged.GetRect(), (RECT{0, 0, 20, 30}));
  EXPECT_EQ(merged.GetMergedFlag(), 1);
  CPrtPosition empty;
  merged.MergeMixed(&empty, 0);
  EXPECT_EQ(merged.GetRect(), (RECT{0, 0, 20, 30}));
  // The second rectangle has no width, as left and right are both 3, so it counts as empty despite
  // its height. Two empty inputs give the zero rectangle, not a box reaching to 3, 9.
  EXPECT_EQ(UnionRects(RECT{}, RECT{3, 3, 3, 9}), RECT{});

  // A masked copy into the merged record leaves its geometry alone.
  CPrtPosition other;
  other.SetRect(1, 2, 3, 4);
  merged.SetMaskFlag(1);
  merged.AssignFrom(other);
  EXPECT_EQ(merged.GetRect(), (RECT{0, 0, 20, 30}));
  // Clearing the mask flag is enough to let the geometry through; the merged flag was not reset by
  // the test.
  merged.SetMaskFlag(0);
  merged.AssignFrom(other);
  EXPECT_EQ(merged.GetRect(), (RECT{1, 2, 3, 4}));
}

TEST(DrawingRecordsTest, ApplyChangesTakesWhatChangedWhereTheRecordStillHadTheOldValue) {
  // All four start with the same defaults: width 50 in percent and opacity 100. The old and new
  // records describe an edit, and the other two are the records it is applied to.
  CPrtBackground oldRecord, newRecord, mine, edited;
  newRecord.GetPath().AssignText(u"new.png");
  newRecord.width = 10;
  newRecord.widthInPercent = 0; // the pair moves together
  newRecord.opacity = 50;
  edited.opacity = 70; // this one differs from the old value: kept
  // Returns 1 when something was taken. Each field of this record still equals the old value, so
  // path, size pair and opacity can all move.
  EXPECT_EQ(mine.ApplyChanges(&oldRecord, &newRecord), 1);
  EXPECT_EQ(mine.GetPath().GetStoredText(), u"new.png");
  EXPECT_EQ(mine.width, 10);
  EXPECT_EQ(mine.widthInPercent, 0);
  // Still 1, because path and width were taken even though the opacity stays: 70 is not the old
  // 100, so the new 50 is refused.
  EXPECT_EQ(edited.ApplyChanges(&oldRecord, &newRecord), 1);
  EXPECT_EQ(edited.opacity, 70);
  // Old and new are the same record, so there is no change to pass on, although this record now
  // differs from both.
  EXPECT_EQ(mine.ApplyChanges(&oldRecord, &oldRecord), 0);

  CPrtTransform t0, t1, t2;
  t1.SetScaleX(2);
  t1.SetState(0); // the state is never taken
  t2.SetState(2);
  EXPECT_EQ(t2.ApplyChanges(&t0, &t1), 1);
  EXPECT_EQ(t2.GetScaleX(), 2.0);
  EXPECT_EQ(t2.GetState(), 2);
  CPrtLine line;
  EXPECT_EQ(line.ApplyChanges(&t0, &t1), 0); // another class changes nothing
}

TEST(DrawingRecordsTest, InnerVariablesOfTheViewAndBackgroundRecords) {
  // Records what gets registered, in order, so the tests can check the count, the ids and the
  // fields of each entry.
  struct Registry : IInnerVariableRegistry {
    void RegisterInnerVariable(const InnerVariableInfo& info) override { made.push_back(info); }
    std::vector<InnerVariableInfo> made;
  };
  CPrtViewIV view;
  // For these owner types the view record registers nothing. A fresh registry per turn keeps one
  // owner's entries from showing up under the next.
  for (int owner : {14, 16, 7, 21}) {
    Registry none;
    view.RegisterVariables(none, owner);
    EXPECT_TRUE(none.made.empty()) << owner;
  }
  Registry mouse;
  view.RegisterVariables(mouse, 3);
  ASSERT_EQ(mouse.made.size(), 2u);
  EXPECT_EQ(mouse.made[0].id, 6);
  EXPECT_EQ(mouse.made[1].id, 7);
  EXPECT_EQ(mouse.made[0].accessFlags, 5);
  EXPECT_EQ(mouse.made[0].propertyId, -1);
  EXPECT_EQ(mouse.made[0].initialValue, std::optional<std::u16string>(u"0"));
  // The entry points back at the registering record by address, not at a copy of it.
  EXPECT_EQ(mouse.made[0].parent, &view);

  CPrtBackground background(14, 1);
  background.GetPath().AssignText(u"%x%");
  // Checked before registration, because registering the variables for owner 14 switches the path
  // to literal, as verified further down.
  EXPECT_EQ(background.GetPath().IsLiteral(), 0);
  Registry texture;
  background.RegisterVariables(texture, 14);
  ASSERT_EQ(texture.made.size(), 1u);
  EXPECT_EQ(texture.made[0].id, 100);
  EXPECT_EQ(texture.made[0].valueType, 7);
  // 4 is the type number under which the factory makes this record; the view's variables carry -1
  // instead.
  EXPECT_EQ(texture.made[0].propertyId, 4);
  EXPECT_EQ(texture.made[0].accessFlags, 3);
  EXPECT_FALSE(texture.made[0].initialValue.has_value());
  EXPECT_EQ(background.GetPath().IsLiteral(), 1);
  PropertyFieldLocator path = background.GetVariableFieldOffset(100);
  EXPECT_EQ(path.kind, PropertyFieldLocator::Kind::Localizable);
  // The cast to CILocalize comes first because a base subobject may sit at another address than
  // the whole path object. Casting straight to void* could compare two different addresses.
  EXPECT_EQ(path.field, static_cast<void*>(static_cast<CILocalize*>(&background.GetPath())));
  EXPECT_TRUE(background.GetVariableFieldOffset(1).IsNone());
}

TEST(DrawingRecordsTest, PictureRecordsOfferTheirPathsOnlyWhenSet) {
  CPrtBackground background(3, 1);
  CPrtShape shape(3, 1);
  CLocalizeList list;
  background.CollectLocalizable(list);
  shape.CollectLocalizable(list);
  // Neither record is in state 1 yet, so the list stays empty. State 1 is then set on both without
  // giving either a path text, which shows that the state decides.
  EXPECT_EQ(list.GetCount(), 0);
  background.SetState(1);
  shape.SetState(1);
  background.CollectLocalizable(list);
  shape.CollectLocalizable(list);
  ASSERT_EQ(list.GetCount(), 2);
  // The list holds addresses of the path members in the order of collection, so it is usable no
  // longer than the records live.
  EXPECT_EQ(list.GetAt(0), static_cast<CILocalize*>(&background.GetPath()));
  EXPECT_EQ(list.GetAt(1), static_cast<CILocalize*>(&shape.GetPath()));
}

TEST(DrawingRecordsTest, ProjectRecords) {
  const GUID a{1, 0, 0, {}}, b{2, 0, 0, {}}, c{3, 0, 0, {}};
  const GUID windows[] = {a, b, c};
  CPrtProjectGeneral general;
  EXPECT_EQ(general.CanMerge(), 0);
  // The result is an index into the given array, not an id.
  EXPECT_EQ(general.ResolveStartWindow(windows, 3), 0); // zero id: no match, the first
  general.SetStartWindow(c);
  EXPECT_EQ(general.ResolveStartWindow(windows, 3), 2);
  general.SetStartWindow(GUID{9, 0, 0, {}});
  // An id that is not among the windows falls back to index 0, the same answer as for the zero id.
  // With no windows there is nothing to fall back to and the result is -1, which must not be used
  // as an index.
  EXPECT_EQ(general.ResolveStartWindow(windows, 3), 0);
  EXPECT_EQ(general.ResolveStartWindow(windows, 0), -1);

  // Copies of the general record ignore the mask flag.
  CPrtProjectGeneral copy;
  copy.SetMaskFlag(1);
  copy.AssignFrom(general);
  EXPECT_TRUE(IsEqualGuid(copy.GetStartWindow(), general.GetStartWindow()));

  CPrtAdvancedSettings advanced;
  advanced.SetState(0);
  EXPECT_EQ(advanced.Clone()->GetState(), 1); // nothing is copied
  EXPECT_EQ(advanced.CanMerge(), 0);
  CPrtAdvancedSettings other;
  // CopyBase returns its own object and does carry the state: 0 arrives here, where the clone
  // above went back to 1.
  EXPECT_EQ(&other.CopyBase(advanced), &other);
  EXPECT_EQ(other.GetState(), 0);
}

} // namespace
