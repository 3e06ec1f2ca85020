/*
 * Tests helpers that fit text, place windows, select list items, send keys and load strings,
 * mostly against small fakes. Text is measured by a fixed-width function, windows are entries of a
 * map reached through lent callbacks, and a list is a vector behind ListViewItems, so expected
 * values are plain arithmetic. Tests with a real font compare widths instead of naming them. The
 * resource test writes strings into a file and reads them back.
 */
#include "platform/ui/window_helpers.h"

#include "common/scoped_env.h"
#include "common/temp_folder.h"
#include "platform/base/module_resources.h"

#include <gtest/gtest.h>

#include <climits>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Every character is 10 pixels wide; a measure that can be told to fail.
struct FixedWidth {
  bool fail = false;
  int calls = 0;
  // The returned function keeps a pointer to this object, so the object must outlive it, and a
  // later change of fail reaches functions already handed out.
  TextExtentFunction Function() {
    return [this](std::string_view text, SIZE* extent) {
      ++calls;
      if (fail) return false;
      int characters = 0;
      // UTF-8 continuation bytes have the bits 10xxxxxx and aren't counted, so the two bytes C3 A9
      // make one character of 10 pixels.
      for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      extent->cx = 10 * characters;
      extent->cy = 12;
      return true;
    };
  }
};

TEST(WindowHelpersTest, FitTextWithEllipsisTable) {
  FixedWidth fixed;
  const TextExtentFunction measure = fixed.Function();
  struct Case {
    const char* text;
    int width; // right - left + 1
    int length;
    std::string expected;
  };
  // At 49 pixels "H..." takes 40 and "He..." would take 50, so one letter stays; at 35 even "H..."
  // is too wide.
  const Case cases[] = {
      {"Hello", 50, 100, "Hello"},                            // exactly as wide as the rectangle
      {"Hello", 100, 3, "Hel"},                               // at most length characters
      {"Hello", 49, 100, "H..."},                             // a prefix and the ellipsis
      {"Hello", 30, 100, "..."},                              // the ellipsis alone fits exactly
      {"Hello", 35, 100, "..."},                              // no prefix fits beside it
      {"Hello", 29, 100, ""},                                 // not even the ellipsis fits
      {"Hello", 0, 100, ""},                                  // no width at all
      {"\xC3\xA9t\xC3\xA9t\xC3\xA9", 49, 100, "\xC3\xA9..."}, // cut between characters
      {"", 10, 100, ""},
  };
  for (const Case& c : cases) {
    // Starting with text shows that an empty result is really written.
    std::string out = "old";
    // The right edge is inclusive: left 5 and width 49 give right 53.
    const RECT rect{5, 0, 5 + c.width - 1, 10};
    EXPECT_EQ(FitTextWithEllipsis(measure, c.text, rect, out, c.length), 1) << c.text;
    EXPECT_EQ(out, c.expected) << c.text << " " << c.width;
  }
  fixed.fail = true;
  std::string out;
  EXPECT_EQ(FitTextWithEllipsis(measure, "Hello", RECT{0, 0, 10, 10}, out, 100), 0);
}

TEST(WindowHelpersTest, FitTextWithAFont) {
  const TextExtentFunction measure = MakeTextExtentFunction(u"Liberation Sans", -16);
  SIZE wide{};
  ASSERT_TRUE(measure("WWWWWWWWWW", &wide));
  SIZE narrow{};
  ASSERT_TRUE(measure("iiiiiiiiii", &narrow));
  EXPECT_GT(wide.cx, narrow.cx);
  std::string out;
  ASSERT_EQ(FitTextWithEllipsis(measure, "WWWWWWWWWW", RECT{0, 0, wide.cx / 2, 20}, out, 100), 1);
  // More than 3 bytes means that at least one letter was kept before the ellipsis.
  ASSERT_GT(out.size(), 3u);
  EXPECT_EQ(out.substr(out.size() - 3), "...");
  SIZE fitted{};
  measure(out, &fitted);
  // The extra pixel comes from the inclusive right edge.
  EXPECT_LE(fitted.cx, wide.cx / 2 + 1);
}

TEST(WindowHelpersTest, AnyFontHeightGivesAMeasure) {
  // INT_MIN has no positive counterpart in an int, so simply negating it would overflow.
  for (const int height : {INT_MIN, -100000, 100000, INT_MAX}) {
    SCOPED_TRACE(height);
    SIZE extent{};
    EXPECT_TRUE(MakeTextExtentFunction(u"Liberation Sans", height)("W", &extent));
  }
}

