// The player base: the mapping between page and client coordinates, and the dirty state.

#include "player_fixture.h"

namespace player_test {
namespace {

// A base with a sheet, an origin and a destination of the test's choosing.
class MappedBase : public CMenuPlayerBase {
public:
  MappedBase(POINT origin, RECT destination) {
    origin_ = origin;
    destination_ = destination;
  }
};

class TestSheet : public CMenuObjectSheet {
public:
  void SetSheetScale(double x, double y) override { StoreScale(x, y); }
  void GetSizeRect(RECT* out) override { *out = RECT{}; }
  void GetScaledRect(RECT* out) override { *out = RECT{}; }
};

TEST(PlayerBase, MapsPagePointsToClientPointsAndBack) {
  struct Case {
    double scale;
    POINT origin;
    RECT destination;
    POINT page;
    POINT client;
  };
  const Case cases[] = {
      {1.0, {30, 40}, {10, 5, 410, 305}, {100, 100}, {80, 65}},
      {1.0, {0, 0}, {0, 0, 100, 100}, {-3, 7}, {-3, 7}},
      {2.0, {30, 40}, {10, 6, 410, 306}, {100, 100}, {180, 166}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    MappedBase base(c.origin, c.destination);
    TestSheet sheet;
    base.SetSheet(&sheet);
    base.SetZoom(c.scale);
    EXPECT_EQ(base.GetMaxScale(), c.scale);
    POINT point = c.page;
    base.MapPoint(&point);
    EXPECT_EQ(point.x, c.client.x);
    EXPECT_EQ(point.y, c.client.y);
    RECT rect{c.page.x, c.page.y, c.page.x + 10, c.page.y + 20};
    base.MapRect(&rect);
    EXPECT_EQ(rect.left, c.client.x);
    EXPECT_EQ(rect.top, c.client.y);
    EXPECT_EQ(rect.Width(), static_cast<LONG>(10 * c.scale));
    EXPECT_EQ(rect.Height(), static_cast<LONG>(20 * c.scale));
    EXPECT_EQ(base.ScreenToDesign(&point), 1);
    EXPECT_EQ(point.x, c.page.x);
    EXPECT_EQ(point.y, c.page.y);
  }
}

// A base whose dirty state starts empty.
class CleanBase : public MappedBase {
public:
  CleanBase() : MappedBase(POINT{}, RECT{}) { ClearDirtyState(); }
};

TEST(PlayerBase, DirtyRequestsUniteUntilTheWholePageIsDue) {
  InstallKinds();
  // A new player has the whole page due.
  EXPECT_EQ(MappedBase(POINT{}, RECT{}).GetDirtyMode(), PlayerDirtyPage);
  CMenuPage page;
  TestButton* near = AddButton(page, RECT{10, 10, 20, 20}, 0, 0);
  TestButton* far = AddButton(page, RECT{100, 50, 120, 60}, 0, 0);
  CleanBase player;
  struct Step {
    CMenuObject* object; // null asks for the whole page
    int mode;
    RECT dirty;
  };
  const Step steps[] = {
      {near, PlayerDirtyRect, RECT{9, 9, 21, 21}},
      {far, PlayerDirtyRect, RECT{9, 9, 121, 61}},
      {nullptr, PlayerDirtyPage, RECT{9, 9, 121, 61}},
      {near, PlayerDirtyPage, RECT{9, 9, 121, 61}},
  };
  for (const Step& step : steps) {
    player.AddDirtyRect(step.object);
    EXPECT_EQ(player.GetDirtyMode(), step.mode);
    EXPECT_EQ(player.GetDirtyRect(), step.dirty);
  }
}

} // namespace
} // namespace player_test
