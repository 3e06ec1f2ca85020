/*
 * Builds the demo's project out of real menu objects, one builder call per window, page, shape,
 * variable, timer or event. Add gives each new object its id and hands it to its owner's list; the
 * other methods fill in its property records through Set and finish by reapplying them. Events
 * refer to variables, pages, timers and other objects by id, so a target has to be added before
 * anything is wired to it. The returned pointers do not own their objects. Failures are thrown as
 * exceptions, not returned.
 */
#include "demo/demo_objects.h"

#include "actions/action_type.h"
#include "actions/object_event.h"
#include "actions/prt_act_change_lng.h"
#include "actions/prt_act_change_var.h"
#include "actions/prt_act_open_page.h"
#include "actions/prt_act_play_sound.h"
#include "actions/prt_act_show_hide.h"
#include "controls/menu_object_timer.h"
#include "model/property_type_id.h"
#include "model/prt_background.h"
#include "model/prt_control.h"
#include "model/prt_flooding.h"
#include "model/prt_font.h"
#include "model/prt_geometry.h"
#include "model/prt_line.h"
#include "model/prt_shadow.h"
#include "model/prt_text.h"
#include "model/prt_window.h"
#include "model/state_ids.h"
#include "objects/cool_button_object.h"
#include "objects/ellipse_object.h"
#include "objects/image_object.h"
#include "objects/menu_external_variable.h"
#include "objects/menu_object_check_ctrl.h"
#include "objects/menu_object_simple_text.h"
#include "objects/object_event_base.h"
#include "objects/object_event_type.h"
#include "objects/project.h"
#include "objects/rect_object.h"
#include "player/menu_page.h"
#include "player/menu_window.h"

#include <stdexcept>

