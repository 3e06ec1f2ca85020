// The window and page records and the window settings made from them.
#include "model/prt_window.h"

#include "model/property_factory.h"
#include "model/window_styles.h"
#include "records_test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace records_test;

namespace {

// The records go through saving and loading into a fresh object, then one of them is copied with
// the mask flag set to show that the flag changes nothing here.
TEST(WindowRecords, PlainRecordsRoundTripEveryKeyAndCopyWhateverTheMask) {
  CPrtWndMainStyle style;
  style.GetCaption().AssignText(u"Menu %title%");
  CPrtWndMainStyle freshStyle;
  ExpectIntsRoundTrip(style, freshStyle);
  EXPECT_EQ(freshStyle.GetCaption().GetStoredText(), u"Menu %title%");

  ScopedDesktop desktop(1024, 768);
  CPrtWndSize size, freshSize;
  // Keys 9 and 10 hold the desktop size, which saving takes from the current desktop and not from
  // the fields, so they are named to the helper.
  ExpectIntsRoundTrip(size, freshSize, {9, 10});
  CPrtWndPosition position, freshPosition;
  ExpectIntsRoundTrip(position, freshPosition);
  CPrtPageSize page, freshPage;
  ExpectIntsRoundTrip(page, freshPage);
  CPrtPagePlacement placement, freshPlacement;
  ExpectIntsRoundTrip(placement, freshPlacement);
  // Owner types 22 and 0 start with different values (border 3 against 1, tab stop 1 against 0),
  // so the fresh record can only match if loading really carries them over.
  CPrtBaseWndStyle frame(22, 1), freshFrame(0, 1);
  ExpectIntsRoundTrip(frame, freshFrame);

  // The plain records copy unset values as they are.
  CPrtWndPosition marked;
  // In the frame record a -1 means unset, and a masked copy skips it. Here the same -1 must arrive
  // in the target.
  marked.x = -1;
  marked.SetState(-1);
  CPrtWndPosition target;
  target.SetMaskFlag(1);
  target.AssignFrom(marked);
  EXPECT_EQ(target.x, -1);
  EXPECT_EQ(target.GetState(), PropertyStateOff); // the base copy keeps a state of -1 out
  // IsEqual answers 0 even for the record itself, so it cannot be used to find out whether a
  // position changed.
  EXPECT_EQ(target.IsEqual(&target), 0);
  target.MergeMixed(&position, 0);
  EXPECT_EQ(target.x, -1); // never merged
}

// The record holds two page ids that must not be the same. Making the default id equal to the
// second one clears the second to the null GUID.
TEST(WindowRecords, GeneralRecordStoresBothIdsAndKeepsThemDistinct) {
  const GUID page{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  const GUID other{0x44444444, 0x5555, 0x6666, {8, 7, 6, 5, 4, 3, 2, 1}};
  CPrtWndGeneral general;
  EXPECT_EQ(general.CanMerge(), 0);
  EXPECT_EQ(general.SetSecondPageId(page), 0);
  EXPECT_EQ(general.SetDefaultPageId(other), 0);
  EXPECT_TRUE(IsEqualGuid(general.secondPageId, page));
  // The return value 1 reports that the second id was cleared because of this call; the earlier
  // calls met no such clash and returned 0.
  EXPECT_EQ(general.SetDefaultPageId(page), 1);
  EXPECT_TRUE(IsEqualGuid(general.defaultPageId, page));
  EXPECT_TRUE(IsEqualGuid(general.secondPageId, GUID{}));

  // The ids differ again, so both stay, and a load that swapped or merged them would be caught.
  general.SetSecondPageId(other);
  CPrtWndGeneral loaded;
  LoadBytes(loaded, SaveBytes(general));
  EXPECT_TRUE(IsEqualGuid(loaded.defaultPageId, page));
  EXPECT_TRUE(IsEqualGuid(loaded.secondPageId, other));
}

// Covers what the window takes from the main style record: style bits, opacity, dragging, title,
// the published variable and the localizable text.
TEST(WindowRecords, MainStyleGivesTheWindowStyleTitleOpacityAndDragging) {
  struct Case {
    int titleBar, systemMenu, minimizeBox, resizable;
    DWORD style;
  };
  // The two base values differ by 0x00C00000, the WS_CAPTION bits, which depend on titleBar. A
  // resizable window gets WS_THICKFRAME and WS_MAXIMIZEBOX in place of WS_BORDER, with or without
  // a title bar.
  const Case cases[] = {
      {1, 1, 0, 0, 0x92C00000u | WS_SYSMENU | WS_BORDER},
      {1, 1, 1, 0, 0x92C00000u | WS_SYSMENU | WS_MINIMIZEBOX | WS_BORDER},
      {1, 0, 1, 0, 0x92C00000u | WS_BORDER}, // no minimise box without the system menu
      {0, 1, 1, 0, 0x92000000u | WS_BORDER}, // neither without the title bar
      {0, 1, 1, 1, 0x92000000u | WS_THICKFRAME | WS_MAXIMIZEBOX},
      {1, 1, 0, 1, 0x92C00000u | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX},
  };
  CPrtWndMainStyle style;
  for (const Case& c : cases) {
    style.titleBar = c.titleBar;
    style.systemMenu = c.systemMenu;
    style.minimizeBox = c.minimizeBox;
    style.resizable = c.resizable;
    EXPECT_EQ(style.GetWindowStyle(), c.style) << c.titleBar << c.systemMenu << c.minimizeBox;
  }

  // The stored opacity counts only once opacityOn is set; until then the window is fully opaque at
  // 100.
  style.opacity = 60;
  EXPECT_EQ(style.GetOpacity(), 100);
  style.opacityOn = 1;
  EXPECT_EQ(style.GetOpacity(), 60);

  style.titleBar = 1;
  // With a title bar the answer follows the argument, and without one the background drags even
  // for false. Clearing dragByBackground forbids it in either case.
  EXPECT_FALSE(style.AllowsBackgroundDrag(false));
  EXPECT_TRUE(style.AllowsBackgroundDrag(true));
  style.titleBar = 0;
  EXPECT_TRUE(style.AllowsBackgroundDrag(false));
  style.dragByBackground = 0;
  EXPECT_FALSE(style.AllowsBackgroundDrag(true));

  style.GetCaption().AssignText(u"Welcome");
  EXPECT_EQ(style.GetTitle(), u"Welcome");
  struct Variables : IInnerVariableRegistry {
    std::map<int, InnerVariableInfo> map;
    void RegisterInnerVariable(const InnerVariableInfo& info) override { map[info.id] = info; }
  } variables;
  style.RegisterVariables(variables, 16);
  ASSERT_EQ(variables.map.count(300), 1u);
  EXPECT_EQ(variables.map[300].propertyId, PropertyTypeWndMainStyle);
  // The registry is told about variable 300, and the record must lead back from that id to its own
  // caption object, seen through its CILocalize base.
  EXPECT_EQ(style.GetVariableFieldOffset(300).field, static_cast<CILocalize*>(&style.GetCaption()));
  CLocalizeList list;
  // Even in the inherit state the caption is handed over for translation.
  style.SetState(PropertyStateInherit);
  style.CollectLocalizable(list);
  EXPECT_EQ(list.GetCount(), 1);
}

// A size is saved together with the desktop it was made on, so that a later desktop can scale it.
// The inner block ends the first desktop before the second is set up, and only the saved bytes
// outlive it.
TEST(WindowRecords, SizeScalesToTheDesktopItIsShownOn) {
  Bytes saved;
  {
    ScopedDesktop desktop(1024, 768);
    CPrtWndSize size;
    size.sizeMode = WindowSizeGiven;
    size.width = 800;
    size.scaleWidth = 1;
    size.height = 600;
    saved = SaveBytes(size);
    EXPECT_EQ(Int32Of(Entries(saved).at(9)), 1024);
    EXPECT_EQ(Int32Of(Entries(saved).at(10)), 768);
  }
  ScopedDesktop desktop(1280, 1024);
  CPrtWndSize loaded;
  EXPECT_EQ(loaded.savedDesktopWidth, 1280); // the current desktop until loaded
  LoadBytes(loaded, saved);
  EXPECT_EQ(loaded.savedDesktopWidth, 1024);
  const SIZE given = loaded.GetGivenSize(GetDesktopSize());
  // Width scales as 800 * 1280 / 1024 = 1000. Height stays at 600 because scaleHeight is still
  // off; once on, it gives 600 * 1024 / 768 = 800.
  EXPECT_EQ(given.cx, 1000);
  EXPECT_EQ(given.cy, 600);
  loaded.scaleHeight = 1;
  EXPECT_EQ(loaded.GetGivenSize(GetDesktopSize()).cy, 800);

  // Saving again writes the desktop of now, whatever the fields hold.
  const auto again = Entries(SaveBytes(loaded));
  EXPECT_EQ(Int32Of(again.at(9)), 1280);
  EXPECT_EQ(Int32Of(again.at(10)), 1024);

  // A saved desktop of 0 or less does not scale (and divides by nothing).
  loaded.savedDesktopWidth = 0;
  // Both scale flags are on by now, so the unscaled 800 and 600 come from the check of the saved
  // desktop alone.
  loaded.savedDesktopHeight = -5;
  EXPECT_EQ(loaded.GetGivenSize(GetDesktopSize()).cx, 800);
  EXPECT_EQ(loaded.GetGivenSize(GetDesktopSize()).cy, 600);
}

// A position record that is off or null centres the window; one that is set gives its top left
// corner, in percent of the desktop or in pixels.
TEST(WindowRecords, PositionCentresUnlessSetAndTakesPercentagesOfTheDesktop) {
  const SIZE desktop{1280, 1024};
  const SIZE window{641, 480};
  CPrtWndPosition position;
  POINT p = GetMenuWindowPosition(&position, desktop, window);
  // Centring halves the spare room: (1280 - 641) / 2 = 319.5, cut to 319, and (1024 - 480) / 2 =
  // 272.
  EXPECT_EQ(p.x, 319);
  EXPECT_EQ(p.y, 272);
  p = GetMenuWindowPosition(nullptr, desktop, window);
  EXPECT_EQ(p.x, 319);
  position.SetState(PropertyStateSet);
  p = GetMenuWindowPosition(&position, desktop, window);
  EXPECT_EQ(p.x, 384); // 30 percent
  EXPECT_EQ(p.y, 307); // 30 percent of 1024, truncated
  position.xInPercent = 0;
  position.yInPercent = 0;
  p = GetMenuWindowPosition(&position, desktop, window);
  // The same default of 30 is now read as pixels, since the percent flags are off.
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, 30);
  // A window wider than the desktop is centred off its left edge.
  position.SetState(PropertyStateOff);
  // (800 - 1001) / 2 is -100.5 and truncates toward zero to -100; rounding down would give -101.
  EXPECT_EQ(GetMenuWindowPosition(&position, SIZE{800, 600}, SIZE{1001, 600}).x, -100);
}

// Follows one size record through its three modes. The frame adds 4 pixels left, right and below
// and 30 above, so a window is 8 wider and 34 higher than its client area.
TEST(WindowRecords, PlacementOfEachSizeModeWithTheFrameOfTheStyle) {
  const SIZE desktop{1280, 1024};
  const WindowFrame frame{4, 30, 4, 4};
  CPrtWndSize size;
  size.savedDesktopWidth = 1024;
  size.savedDesktopHeight = 768;
  CPrtWndPosition position; // off: centred

  // Mode 0: the page is the client area.
  size.sizeMode = WindowSizeOfPage;
  MenuWindowPlacement placed =
      ComputeMenuWindowPlacement(size, &position, SIZE{640, 480}, desktop, frame);
  // The 640 x 480 page becomes a 648 x 514 window, centred at (1280 - 648) / 2 = 316 and (1024 -
  // 514) / 2 = 255. The client area starts 4 and 30 further in.
  EXPECT_EQ(placed.window, (RECT{316, 255, 316 + 648, 255 + 514}));
  EXPECT_EQ(placed.client, (RECT{320, 285, 960, 765}));

  // Mode 1: the whole desktop, at its origin, whatever the position says.
  size.sizeMode = WindowSizeDesktop;
  position.SetState(PropertyStateSet);
  placed = ComputeMenuWindowPlacement(size, &position, SIZE{640, 480}, desktop, frame);
  // The position record was just set to 30 percent, which would give 384 and 307, yet the window
  // stays at the origin.
  EXPECT_EQ(placed.window, (RECT{0, 0, 1280, 1024}));
  EXPECT_EQ(placed.client, (RECT{4, 30, 1276, 1020}));

  // Mode 2, scaled width, as the client area and as the whole window, then positioned.
  size.sizeMode = WindowSizeGiven;
  size.width = 800;
  size.scaleWidth = 1;
  size.height = 600;
  size.clientSize = 1;
  placed = ComputeMenuWindowPlacement(size, &position, SIZE{640, 480}, desktop, frame);
  // 800 scales by 1280 / 1024 to 1000, and this is the client width, so the frame comes on top of
  // it.
  EXPECT_EQ(placed.client.right - placed.client.left, 1000);
  EXPECT_EQ(placed.client.bottom - placed.client.top, 600);
  EXPECT_EQ(placed.window.left, 384);
  EXPECT_EQ(placed.window.top, 307);
  size.clientSize = 0;
  placed = ComputeMenuWindowPlacement(size, &position, SIZE{640, 480}, desktop, frame);
  // Now 1000 x 600 is the outer size and the client area shrinks to 992 x 566 inside it.
  EXPECT_EQ(placed.window, (RECT{384, 307, 1384, 907}));
  EXPECT_EQ(placed.client, (RECT{388, 337, 1380, 903}));
}

TEST(WindowRecords, PageSizePlacesThePageInALargerWindow) {
  CPrtPageSize page;
  // The page comes out 640 x 480, so 160 and 120 pixels are spare. The default alignment splits
  // them evenly into 80 and 60; alignment 8 puts them all left and above.
  EXPECT_EQ(page.PlaceInWindow(RECT{0, 0, 800, 600}), (RECT{80, 60, 720, 540}));
  page.alignment = 8;
  EXPECT_EQ(page.PlaceInWindow(RECT{0, 0, 800, 600}), (RECT{160, 120, 800, 600}));
  EXPECT_EQ(CPrtPagePlacement().GetState(), PropertyStateOff);
  EXPECT_EQ(CPrtPagePlacement().value3, 100);
}

TEST(WindowRecords, FrameRecordDefaultsByOwnerType) {
  struct Case {
    int owner, border, tabStop, horizontal, vertical;
  };
  // The owner type picks the defaults. The last row, owner 0, gets the same values as owner 9:
  // border 1, no tab stop and both scroll bars.
  const Case cases[] = {
      {22, 3, 1, 0, 1}, {44, 3, 1, 0, 1}, {30, 1, 1, 0, 0}, {31, 1, 1, 0, 0},
      {32, 1, 1, 0, 0}, {7, 1, 0, 0, 0},  {8, 1, 0, 0, 0},  {13, 1, 0, 0, 0},
      {42, 1, 1, 1, 1}, {43, 1, 1, 1, 1}, {9, 1, 0, 1, 1},  {0, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    CPrtBaseWndStyle frame(c.owner, 2); // the state kind is ignored
    EXPECT_EQ(frame.GetState(), PropertyStateSet);
    EXPECT_EQ(frame.border, c.border) << c.owner;
    EXPECT_EQ(frame.tabStop, c.tabStop) << c.owner;
    EXPECT_EQ(frame.horizontalScrollBar, c.horizontal) << c.owner;
    EXPECT_EQ(frame.verticalScrollBar, c.vertical) << c.owner;
  }
}

TEST(WindowRecords, FrameRecordGivesStylesBordersAndMerges) {
  // Border kinds 3, 4 and 5 map to an extended style and a width; 1, 2 and 9 give no style and no
  // width.
  const std::tuple<int, DWORD, int> borders[] = {
      {1, 0, 0},
      {3, WS_EX_STATICEDGE, 1},
      {4, WS_EX_CLIENTEDGE, 2},
      {5, WS_EX_DLGMODALFRAME, 3},
      {2, 0, 0},
      {9, 0, 0},
  };
  CPrtBaseWndStyle frame(0, 1);
  for (auto [border, exStyle, width] : borders) {
    frame.border = border;
    EXPECT_EQ(frame.GetExStyle(), exStyle) << border;
    EXPECT_EQ(frame.GetBorderWidth(), width) << border;
  }
  frame.border = 4;
  // Border 4 is 2 pixels wide and is taken off each side: 10 + 2 = 12, 110 - 2 = 108, 60 - 2 = 58.
  EXPECT_EQ(frame.GetChildRect(RECT{10, 10, 110, 60}), (RECT{12, 12, 108, 58}));
  EXPECT_EQ(frame.GetControlStyle(), WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  frame.tabStop = 1;
  EXPECT_EQ(frame.GetControlStyle(), WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP);

  CPrtBaseWndStyle a(22, 1), b(22, 1), merged(0, 1);
  b.border = 4;
  // The first merge, with 1, takes over the values of a. The second compares with b and marks a
  // field that differs with -1: border 3 against 4 becomes -1, while tabStop is 1 in both and
  // stays.
  merged.MergeMixed(&a, 1);
  merged.MergeMixed(&b, 0);
  EXPECT_EQ(merged.border, -1);
  EXPECT_EQ(merged.tabStop, 1);
  CPrtBaseWndStyle target(30, 1);
  // With the mask flag the -1 is skipped, so the border keeps the 1 of owner type 30, while the
  // vertical scroll bar changes from 0 to 1.
  target.SetMaskFlag(1);
  target.AssignFrom(merged);
  EXPECT_EQ(target.border, 1);
  EXPECT_EQ(target.verticalScrollBar, 1);
  EXPECT_FALSE(target.IsDifferent(target));
  EXPECT_TRUE(target.IsDifferent(a));
}

// Position and page placement start at 0, the state in which the window is centred; the others
// start at 1.
TEST(WindowRecords, TheFactoryMakesEachWithItsStartingState) {
  const std::pair<int, int> cases[] = {
      {PropertyTypeWndGeneral, 1},  {PropertyTypeWndMainStyle, 1},  {PropertyTypeWndSize, 1},
      {PropertyTypeWndPosition, 0}, {PropertyTypePagePlacement, 0}, {PropertyTypeBaseWndStyle, 1},
      {PropertyTypePageSize, 1},
  };
  for (auto [type, state] : cases) {
    auto record = CreatePropertyRecord(type, 16, 2);
    ASSERT_NE(record, nullptr) << type;
    EXPECT_EQ(record->GetTypeId(), type);
    EXPECT_EQ(record->GetState(), state) << type;
    auto clone = record->Clone();
    ASSERT_NE(clone, nullptr);
    // Clones are compared by their saved bytes, so a stored field that Clone forgets fails here
    // when its value differs from the default.
    EXPECT_EQ(SaveBytes(*clone), SaveBytes(*record)) << type;
  }
}

} // namespace
