// Objects hosted in a child window: their styles, their window shown, hidden and enabled by
// their inner variables, and the child's mouse handed back to the page.

#include "player_fixture.h"

#include "model/inner_variable_id.h"
#include "objects/menu_variable.h"

namespace player_test {
namespace {

using namespace platform;

TEST(HostedObject, StylesComeFromTheFrameRecord) {
  InstallKinds();
  TestHosted hosted;
  auto* frame = Live<CPrtBaseWndStyle>(hosted, PropertyTypeBaseWndStyle);
  ASSERT_NE(frame, nullptr);
  struct Case {
    int border, tabStop;
    DWORD style, exStyle;
  };
  const Case cases[] = {{1, 0, 0x46000000u, 0},    {2, 1, 0x46010000u, 0},
                        {3, 0, 0x46000000u, 0x20000u}, {4, 0, 0x46000000u, 0x200u},
                        {5, 0, 0x46000000u, 0x1u}};
  for (const Case& c : cases) {
    frame->border = c.border;
    frame->tabStop = c.tabStop;
    EXPECT_EQ(hosted.GetWindowStyle(GWL_STYLE), c.style) << c.border;
    EXPECT_EQ(hosted.GetWindowStyle(GWL_EXSTYLE), c.exStyle) << c.border;
    EXPECT_EQ(hosted.GetWindowStyle(0), 0u);
  }
}

class HostedTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    window = AddWindow(*project, u"W");
    page = AddPage(*window, u"P", SIZE{300, 200}, 0);
    button = AddButton(*page, RECT{150, 100, 250, 150}, 0, 0);
    Watch(*button, "button", {ObjectEventMouseEnter, ObjectEventButtonDown});
    hosted = AddTo(*page, std::make_unique<TestHosted>());
  }
  void SetVariable(int id, int value) {
    CConstValue v = CConstValue::ConstructFromInt(value);
    hosted->GetInnerVariable(id)->SetValue(v);
  }
  CMenuWindow* window = nullptr;
  CMenuPage* page = nullptr;
  TestButton* button = nullptr;
  TestHosted* hosted = nullptr;
};

TEST_F(HostedTest, InnerVariablesShowHideAndEnableTheWindow) {
  Start();
  // Without a window nothing happens, and the covering region stays as it was.
  SetVariable(InnerVariableDisable, 1);
  SetVariable(InnerVariableDisable, 0);
  const OwnedRegion covering(CreateRectRgn(0, 0, 10, 10));
  EXPECT_EQ(hosted->CombineRegion(covering.get()), 0);
  EXPECT_EQ(GetRegionRects(covering.get()), (std::vector<RECT>{RECT{0, 0, 10, 10}}));

  hosted->MakeWindow(RECT{10, 10, 60, 40});
  const HWND child = hosted->GetChildWindow();
  SetVariable(InnerVariableVisible, 0);
  EXPECT_FALSE(IsWindowVisible(child));
  SetVariable(InnerVariableVisible, 1);
  EXPECT_TRUE(IsWindowVisible(child));
  SetVariable(InnerVariableDisable, 1);
  EXPECT_FALSE(IsWindowEnabled(child));
  SetVariable(InnerVariableDisable, 0);
  EXPECT_TRUE(IsWindowEnabled(child));
  hosted->Deactivate();
  EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(HostedTest, TheChildsMouseReachesThePageLikeThePlayersOwn) {
  Start();
  hosted->MakeWindow(RECT{100, 50, 200, 120});
  // A client point of the child: (60, 60) lies at page point (160, 110), over the button.
  hosted->OnChildMouseMove(MAKELPARAM(60, 60));
  hosted->OnChildLButtonDown(MAKELPARAM(60, 60));
  EXPECT_EQ(Log(), (std::vector<std::string>{"button:enter", "button:press"}));
  // A non-client point is a screen point already.
  Log().clear();
  POINT outside = kMouseOutsidePoint;
  static_cast<CMenuObject*>(page)->OnMouseMove(&outside);
  POINT screen{200, 130};
  ClientToScreen(Current()->GetHwnd(), &screen);
  Log().clear();
  hosted->OnChildNcMouseMove(MAKELPARAM(screen.x, screen.y));
  EXPECT_EQ(Log(), (std::vector<std::string>{"button:enter"}));
  // Without a page shown nothing reaches the page.
  Log().clear();
  Current()->Detach();
  EXPECT_EQ(hosted->OnChildLButtonDown(MAKELPARAM(60, 60)), 0);
  EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace player_test
