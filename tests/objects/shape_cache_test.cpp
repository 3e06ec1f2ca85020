/*
 * Draws six shape kinds onto a page and checks which changes make their body cache build anew,
 * which leave it alone, and whether the pictures are freed afterwards. A table of kinds lets the
 * tests share one loop: one function makes a visible object in the project, the other reaches that
 * object's cache. The rebuild counts add up from draw to draw, so the order of the steps matters.
 * Each pass ends by clearing the object list, so the next kind starts alone.
 */
#include "shape_fixture.h"

#include "objects/cool_button_object.h"
#include "objects/curve_object.h"
#include "objects/ellipse_object.h"
#include "objects/image_object.h"
#include "objects/polyline_object.h"
#include "objects/rect_object.h"
#include "platform/gdi/gdi_object.h"

#include <functional>

using namespace shape_test;

namespace {

// Channels are answered as blue, green, red, so the leading 255 makes the pixel blue.
std::vector<std::uint8_t> Blue(int, int) {
  return {255, 0, 0};
}

// How each kind is made visible at a rectangle, and where its body cache is.
struct Kind {
  const char* name;
  // The project's list owns the object made here; the pointer is good until that list is cleared.
  std::function<CMenuObjectRect*(const RECT&)> make;
  std::function<const CBodyCache&(CMenuObjectRect&)> cache;
};

class ShapeCacheTest : public ShapeTest {
protected:
  template <class K> K* Make(const RECT& rect) { return Add<K>(rect); }
  // The corners of a unit square, closed, give the fill an area to cover.
  template <class K> K* MakeFigure(const RECT& rect) {
    auto made = std::make_unique<K>();
    made->GetPoints() = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    made->SetClosed(1);
    Place(*made, rect);
    return tree_test::AddChild(project, std::move(made));
  }
  // The functions hold the fixture's this pointer, so the table must not outlive the test. The
  // local filled is captured by value because it ends with this call.
  std::vector<Kind> Kinds() {
    auto filled = [](CMenuObjectRect* object) {
      SolidFill(object->GetFlooding(), RGB(0, 0, 255));
      return object;
    };
    return {
        {"rectangle", [this, filled](const RECT& r) { return filled(Make<CMenuObjectRectangle>(r)); },
         [](CMenuObjectRect& o) -> const CBodyCache& {
           return dynamic_cast<CMenuObjectRectangle&>(o).GetBodyCache();
         }},
        {"ellipse", [this, filled](const RECT& r) { return filled(Make<CMenuObjectElipse>(r)); },
         [](CMenuObjectRect& o) -> const CBodyCache& {
           return dynamic_cast<CMenuObjectElipse&>(o).GetBodyCache();
         }},
        {"polyline",
         [this, filled](const RECT& r) { return filled(MakeFigure<CMenuObjectPolyline>(r)); },
         [](CMenuObjectRect& o) -> const CBodyCache& {
           return dynamic_cast<CMenuObjectPolyline&>(o).GetBodyCache();
         }},
        {"curve", [this, filled](const RECT& r) { return filled(MakeFigure<CMenuObjectCurve>(r)); },
         [](CMenuObjectRect& o) -> const CBodyCache& {
           // The curve is reached through the polyline class; a reference cast throws
           // std::bad_cast if the object is not one.
           return dynamic_cast<CMenuObjectPolyline&>(o).GetBodyCache();
         }},
        {"image",
         [this](const RECT& r) {
           CMenuObjectImage* image = Make<CMenuObjectImage>(r);
           Show(image->GetBackground(), Picture("blue.bmp", 8, 8, Blue));
           return image;
         },
         [](CMenuObjectRect& o) -> const CBodyCache& {
           return dynamic_cast<CMenuObjectImage&>(o).GetBodyCache();
         }},
        {"cool button",
         [this, filled](const RECT& r) { return filled(Make<CMenuObjectCoolButton>(r)); },
         [](CMenuObjectRect& o) -> const CBodyCache& {
           return dynamic_cast<CMenuObjectCoolButton&>(o).GetBodyCache();
         }},
    };
  }
};

TEST_F(ShapeCacheTest, RebuildsOnRecordsSizeAndStatesButNotOnAMove) {
  Start();
  for (const Kind& kind : Kinds()) {
    CMenuObjectRect* object = kind.make({20, 20, 80, 60});
    const CBodyCache& cache = kind.cache(*object);
    auto rebuilds = [&] { return cache.GetRebuildCount(); };
    SCOPED_TRACE(kind.name);

    ClearPage();
    Draw(*object);
    Draw(*object);
    // The first draw builds the body and the second reuses it, so two draws count once.
    EXPECT_EQ(rebuilds(), 1);
    const RECT ink = InkBounds();

    // A move only moves the body.
    object->MoveBy(30, 10);
    // Without this the old ink would stay and InkBounds would span both places.
    ClearPage();
    Draw(*object);
    EXPECT_EQ(rebuilds(), 1);
    // Ink of {20, 20, 80, 60} would have to become {50, 30, 110, 70}, still well inside the 240 x
    // 160 page.
    EXPECT_EQ(InkBounds(), (RECT{ink.left + 30, ink.top + 10, ink.right + 30, ink.bottom + 10}));

    // A live record that changes.
    object->GetShadow()->SetState(PropertyStateSet);
    Draw(*object);
    EXPECT_EQ(rebuilds(), 2);
    object->GetShadow()->SetState(PropertyStateOff);
    Draw(*object);
    EXPECT_EQ(rebuilds(), 3);

    // A state whose shadow differs, and back; a state that inherits everything changes nothing.
    auto* over = InState<CPrtShadow>(*object, StateIdMouseOver, PropertyTypeShadow);
    over->SetState(PropertyStateSet);
    object->SetCurrentState(StateIdMouseOver);
    Draw(*object);
    EXPECT_EQ(rebuilds(), 4);
    object->SetCurrentState(StateIdNormal);
    Draw(*object);
    // The normal look was drawn before, yet coming back counts again: the cache does not keep a
    // body for each state.
    EXPECT_EQ(rebuilds(), 5);
    object->SetCurrentState(StateIdPressed);
    Draw(*object);
    EXPECT_EQ(rebuilds(), 5);

    // Another size.
    object->GrowBy(5, 0);
    Draw(*object);
    EXPECT_EQ(rebuilds(), 6);
    // Ends the object, so neither object nor cache may be used past this line.
    project.GetObjectList()->Clear(true);
  }
}

TEST_F(ShapeCacheTest, TheAlphaFormIsPartOfTheKey) {
  Start();
  // The page of a caller that copies without blending: 24 bpp, white.
  CLxDib flat(LxCreateDib24(nullptr, kPageWidth, kPageHeight));
  for (const Kind& kind : Kinds()) {
    // All kinds share this page, so the shadow of the previous one has to be wiped.
    LxFillRect(flat.GetHandle(), nullptr, 0x00FFFFFF);
    CMenuObjectRect* object = kind.make({20, 20, 80, 60});
    SharpShadow(object->GetShadow(), 21); // 15 right, 15 down
    const CBodyCache& cache = kind.cache(*object);
    SCOPED_TRACE(kind.name);
    // The body ends at y = 60, while its rectangle moved by 15 is {35, 35, 95, 75}. The ellipse's
    // shadow holds the point too: (10/30) squared plus (15/20) squared is about 0.67, below 1.
    const POINT probe{55, 70}; // under the shadow only
    ClearPage();
    Draw(*object, 1);
    const DWORD blended = Px(probe.x, probe.y);
    EXPECT_TRUE(IsShadowGrey(blended)) << std::hex << blended;
    object->Draw(dc_, flat.GetHandle(), nullptr, 0);
    // No record, size or state changed since the first draw; the other direct value alone brings
    // the second build.
    EXPECT_EQ(cache.GetRebuildCount(), 2);
    EXPECT_TRUE(Near(LxGetPixel(flat.GetHandle(), probe.x, probe.y) & 0xFFFFFF, blended, 2))
        << std::hex << LxGetPixel(flat.GetHandle(), probe.x, probe.y);
    ClearPage();
    Draw(*object, 1);
    // Going back to the first form builds once more, so the two forms are not kept side by side.
    EXPECT_EQ(cache.GetRebuildCount(), 3);
    EXPECT_EQ(Px(probe.x, probe.y), blended);
    project.GetObjectList()->Clear(true);
  }
}

TEST_F(ShapeCacheTest, DrawnObjectsFreeTheirPictures) {
  Start();
  // The stock objects are made on first use; make them before counting.
  platform::GetStockBitmap();
  platform::GetScreenDC();
  for (const Kind& kind : Kinds()) {
    // Counted before the object exists, so whatever this kind makes must be gone by the end of the
    // pass.
    const std::size_t before = platform::LiveGdiObjectCount();
    CMenuObjectRect* object = kind.make({20, 20, 80, 60});
    SharpShadow(object->GetShadow(), 6);
    Draw(*object);
    // Makes the first body out of date, so the count covers a replaced picture as well as the last
    // one held.
    object->GetShadow()->distance = 8;
    Draw(*object);
    project.GetObjectList()->Clear(true);
    EXPECT_EQ(platform::LiveGdiObjectCount(), before) << kind.name;
  }
}

} // namespace
