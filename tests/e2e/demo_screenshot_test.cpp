// The bundled demo menu in the real player: its first page on the screen equals the screenshot
// kept in demo/first_page.png, but for the text of the clock, which counts the seconds. With
// VANTOREL_UPDATE_DEMO_SCREENSHOT=1 the test writes the screenshot instead.

#include "player_process.h"
#include "x_display.h"

#include "common/temp_folder.h"
#include "demo/demo_project.h"
#include "demo/menu_package.h"
#include "objects/menu_object_rect.h"
#include "objects/project.h"
#include "player/menu_page.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <csignal>
#include <optional>
#include <thread>

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kScreenshot[] = VANTOREL_SOURCE_DIR "/demo/first_page.png";

CMenuObject* FindNamed(CMenuObject& owner, std::u16string_view name) {
  CMenuObjectList nodes;
  owner.CollectByType(nodes, 0);
  for (int i = 0; i < nodes.GetCount(); ++i) {
    if (nodes.GetAt(i) && nodes.GetAt(i)->GetName() == name) return nodes.GetAt(i);
  }
  return nullptr;
}

TEST(DemoMenu, FirstPageLooksAsItsScreenshot) {
  Display display;
  if (!display.IsOpen()) GTEST_SKIP() << "no X server";
  display.MoveMouse(0, 0);
  test_common::TempFolder temp;
  CProject project;
  project.Reset();
  std::string problem;
  ASSERT_TRUE(BuildDemoProject(project, temp / "Resources", problem)) << problem;
  const fs::path menu = temp / "demo";
  ASSERT_TRUE(PackageMenuProject(project, VANTOREL_PLAYER, menu));
  // The clock's text, on the page.
  auto* clock = dynamic_cast<CMenuObjectRect*>(FindNamed(project, u"Running time"));
  ASSERT_NE(clock, nullptr);
  RECT changing{};
  clock->GetRect(&changing);

  const UserFolders folders(temp / "user");
  PlayerProcess player;
  ASSERT_TRUE(player.Start(menu, folders));
  const bool update = std::getenv("VANTOREL_UPDATE_DEMO_SCREENSHOT") != nullptr;
  QImage expected;
  if (!update) {
    ASSERT_TRUE(expected.load(kScreenshot)) << kScreenshot;
  }
  const SIZE size = update ? SIZE{800, 600} : SIZE{expected.width(), expected.height()};

  // The window is centred on the screen (there is no window manager to move it).
  Screenshot shot = display.Grab();
  const Box box{(shot.width - size.cx) / 2, (shot.height - size.cy) / 2,
                (shot.width + size.cx) / 2, (shot.height + size.cy) / 2};
  auto differences = [&](const Screenshot& s) {
    long long count = 0;
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        if (x >= changing.left && x < changing.right && y >= changing.top && y < changing.bottom) {
          continue;
        }
        const Rgb got = s.At(box.left + x, box.top + y);
        const QRgb want = expected.pixel(x, y);
        count += got.r != qRed(want) || got.g != qGreen(want) || got.b != qBlue(want);
      }
    }
    return count;
  };
  if (update) {
    // Once the page is up: a whole window of the page's colours, not the empty screen.
    WaitForScreen(display, [&](const Screenshot& s) { return !(s.At(box.left + 5, box.top + 5) == Rgb{}); }, shot);
    display.MoveMouse(0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    shot = display.Grab();
    QImage image(size.cx, size.cy, QImage::Format_RGB32);
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        const Rgb p = shot.At(box.left + x, box.top + y);
        image.setPixel(x, y, qRgb(p.r, p.g, p.b));
      }
    }
    ASSERT_TRUE(image.save(kScreenshot));
  } else {
    const bool same = WaitForScreen(display, [&](const Screenshot& s) { return differences(s) == 0; }, shot);
    if (!same) shot.SavePpm((temp.Path().parent_path() / "demo-first-page-seen.ppm").string());
    EXPECT_TRUE(same) << differences(shot) << " pixels differ from " << kScreenshot;
  }
  player.Signal(SIGTERM);
  EXPECT_EQ(player.WaitForExit(), 0);
}

} // namespace
} // namespace e2e