namespace {

// The record of the type in the object's state, switched on: in a state other than normal a
// copy of the normal record to change, instead of inheriting it.
template <class Record>
Record& Set(CMenuObject& object, int typeId, const GUID& state = StateIdNormal) {
  // The cast gives null both for a missing record and for one of another type, so either ends in
  // the exception.
  auto* record = dynamic_cast<Record*>(object.GetStateProperty(typeId, state));
  if (!record) throw std::logic_error("demo object lacks a record");
  // The normal record is copied as it stands now, so it must be filled in before the same record
  // of another state is asked for.
  if (!IsEqualGuid(state, StateIdNormal)) {
    if (auto* normal = dynamic_cast<Record*>(object.GetStateProperty(typeId, StateIdNormal))) {
      record->CopyFrom(*normal);
    }
  }
  // Set after the copy, so the record ends up switched on whatever state the copy left behind.
  record->SetState(PropertyStateSet);
  return *record;
}

// Opacity is fixed at 100, so a DemoFill describes its colours, kind and angle but no
// transparency.
void Fill(CPrtFlooding& record, const DemoFill& fill) {
  record.kind = fill.kind;
  record.color1 = fill.color1;
  record.color2 = fill.color2;
  record.angle = fill.angle;
  record.opacity = 100;
}

void Font(CPrtFont& record, const DemoFont& font) {
  record.face = u"Liberation Sans";
  // DemoFont gives its size in points, while the record stores a height, hence the conversion.
  record.height = CPrtFont::PointsToHeight(font.points);
  record.color = font.color;
  record.bold = font.bold;
}

// Angle and opacity are the same for each shadow, so the light seems to come from one side across
// the demo; callers vary distance and blur.
void Shadow(CPrtShadow& record, int distance, int blur) {
  record.angle = 315;
  record.distance = distance;
  record.blur = blur;
  record.opacity = 60;
}

void Caption(CMenuObject& object, const std::u16string& caption, int alignment) {
  auto& text = Set<CPrtText>(object, PropertyTypeText);
  text.GetCaption().AssignText(caption);
  text.alignment = alignment;
}

void Place(CMenuObjectRect& object, const RECT& rect) {
  Set<CPrtPosition>(object, PropertyTypePosition).SetRect(rect);
}

// A colour lighter (percent > 0) or darker (percent < 0) by the percent of the way to white
// or black.
COLORREF Shade(COLORREF color, int percent) {
  // Moves one channel towards 255 or 0: 100 at 25 percent becomes 100 + 155 * 25 / 100 = 138, and
  // at -20 percent it becomes 80. With percent between -100 and 100 the result stays within a
  // byte.
  auto channel = [percent](int value) {
    const int target = percent > 0 ? 255 : 0;
    const int step = percent > 0 ? percent : -percent;
    return static_cast<BYTE>(value + (target - value) * step / 100);
  };
  return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

// The two colours are shifted, while kind and angle stay those of the original fill.
DemoFill Shaded(const DemoFill& fill, int percent) {
  DemoFill out = fill;
  out.color1 = Shade(fill.color1, percent);
  out.color2 = Shade(fill.color2, percent);
  return out;
}

} // namespace

// The project takes the first id. Ids follow the order of the builder calls, so inserting a call
// shifts the ids of what comes after it.
DemoBuilder::DemoBuilder(CProject& project) : project_(project) {
  project_.SetGuid(ids_.Next());
}

// Gives the object its id, moves it into the owner's list that fits its type and returns a plain
// pointer for further setup. That pointer is good for as long as the list keeps the object.
template <class Kind> Kind* DemoBuilder::Add(CMenuObject& owner, std::unique_ptr<Kind> node) {
  node->SetGuid(ids_.Next());
  Kind* raw = node.get();
  CObjectStorageBase* list = owner.GetStorageFor(raw);
  std::unique_ptr<CMenuObject> owned(std::move(node));
  // An object for a page goes in at index 0; other owners get -1.
  const int index = owner.IsPage() ? 0 : -1;
  // A null list means that the owner has no place for this type. If the list does not take the
  // object, owned still holds it and frees it as the exception leaves.
  if (!list || list->AddObject(owned, index, AddObjectRunMode) < 0) {
    throw std::logic_error("demo object not added");
  }
  return raw;
}

// Adds the window to the project and gives it a title, a minimise box and no scroll bars. No size
// is set here, as the size mode leaves that to the page.
CMenuWindow* DemoBuilder::AddWindow(const std::u16string& name, const std::u16string& caption) {
  CMenuWindow* window = Add(project_, std::make_unique<CMenuWindow>());
  window->GetHead().SetName(name);
  Set<CPrtWndSize>(*window, PropertyTypeWndSize).sizeMode = WindowSizeOfPage;
  auto& style = Set<CPrtWndMainStyle>(*window, PropertyTypeWndMainStyle);
  style.GetCaption().AssignText(caption);
  style.minimizeBox = 1;
  style.verticalScrollBar = 0;
  style.horizontalScrollBar = 0;
  // The position record stays off: the window is centred on the screen.
  window->ReapplyAllProperties();
  return window;
}

CMenuPage* DemoBuilder::AddPage(CMenuWindow& window, const std::u16string& name, SIZE size,
                                const DemoFill& fill) {
  CMenuPage* page = Add(window, std::make_unique<CMenuPage>());
  page->GetHead().SetName(name);
  auto& pageSize = Set<CPrtPageSize>(*page, PropertyTypePageSize);
  pageSize.width = size.cx;
  pageSize.height = size.cy;
  Fill(Set<CPrtFlooding>(*page, PropertyTypeFlooding), fill);
  // The size record must be filled in by now, since the page's rectangle is brought up to date
  // from the reapplied properties.
  page->ReapplyAllProperties();
  page->UpdatePageRect();
  return page;
}

// Fills in the normal state completely first, because the mouse-over and pressed records further
// down begin as copies of it. What they do not change is carried over from there.
CMenuObjectCoolButton* DemoBuilder::AddButton(CMenuObject& owner, const std::u16string& name,
                                              const RECT& rect, const std::u16string& caption,
                                              const DemoFill& fill, const DemoFont& font) {
  CMenuObjectCoolButton* button = Add(owner, std::make_unique<CMenuObjectCoolButton>());
  button->GetHead().SetName(name);
  Place(*button, rect);
  Caption(*button, caption, 0);
  Font(Set<CPrtFont>(*button, PropertyTypeFont), font);
  Fill(Set<CPrtFlooding>(*button, PropertyTypeFlooding), fill);
  auto& line = Set<CPrtLine>(*button, PropertyTypeLine);
  line.SetWidth(1.0);
  // The frame is the fill's second colour moved 40 percent towards black, so it suits whatever
  // fill is passed in.
  line.SetColor(Shade(fill.color2, -40));
  Set<CPrtRoundness>(*button, PropertyTypeRoundness).SetRoundness(40);
  Shadow(Set<CPrtShadow>(*button, PropertyTypeShadow), 4, 30);

  // Under the mouse: lighter, the caption white, the shadow further out.
  Fill(Set<CPrtFlooding>(*button, PropertyTypeFlooding, StateIdMouseOver), Shaded(fill, 25));
  // Face, height and weight come from the copied normal font; the colour is the one difference.
  Set<CPrtFont>(*button, PropertyTypeFont, StateIdMouseOver).color = RGB(255, 255, 255);
  Shadow(Set<CPrtShadow>(*button, PropertyTypeShadow, StateIdMouseOver), 6, 40);
  // Pressed: darker, turned round, the shadow close under it.
  DemoFill pressed = Shaded(fill, -20);
  // Half a turn swaps the ends of the gradient, which makes the button look pushed in: 45 becomes
  // 225, and 270 wraps round to 90.
  pressed.angle = (fill.angle + 180) % 360;
  Fill(Set<CPrtFlooding>(*button, PropertyTypeFlooding, StateIdPressed), pressed);
  // Font, line and roundness get no pressed record of their own here, so they are inherited from
  // the normal state.
  Shadow(Set<CPrtShadow>(*button, PropertyTypeShadow, StateIdPressed), 1, 10);
  button->ReapplyAllProperties();
  return button;
}

// A text gets a place, a caption and a font. Fill, line and shadow are left as the object was
// created with them.
CMenuObjectSimpleText* DemoBuilder::AddText(CMenuObject& owner, const std::u16string& name,
                                            const RECT& rect, const std::u16string& caption,
                                            const DemoFont& font, int alignment) {
  CMenuObjectSimpleText* text = Add(owner, std::make_unique<CMenuObjectSimpleText>());
  text->GetHead().SetName(name);
  Place(*text, rect);
  Caption(*text, caption, alignment);
  Font(Set<CPrtFont>(*text, PropertyTypeFont), font);
  text->ReapplyAllProperties();
  return text;
}

// The fill, the frame line and the shadow of a drawn shape.
static void Dress(CMenuObjectRect& shape, const DemoFill& fill, int shadowDistance) {
  // Shared last step of rectangles and ellipses. It ends by reapplying the properties, so the
  // callers place and round the shape before they call it.
  Fill(Set<CPrtFlooding>(shape, PropertyTypeFlooding), fill);
  auto& line = Set<CPrtLine>(shape, PropertyTypeLine);
  line.SetWidth(1.5);
  line.SetColor(Shade(fill.color2, -50));
  // With a distance of 0 the shadow record is not touched at all, so it is not switched on either.
  if (shadowDistance > 0) Shadow(Set<CPrtShadow>(shape, PropertyTypeShadow), shadowDistance, 50);
  shape.ReapplyAllProperties();
}

CMenuObjectRectangle* DemoBuilder::AddRectangle(CMenuObject& owner, const std::u16string& name,
                                                const RECT& rect, const DemoFill& fill,
                                                int roundness, int shadowDistance) {
  CMenuObjectRectangle* shape = Add(owner, std::make_unique<CMenuObjectRectangle>());
  shape->GetHead().SetName(name);
  Place(*shape, rect);
  auto& round = Set<CPrtRoundness>(*shape, PropertyTypeRoundness);
  round.SetRoundness(roundness);
  // Set has just switched the record on, so square corners need it switched off again afterwards.
  if (roundness == 0) round.SetState(PropertyStateOff);
  Dress(*shape, fill, shadowDistance);
  return shape;
}

CMenuObjectElipse* DemoBuilder::AddEllipse(CMenuObject& owner, const std::u16string& name,
                                           const RECT& rect, const DemoFill& fill,
                                           int shadowDistance) {
  CMenuObjectElipse* shape = Add(owner, std::make_unique<CMenuObjectElipse>());
  shape->GetHead().SetName(name);
  Place(*shape, rect);
  Dress(*shape, fill, shadowDistance);
  return shape;
}

CMenuObjectImage* DemoBuilder::AddImage(CMenuObject& owner, const std::u16string& name,
                                        const RECT& rect, const std::u16string& path,
                                        int shadowDistance) {
  CMenuObjectImage* image = Add(owner, std::make_unique<CMenuObjectImage>());
  image->GetHead().SetName(name);
  Place(*image, rect);
  auto& picture = Set<CPrtBackground>(*image, PropertyTypeBackground);
  // The picture is stored as a path text; nothing is loaded or checked by this method.
  picture.GetPath().AssignText(path);
  // Stretching fits the picture to the rectangle, so a rect of other proportions distorts it.
  picture.mode = BackgroundStretch;
  if (shadowDistance > 0) Shadow(Set<CPrtShadow>(*image, PropertyTypeShadow), shadowDistance, 40);
  image->ReapplyAllProperties();
  return image;
}

CMenuObjectCheckCtrl* DemoBuilder::AddCheckBox(CMenuObject& owner, const std::u16string& name,
                                               const RECT& rect, const std::u16string& caption,
                                               const DemoFont& font, int checked) {
  CMenuObjectCheckCtrl* box = Add(owner, std::make_unique<CMenuObjectCheckCtrl>());
  box->GetHead().SetName(name);
  Place(*box, rect);
  Caption(*box, caption, 2);
  Font(Set<CPrtFont>(*box, PropertyTypeFont), font);
  // Check boxes keep their state in the radio control's record type, found under the check
  // control's type id.
  Set<CPrtRadioCtrl>(*box, PropertyTypeCheckCtrl).checkState = checked;
  box->ReapplyAllProperties();
  return box;
}

// Unlike the visible objects, the variable is set up before Add, so the project receives it with
// its type and initial value in place.
CMenuExternalVariable* DemoBuilder::AddVariable(const std::u16string& name, int valueType,
                                                const std::u16string& initialValue) {
  auto variable = std::make_unique<CMenuExternalVariable>();
  variable->GetHead().SetName(name);
  variable->GetRecord().SetValueType(valueType);
  variable->SetInitialValue(initialValue.c_str());
  return Add(project_, std::move(variable));
}

// The timer belongs to the project and not to a page, and it starts by itself. It changes nothing
// until OnTimerTick ties an event to it.
CMenuObjectTimer* DemoBuilder::AddTimer(const std::u16string& name, int interval) {
  auto timer = std::make_unique<CMenuObjectTimer>();
  timer->GetHead().SetName(name);
  CPrtTimerGeneral& settings = timer->GetSettings();
  settings.interval = interval;
  settings.unit = TimerUnitMilliseconds;
  settings.repeatCount = 0; // for ever
  settings.autoStart = 1;
  return Add(project_, std::move(timer));
}

// Creates an event with one action, attaches it to the object and returns the action for the
// caller to fill in. Callers cast it to the concrete type by reference, so a mismatch between
// actionType and the cast throws std::bad_cast.
CPropertyBase& DemoBuilder::OnEvent(CMenuObject& object, int eventType, int actionType) {
  std::unique_ptr<CObjectEventBase> event = CreateObjectEvent(eventType);
  std::unique_ptr<CPropertyBase> action = CreateAction(actionType);
  if (!event || !action) throw std::logic_error("event or action kind not registered");
  // Taken before the move. Moving the unique_ptr passes on ownership but leaves the action at its
  // address, so the reference stays good.
  CPropertyBase& added = *action;
  event->SetAction(std::move(action));
  if (object.AddEvent(std::move(event), -1) < 0) throw std::logic_error("event not added");
  return added;
}

void DemoBuilder::ChangeVariable(CMenuObject& object, int eventType,
                                 CMenuExternalVariable& variable,
                                 const std::u16string& expression) {
  auto& action = dynamic_cast<CPrtActChangeVar&>(OnEvent(object, eventType, ActionTypeChangeVar));
  // The variable is stored by its id. It has one because AddVariable went through Add; an id
  // changed later would break the link.
  action.GetVariable().SetObjectId(variable.GetGuid());
  action.GetValue().SetText(expression);
}

void DemoBuilder::OpenPage(CMenuObject& object, CMenuPage& page) {
  auto& action =
      dynamic_cast<CPrtActOpenPage&>(OnEvent(object, ObjectEventClick, ActionTypeOpenPage));
  // The page id counts together with the by-id navigation kind set next; Navigate sets a kind
  // alone and leaves the id as it is.
  action.pageId = page.GetGuid();
  action.navigationKind = OpenPageById;
}

void DemoBuilder::Navigate(CMenuObject& object, int kind) {
  auto& action =
      dynamic_cast<CPrtActOpenPage&>(OnEvent(object, ObjectEventClick, ActionTypeOpenPage));
  action.navigationKind = kind;
}

// Plays on a click at a fixed volume of 80. Like the pictures, the sound is stored as a path text.
void DemoBuilder::PlaySound(CMenuObject& object, const std::u16string& path) {
  auto& action =
      dynamic_cast<CPrtActPlaySound&>(OnEvent(object, ObjectEventClick, ActionTypePlaySound));
  action.GetSoundFile().AssignText(path);
  action.volume = 80;
}

// language is the id under which the language stands in the project settings, such as one from
// DemoLanguages, and not its name.
void DemoBuilder::ChangeLanguage(CMenuObject& object, const GUID& language) {
  auto& action =
      dynamic_cast<CPrtActChangeLng&>(OnEvent(object, ObjectEventClick, ActionTypeChangeLng));
  action.languageId = language;
}

void DemoBuilder::ShowHide(CMenuObject& object, int eventType, CMenuObject& target, bool show) {
  auto& action = dynamic_cast<CPrtActShowHide&>(OnEvent(object, eventType, ActionTypeShowHide));
  // Mode 1 shows the target and 0 hides it. Showing and hiding on different events therefore takes
  // two calls, one for each event.
  action.mode = show ? 1 : 0;
  action.AddObject(target.GetGuid(), target.GetName());
}

// Does not go through OnEvent, because the event itself is needed as a CTimerEvent to name the
// timer that triggers it. The event is attached to the project, which also owns the timer.
void DemoBuilder::OnTimerTick(CMenuObjectTimer& timer, CMenuExternalVariable& variable,
                              const std::u16string& expression) {
  std::unique_ptr<CObjectEventBase> event = CreateObjectEvent(ObjectEventTimer);
  // The cast also gives null when no event was created, so one check covers both cases.
  auto* ticks = dynamic_cast<CTimerEvent*>(event.get());
  if (!ticks) throw std::logic_error("timer event kind not registered");
  auto action = std::make_unique<CPrtActChangeVar>();
  CPrtActChangeVar& change = *action;
  ticks->SetAction(std::move(action));
  if (project_.AddEvent(std::move(event), -1) < 0) throw std::logic_error("event not added");
  // event and action have been moved from, so the setup goes on through ticks and change, which
  // refer to the objects the project now holds.
  ticks->GetTrigger().GetTimer().SetObjectId(timer.GetGuid());
  change.GetVariable().SetObjectId(variable.GetGuid());
  change.GetValue().SetText(expression);
}
