/*
 * Lays out the demo's three pages through a fixed series of builder calls with pixel rectangles.
 * AddDemoPages creates all the pages first, then gives each one the common frame and after that
 * its own content. The order matters twice: the frame's buttons need every page to exist, and a
 * new object lies above those added before it, so backgrounds come first. Texts refer to variables
 * by name, while the click events take theirs from DemoShared::clicks, which the caller must have
 * set.
 */
#include "demo/demo_pages.h"

#include "actions/prt_act_open_page.h"
#include "demo/demo_objects.h"
#include "model/prt_flooding.h"
#include "objects/cool_button_object.h"
#include "objects/image_object.h"
#include "objects/menu_object_check_ctrl.h"
#include "objects/menu_object_simple_text.h"
#include "objects/object_event_type.h"
#include "player/menu_page.h"
#include "player/menu_window.h"

#include <array>
#include <string>

namespace {

// Gradient kinds of the fill record.
constexpr int kRadial = 1;
// 2 is also the default of DemoFill::kind, so a fill that names no kind is linear.
constexpr int kLinear = 2;
constexpr int kAngular = 3;
constexpr int kSquareMesh = 4;
constexpr int kRectangleMesh = 5;

// The names must match the files that WriteMedia in demo_project.cpp writes below the resources
// folder; renaming one side alone leaves the objects pointing at a file nobody writes.
constexpr char16_t kEmblem[] = u"%RESOURCES%\\Pictures\\emblem.png";
constexpr char16_t kStripes[] = u"%RESOURCES%\\Pictures\\stripes.png";
constexpr char16_t kChime[] = u"%RESOURCES%\\Sounds\\chime.wav";

const DemoFill kPageFill{kLinear, RGB(246, 248, 252), RGB(214, 224, 240), 90};
const DemoFill kBandFill{kLinear, RGB(38, 70, 140), RGB(70, 130, 200), 0};
const DemoFill kNavigationFill{kLinear, RGB(70, 120, 200), RGB(40, 80, 160), 90};
const DemoFill kActionFill{kLinear, RGB(250, 170, 60), RGB(220, 120, 30), 90};
const DemoFill kLanguageFill{kLinear, RGB(120, 190, 120), RGB(60, 140, 80), 90};

// White text is readable on the band and the coloured buttons only; the page background is nearly
// white, so texts lying directly on it need the darker fonts.
const DemoFont kTitleFont{22, RGB(255, 255, 255), 1};
const DemoFont kHeadingFont{16, RGB(38, 70, 140), 1};
const DemoFont kBodyFont{13, RGB(40, 40, 50), 0};
const DemoFont kButtonFont{12, RGB(255, 255, 255), 1};
const DemoFont kValueFont{16, RGB(200, 90, 20), 1};

// What every page has: the band with the title and the language buttons, and the navigation
// buttons to the three pages along the bottom.
void AddFrame(DemoBuilder& builder, CMenuPage& page, const std::u16string& title,
              const DemoPages& pages, const DemoShared& shared) {
  // Added before the title and the language buttons, which would otherwise lie beneath it.
  builder.AddRectangle(page, u"Band", {0, 0, kDemoPageWidth, 80}, kBandFill, 0, 0);
  builder.AddText(page, u"Title", {30, 16, 560, 64}, title, kTitleFont, 2);
  auto* english = builder.AddButton(page, u"English", {590, 22, 680, 58}, u"English", kLanguageFill,
                                    kButtonFont);
  builder.ChangeLanguage(*english, shared.languages.english);
  auto* german = builder.AddButton(page, u"Deutsch", {690, 22, 780, 58}, u"Deutsch", kLanguageFill,
                                   kButtonFont);
  builder.ChangeLanguage(*german, shared.languages.german);

  // The loop dereferences all three pointers, so each must be set by now, even that of the page
  // being framed, which gets a button to itself.
  const std::array<std::pair<const char16_t*, CMenuPage*>, 3> targets = {{
      {u"Welcome", pages.welcome},
      {u"Shapes", pages.shapes},
      {u"Controls", pages.controls},
  }};
  // Buttons are 150 wide and start 170 apart, which leaves gaps of 20: left edges 160, 330 and
  // 500, with the last button ending at 650.
  int left = 160;
  for (const auto& [caption, target] : targets) {
    // The prefix goes into the object's name only: the button named "Go Shapes" shows just
    // "Shapes".
    auto* button =
        builder.AddButton(page, std::u16string(u"Go ") + caption, {left, 530, left + 150, 572},
                          caption, kNavigationFill, kButtonFont);
    builder.OpenPage(*button, *target);
    left += 170;
  }
}

// The content has to fit between the frame's band, which ends at 80, and its navigation buttons,
// which start at 530; the same holds for the other two pages.
void FillWelcome(DemoBuilder& builder, CMenuPage& page, const DemoShared& shared) {
  builder.AddImage(page, u"Emblem", {40, 120, 200, 280}, kEmblem, 6);
  builder.AddText(page, u"Introduction", {230, 110, 770, 230},
                  u"This menu was built in code through the project API: pages with buttons, "
                  u"pictures, shapes with gradients and shadows, texts that show variables, a "
                  u"timer, a sound and two languages.",
                  kBodyFont, 1);
  auto* counter = builder.AddButton(page, u"Counter", {230, 260, 400, 306}, u"Click me",
                                    kActionFill, kButtonFont);
  // The expression finds the variable by its name, so "Clicks" here and %Clicks% in the text below
  // must match the name given in BuildDemoProject. Starting from 0, three clicks give 3.
  builder.ChangeVariable(*counter, ObjectEventClick, *shared.clicks, u"Clicks + 1");
  builder.AddText(page, u"Click count", {420, 260, 770, 306}, u"Clicks: %Clicks%", kValueFont, 2);
  builder.AddText(page, u"Running time", {230, 330, 770, 370},
                  u"This menu has been open for %Seconds% seconds.", kBodyFont, 2);
  builder.AddRectangle(page, u"Divider", {40, 400, 760, 404}, kBandFill, 0, 0);
  auto* next =
      builder.AddButton(page, u"Next", {620, 430, 760, 470}, u"Next", kActionFill, kButtonFont);
  // Goes by the order of the pages in the window instead of a fixed target, so from here it leads
  // to Shapes.
  builder.Navigate(*next, OpenPageNext);
}

void FillShapes(DemoBuilder& builder, CMenuPage& page) {
  builder.AddText(page, u"Heading", {40, 96, 760, 130}, u"Gradients and shadows", kHeadingFont, 2);
  struct Shape {
    const char16_t* name;
    DemoFill fill;
    bool ellipse;
  };
  // Each name serves as the object's name and as the caption of the label below it.
  const std::array<Shape, 5> shapes = {{
      {u"Linear", {kLinear, RGB(255, 120, 80), RGB(120, 40, 160), 45}, false},
      {u"Radial", {kRadial, RGB(255, 250, 200), RGB(230, 120, 20), 0}, true},
      {u"Angular", {kAngular, RGB(60, 200, 220), RGB(30, 60, 150), 0}, true},
      {u"Square mesh", {kSquareMesh, RGB(250, 250, 250), RGB(60, 160, 90), 0}, false},
      {u"Rectangle mesh", {kRectangleMesh, RGB(255, 230, 120), RGB(200, 60, 60), 0}, false},
  }};
  // Shapes are 120 wide and start 146 apart, at 40, 186, 332, 478 and 624, so the fifth ends at
  // 744 on a page 800 wide.
  int left = 40;
  for (const Shape& shape : shapes) {
    const RECT rect{left, 150, left + 120, 270};
    if (shape.ellipse) {
      builder.AddEllipse(page, shape.name, rect, shape.fill, 8);
    } else {
      builder.AddRectangle(page, shape.name, rect, shape.fill, 25, 8);
    }
    // The label reaches 10 beyond the shape on both sides and is thus 140 wide, 6 short of the
    // step; an overhang above 13 would make neighbouring labels overlap.
    builder.AddText(page, std::u16string(shape.name) + u" label", {left - 10, 285, left + 130, 315},
                    shape.name, kBodyFont, 0);
    left += 146;
  }
  // 340 x 160, the size at which WriteMedia has this picture made.
  builder.AddImage(page, u"Stripes", {40, 340, 380, 500}, kStripes, 8);
  builder.AddText(page, u"Picture label", {400, 400, 760, 440}, u"Picture", kHeadingFont, 2);
  builder.AddRectangle(page, u"Frame", {400, 450, 760, 500},
                       {kLinear, RGB(255, 255, 255), RGB(200, 210, 230), 90}, 50, 4);
  // Shares the rectangle of the frame and must follow it to lie on top.
  builder.AddText(page, u"Frame label", {400, 450, 760, 500}, u"A rounded frame with a soft shadow",
                  kBodyFont, 0);
}

void FillControls(DemoBuilder& builder, CMenuPage& page, const DemoShared& shared) {
  builder.AddText(page, u"Heading", {40, 96, 760, 130}, u"Buttons, boxes and sounds", kHeadingFont,
                  2);
  // Created ahead of the check box because the check box's events take it as their target.
  auto* emblem = builder.AddImage(page, u"Emblem", {560, 160, 720, 320}, kEmblem, 6);
  // Starts checked, in step with the emblem, which nothing here hides beforehand.
  auto* show = builder.AddCheckBox(page, u"Show emblem", {40, 160, 400, 190}, u"Show the emblem",
                                   kBodyFont, 1);
  // Each direction needs its own event; with only one of them the box could not undo its own
  // effect.
  builder.ShowHide(*show, ObjectEventChecked, *emblem, true);
  builder.ShowHide(*show, ObjectEventUnchecked, *emblem, false);

  auto* sound = builder.AddButton(page, u"Play sound", {40, 220, 240, 264}, u"Play a sound",
                                  kActionFill, kButtonFont);
  builder.PlaySound(*sound, kChime);
  auto* reset = builder.AddButton(page, u"Reset", {40, 290, 240, 334}, u"Reset the counter",
                                  kActionFill, kButtonFont);
  // This is the variable that the button on the Welcome page counts up, so the reset applies to
  // the count shown on both pages.
  builder.ChangeVariable(*reset, ObjectEventClick, *shared.clicks, u"0");
  builder.AddText(page, u"Click count", {260, 290, 540, 334}, u"Clicks: %Clicks%", kValueFont, 2);
  builder.AddText(page, u"Language", {40, 370, 540, 410}, u"Language: %LANGUAGE_NAME%", kBodyFont,
                  2);
  builder.AddText(page, u"Running time", {40, 420, 540, 460},
                  u"This menu has been open for %Seconds% seconds.", kBodyFont, 2);
  auto* back =
      builder.AddButton(page, u"Back", {620, 430, 760, 470}, u"Back", kActionFill, kButtonFont);
  builder.Navigate(*back, OpenPageHistoryBack);
}

} // namespace

DemoPages AddDemoPages(DemoBuilder& builder, CMenuWindow& window, const DemoShared& shared) {
  const SIZE size{kDemoPageWidth, kDemoPageHeight};
  DemoPages pages;
  // The order of these calls is the page order that the Next button follows.
  pages.welcome = builder.AddPage(window, u"Welcome", size, kPageFill);
  pages.shapes = builder.AddPage(window, u"Shapes", size, kPageFill);
  pages.controls = builder.AddPage(window, u"Controls", size, kPageFill);
  AddFrame(builder, *pages.welcome, u"Welcome to the Vantorel demo", pages, shared);
  FillWelcome(builder, *pages.welcome, shared);
  AddFrame(builder, *pages.shapes, u"Shapes", pages, shared);
  FillShapes(builder, *pages.shapes);
  AddFrame(builder, *pages.controls, u"Controls", pages, shared);
  FillControls(builder, *pages.controls, shared);
  // The pointers are borrowed: the nodes themselves lie in the storage of their owners in the
  // project.
  return pages;
}