TEST(WindowHelpersTest, PlacementUsesTheWorkAreaOrigin) {
  const RECT work{100, 50, 900, 650}; // a panel on the left and at the top
  const RECT window{0, 0, 200, 100};
  // The work area is 800 by 600, so x is 100 + (800 - 200) / 2 = 400 and y is 50 + (600 - 100) / 2
  // = 300.
  POINT at = CenteredWindowPosition(window, nullptr, work);
  EXPECT_EQ(at.x, 400);
  EXPECT_EQ(at.y, 300);
  const RECT parent{0, 0, 100, 100}; // centred over it, then moved back inside
  // Centring alone gives x = -50 and y = 0, both outside the work area, so each is raised to its
  // edge.
  at = CenteredWindowPosition(window, &parent, work);
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 50);
  const RECT empty{10, 10, 10, 10};
  // A parent without any area counts as no parent, which gives the work area's centre again.
  at = CenteredWindowPosition(window, &empty, work);
  EXPECT_EQ(at.x, 400);

  // The window ends at 1050 and 700, past 900 and 650, so it moves to 900 - 200 and 650 - 100.
  at = KeptInWorkAreaPosition(RECT{850, 600, 1050, 700}, work);
  EXPECT_EQ(at.x, 700);
  EXPECT_EQ(at.y, 550);

  // The left edge is 5 pixels from the work area's, within the distance of 10, and snaps. Top and
  // bottom are far from theirs, so y stays.
  at = SnappedToWorkAreaPosition(RECT{105, 300, 305, 400}, 10, 0, work);
  EXPECT_EQ(at.x, 100);
  EXPECT_EQ(at.y, 300);
  // Here the right and bottom edges are each 5 short, so the whole window shifts by 5 and keeps
  // its size.
  at = SnappedToWorkAreaPosition(RECT{300, 300, 895, 645}, 10, 0, work);
  EXPECT_EQ(at.x, 305);
  EXPECT_EQ(at.y, 305);

  RECT work96{};
  GetWorkArea(&work96);
  RECT centred{};
  // The rectangle filled in is inclusive: a width of 101 means right = left + 100.
  CenterRectInWorkArea(&centred, 101, 51);
  EXPECT_EQ(centred.left, work96.left + (work96.right - work96.left - 101 + 1) / 2);
  EXPECT_EQ(centred.right - centred.left + 1, 101);
  EXPECT_EQ(centred.bottom - centred.top + 1, 51);

  RECT reversed{10, 20, 0, 5};
  NormalizeRect(&reversed);
  EXPECT_EQ(reversed.left, 0);
  EXPECT_EQ(reversed.right, 10);
  EXPECT_EQ(reversed.top, 5);
  EXPECT_EQ(reversed.bottom, 20);
}

TEST(WindowHelpersTest, WindowsMoveThroughTheLentGeometry) {
  std::map<HWND, RECT> rects;
  int moves = 0;
  // Made-up handles that serve as keys of the map; the callbacks look them up and don't follow
  // them.
  HWND window = reinterpret_cast<HWND>(1);
  HWND parent = reinterpret_cast<HWND>(2);
  rects[window] = RECT{0, 0, 100, 100};
  rects[parent] = RECT{200, 100, 400, 300};
  // Two callbacks read a rectangle and the third moves a window. They refer to the locals rects
  // and moves, so they must not stay installed after this test.
  SetWindowGeometryFunctions({[&](HWND h, RECT* r) {
                                auto it = rects.find(h);
                                if (it == rects.end()) return false;
                                *r = it->second;
                                return true;
                              },
                              [&](HWND h, RECT* r) {
                                auto it = rects.find(h);
                                if (it == rects.end()) return false;
                                *r = it->second;
                                return true;
                              },
                              [&](HWND h, int x, int y) {
                                RECT& r = rects[h];
                                // The new rectangle is complete before it is assigned, so the size
                                // is still taken from the old edges.
                                r = RECT{x, y, x + r.right - r.left, y + r.bottom - r.top};
                                ++moves;
                                return true;
                              }});
  RECT work{};
  GetWorkArea(&work);
  ASSERT_GE(work.right - work.left, 400);
  // Over the parent, x is 200 + (200 - 100) / 2 = 250 and y is 100 + (200 - 100) / 2 = 150.
  CenterWindow(window, parent);
  EXPECT_EQ(rects[window].left, 250);
  EXPECT_EQ(rects[window].top, 150);
  CenterWindow(window, parent); // already there: not moved again
  EXPECT_EQ(moves, 1);
  rects[window] = RECT{0, 40, 100, 140};
  CenterWindowHorizontally(window, parent);
  EXPECT_EQ(rects[window].left, 250);
  EXPECT_EQ(rects[window].top, 40);
  // Sticks out 90 pixels to the right, so it has to be pulled back.
  rects[window] = RECT{work.right - 10, work.top, work.right + 90, work.top + 100};
  KeepWindowInWorkArea(window, 0);
  EXPECT_EQ(rects[window].right, work.right);
  SetWindowGeometryFunctions({});
  CenterWindow(window, parent); // no window layer: nothing happens
}

