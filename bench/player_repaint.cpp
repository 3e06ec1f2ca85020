// The player's redraw of a 1920 x 1080 page: a hovered 200 x 60 button (its rectangle only)
// beside the whole page, in the same run. The player renders into its buffers without a window
// here; the button's hover is its fill switching colour, as its visual states do.

#include "graphics/blend.h"
#include "model/property_factory.h"
#include "model/property_type_id.h"
#include "model/prt_flooding.h"
#include "model/prt_window.h"
#include "model/state_ids.h"
#include "objects/object_factory.h"
#include "objects/project.h"
#include "player/menu_page.h"
#include "player/menu_player.h"
#include "player/menu_window.h"
#include "player/player_kinds.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A rectangle filled with its live fill colour.
class Button : public CMenuObjectRect {
public:
  // The type id comes first because DeclareStateProperties reads it. The colour goes into the
  // Normal state's record, which must exist by then since the cast's result is used directly; the
  // properties are reapplied after that, as Draw reads the fill through GetFlooding.
  Button(const RECT& rect, COLORREF colour) {
    SetTypeId(3);
    BuildStates({StateKindNormal});
    Bind();
    GetNormalPosition()->SetRect(rect);
    auto* fill = dynamic_cast<CPrtFlooding*>(GetStateProperty(PropertyTypeFlooding, StateIdNormal));
    fill->SetState(PropertyStateSet);
    fill->color1 = colour;
    ReapplyAllProperties();
  }
  void DeclareStateProperties(CObjectStateBase& state) override {
    DeclareCommonStateRecords(state, GetTypeId());
    AddStateRecords(state, {PropertyTypeFlooding});
    state.Attach(this);
  }
  void Draw(HDC, HBITMAP target, const RECT* clip, int) override {
    RECT rect;
    GetRect(&rect);
    if (!IsDrawnIn(rect, clip)) return;
    // RECT's right and bottom lie one past the last pixel, while the fill gets the last pixel
    // itself: 660 to 860 becomes 660 to 859.
    const RECT inclusive{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    LxFillRect(target, &inclusive, GetFlooding()->color1);
  }
  // These buttons cannot be copied; a caller that clones one gets null.
  std::unique_ptr<CMenuObject> Clone() override { return nullptr; }
  // The look of the hover: the other colour.
  void Toggle() {
    CPrtFlooding* fill = GetFlooding();
    // Flipping all 24 colour bits makes a second call restore the first colour: the hovered button
    // goes from RGB(120, 60, 200) to RGB(135, 195, 55) and back.
    fill->color1 ^= 0xFFFFFF;
  }
};

// Gives null when the Normal state has no such record or it is of another class.
template <class Record> Record* NormalRecord(CMenuObject& object, int typeId) {
  return dynamic_cast<Record*>(object.GetStateProperty(typeId, StateIdNormal));
}

struct Scene {
  Scene() {
    RegisterBuiltMenuObjectKinds();
    RegisterPlayerObjectKinds();
    RegisterDrawingPropertyRecords();
    auto ownedWindow = std::make_unique<CMenuWindow>();
    // The plain pointer is taken before the ownership moves on. AddObject is handed a named
    // unique_ptr of the base class, hence the release into a second one; the pointer stays good
    // only while the list keeps the object.
    window = ownedWindow.get();
    auto* size = NormalRecord<CPrtWndSize>(*window, PropertyTypeWndSize);
    size->sizeMode = WindowSizeGiven;
    size->width = 1920;
    size->height = 1080;
    size->clientSize = 1;
    std::unique_ptr<CMenuObject> asObject(ownedWindow.release());
    project.GetWindowList()->AddObject(asObject, -1, AddObjectRunMode);

    auto ownedPage = std::make_unique<CMenuPage>();
    page = ownedPage.get();
    auto* pageSize = NormalRecord<CPrtPageSize>(*page, PropertyTypePageSize);
    pageSize->width = 1920;
    pageSize->height = 1080;
    auto* fill = NormalRecord<CPrtFlooding>(*page, PropertyTypeFlooding);
    fill->SetState(PropertyStateSet);
    fill->kind = 2; // a linear gradient, composed once into the cached background
    fill->color1 = 0x203040;
    fill->color2 = 0xC0D0E0;
    std::unique_ptr<CMenuObject> pageObject(ownedPage.release());
    window->GetStorageFor(pageObject.get())->AddObject(pageObject, -1, AddObjectRunMode);

    // A grid of buttons; the one hovered is 200 x 60.
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 6; ++column) {
        // Steps of 300 and 120 leave gaps of 100 and 60 pixels, and the last button ends at 1760 x
        // 960, so no two overlap and all lie inside the page.
        const LONG left = 60 + column * 300, top = 60 + row * 120;
        auto owned = std::make_unique<Button>(RECT{left, top, left + 200, top + 60},
                                              RGB(static_cast<BYTE>(40 * row), static_cast<BYTE>(30 * column), 200));
        Button* made = owned.get();
        std::unique_ptr<CMenuObject> object(owned.release());
        page->GetObjectList()->AddObject(object, -1, AddObjectRunMode);
        // This one covers 660, 420 to 860, 480.
        if (row == 3 && column == 2) hovered = made;
      }
    }
    // The page is opened last, once its buttons are in place, the project is running and the
    // player has its window.
    project.SetRunMode(RunModeRunning, 1);
    player.AttachWindow(window);
    player.OpenPage(page->GetGuid(), true);
  }

  // Declared before the player so that it is destroyed after it: the player was given the window
  // held in this project.
  CProject project;
  CMenuWindow* window = nullptr;
  CMenuPage* page = nullptr;
  Button* hovered = nullptr;
  CMenuPlayer player;
};

// Both benchmarks share this one scene, built before their timed loops. The hovered button's
// colour carries over from one to the other, which changes no amount of work.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_HoverRepaint(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    scene.hovered->Toggle();
    scene.player.AddDirtyRect(scene.hovered);
    // The qualified name calls the base class's Update directly, even if a derived class overrides
    // it.
    scene.player.CMenuPlayerBase::Update(false);
  }
  benchmark::DoNotOptimize(scene.player.GetBackBuffer());
}
BENCHMARK(BM_HoverRepaint)->Unit(benchmark::kMicrosecond);

void BM_WholePageRepaint(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    // The button changes here too, so that both benchmarks make the same change and differ in how
    // much is redrawn; with true passed below, no dirty rectangle is added.
    scene.hovered->Toggle();
    scene.player.CMenuPlayerBase::Update(true);
  }
  benchmark::DoNotOptimize(scene.player.GetBackBuffer());
}
BENCHMARK(BM_WholePageRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