// redrawn and visible record what a helper asked for; visible starts at -1, which is no index.
class FakeList : public ListViewItems {
public:
  struct Item {
    bool selected = false, focused = false;
  };
  std::vector<Item> items = std::vector<Item>(5);
  std::vector<int> redrawn;
  int visible = -1;
  int GetItemCount() override { return static_cast<int>(items.size()); }
  bool IsSelected(int i) override { return items[i].selected; }
  bool IsFocused(int i) override { return items[i].focused; }
  void SetItemState(int i, bool s, bool f) override {
    if (i >= 0 && i < GetItemCount()) items[i] = {s, f};
  }
  void RedrawItem(int i) override { redrawn.push_back(i); }
  void EnsureVisible(int i) override { visible = i; }
};

TEST(WindowHelpersTest, ListViewSelection) {
  FakeList list;
  // Selection and focus start on different items, so both have to be cleared separately.
  list.items[1] = {true, false};
  list.items[3] = {false, true};
  ListViewSelectOnly(list, 2);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list.items[i].selected, i == 2);
    EXPECT_EQ(list.items[i].focused, i == 2);
  }
  EXPECT_EQ(list.visible, 2);
  ListViewSelectItems(list, {0, 4}, false);
  // redrawn isn't emptied in between, so the single 2 shows that only the item losing its
  // selection was redrawn and that ListViewSelectOnly asked for none.
  EXPECT_EQ(list.redrawn, std::vector<int>{2});
  EXPECT_TRUE(list.items[0].selected && list.items[4].selected && !list.items[2].selected);
  EXPECT_EQ(list.visible, 4);
  ListViewSelectItems(list, {}, true);
  EXPECT_TRUE(list.items[0].selected);
}

TEST(WindowHelpersTest, KeyStrokesNeedADisplay) {
  EXPECT_EQ(VirtualKeyToKeySym('A'), 'a');
  EXPECT_EQ(VirtualKeyToKeySym(0x0D), 0xFF0Du);
  EXPECT_EQ(VirtualKeyToKeySym(0x70), 0xFFBEu); // F1
  EXPECT_EQ(VirtualKeyToKeySym(0xDE), static_cast<unsigned long>('\''));
  // 0 means that the key has no keysym, and SendKeyStroke then returns 0 as well.
  EXPECT_EQ(VirtualKeyToKeySym(0xFF), 0u);
  EXPECT_EQ(SendKeyStroke(0xFF, 0), 0);
  const test_common::ScopedEnv noDisplay("DISPLAY", nullptr);
  EXPECT_EQ(SendKeyStroke('A', kKeyStrokeShift), 0);
}

class ModuleFixture : public ::testing::Test {
protected:
  void SetUp() override { std::ofstream(module_, std::ios::binary) << "code"; }
  test_common::TempFolder folder_;
  // Built from folder_, so it has to be declared after it.
  const fs::path module_ = folder_ / "module.bin";
};

TEST_F(ModuleFixture, StringResources) {
  // Block 1 holds the strings 0 to 15; string 3 is "Hi" and string 5 is "".
  std::vector<BYTE> block;
  for (int i = 0; i < 16; ++i) {
    const std::u16string text = i == 3 ? u"Hi" : (i == 1 ? u"One" : u"");
    // Each string is a 16-bit length, low byte first, then its UTF-16 units without a terminator:
    // "Hi" becomes 02 00 48 00 69 00. Unused slots still need their zero length, since a string is
    // found by stepping over those before it.
    block.push_back(static_cast<BYTE>(text.size()));
    block.push_back(0);
    for (char16_t c : text) {
      block.push_back(static_cast<BYTE>(c));
      block.push_back(static_cast<BYTE>(c >> 8));
    }
  }
  ResourceUpdate update;
  ASSERT_TRUE(update.Begin(module_, false));
  ASSERT_TRUE(update.Update(ResourceId(RT_STRING), ResourceId(WORD{1}), kResourceLanguageEnUs,
                            block.data(), block.size()));
  // The update has to be ended before the module is opened for reading, as this is when it is
  // written.
  ASSERT_TRUE(update.End(false));

  ModuleResources module;
  ASSERT_TRUE(module.Open(module_));
  EXPECT_EQ(LoadStringResource(module, 3), u"Hi");
  EXPECT_EQ(LoadStringResource(module, 1), u"One");
  EXPECT_EQ(LoadStringResource(module, 5), u"");
  // String 40 belongs to block 40 / 16 + 1 = 3, which doesn't exist; a missing string and an empty
  // one read the same.
  EXPECT_EQ(LoadStringResource(module, 40), u"");

  EXPECT_STREQ(LoadStringTemp(9999), "");
}

TEST_F(ModuleFixture, ConfirmOverwriteAsksOnlyForExistingFiles) {
  // A missing file gives 1 without a question, so no owner window is needed.
  EXPECT_EQ(ConfirmOverwriteA(nullptr, (folder_ / "missing.txt").c_str()), 1);
}

} // namespace
