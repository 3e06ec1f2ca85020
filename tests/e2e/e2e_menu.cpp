#include "e2e_menu.h"

#include "actions/action_type.h"
#include "actions/object_event.h"
#include "actions/prt_act_change_var.h"
#include "actions/prt_act_open_page.h"
#include "actions/prt_act_wnd_manager.h"
#include "demo/menu_package.h"
#include "model/object_type_id.h"
#include "model/prt_flooding.h"
#include "model/prt_font.h"
#include "model/prt_text.h"
#include "model/prt_window.h"
#include "model/state_ids.h"
#include "model/variable_value_type.h"
#include "objects/menu_external_variable.h"
#include "objects/menu_object_simple_text.h"
#include "objects/object_event_type.h"
#include "objects/rect_object.h"
#include "player/menu_page.h"
#include "player/menu_window.h"

namespace e2e {

namespace {

COLORREF Ref(Rgb c) {
  return RGB(c.r, c.g, c.b);
}

template <class Kind> Kind* AddTo(CMenuObject& owner, std::unique_ptr<Kind> child) {
  Kind* raw = child.get();
  CObjectStorageBase* list = owner.GetStorageFor(raw);
  std::unique_ptr<CMenuObject> owned(child.release());
  if (!list || list->AddObject(owned, -1, 0) < 0) return nullptr;
  return raw;
}

template <class Record> Record* Normal(CMenuObject& object, int typeId) {
  return dynamic_cast<Record*>(object.GetStateProperty(typeId, StateIdNormal));
}

void SolidFill(CPrtFlooding* fill, Rgb colour) {
  fill->SetState(PropertyStateSet);
  fill->kind = kFloodingSolid;
  fill->color1 = Ref(colour);
  fill->opacity = 100;
}

CMenuPage* AddPage(CMenuWindow& window, const std::u16string& name, Rgb colour) {
  CMenuPage* page = AddTo(window, std::make_unique<CMenuPage>());
  page->GetHead().SetName(name);
  auto* size = Normal<CPrtPageSize>(*page, PropertyTypePageSize);
  size->width = kPageSize.cx;
  size->height = kPageSize.cy;
  SolidFill(Normal<CPrtFlooding>(*page, PropertyTypeFlooding), colour);
  page->ReapplyAllProperties();
  page->UpdatePageRect();
  return page;
}

// A plain rectangle that runs the action when clicked.
CMenuObjectRectangle* AddButton(CMenuObject& page, const std::u16string& name, const RECT& rect,
                                Rgb colour, std::unique_ptr<CPropertyBase> action) {
  auto made = std::make_unique<CMenuObjectRectangle>();
  made->GetHead().SetName(name);
  made->GetNormalPosition()->SetRect(rect);
  CMenuObjectRectangle* button = AddTo(page, std::move(made));
  // The authored look is the normal state's; the live records follow it.
  SolidFill(Normal<CPrtFlooding>(*button, PropertyTypeFlooding), colour);
  button->ReapplyAllProperties();
  auto event = std::make_unique<CPlainEvent>(ObjectEventClick);
  event->SetAction(std::move(action));
  button->AddEvent(std::move(event), -1);
  return button;
}

} // namespace

std::unique_ptr<CProject> BuildTestMenu(const MenuOptions& options) {
  auto project = std::make_unique<CProject>();
  project->Reset();
  CProjectSettings& settings = project->GetSettings();
  if (!options.password.empty()) {
    settings.SetPasswordRequired(1);
    settings.SetStoredPassword(TransformProjectPassword(options.password));
  }

  auto* count = AddTo(*project, std::make_unique<CMenuExternalVariable>());
  count->GetHead().SetName(u"clicks");
  count->GetRecord().SetValueType(VariableInteger);
  count->GetRecord().SetPersistent(1);
  count->SetInitialValue(u"0");

  CMenuWindow* window = AddTo(*project, std::make_unique<CMenuWindow>());
  window->GetHead().SetName(u"Main");
  Normal<CPrtWndSize>(*window, PropertyTypeWndSize)->sizeMode = WindowSizeOfPage;
  window->ReapplyAllProperties();
  CMenuPage* one = AddPage(*window, u"One", kPageOne);
  CMenuPage* two = AddPage(*window, u"Two", kPageTwo);

  auto open = std::make_unique<CPrtActOpenPage>();
  open->pageId = two->GetGuid();
  AddButton(*one, u"Go", kGoRect, kGo, std::move(open));
  auto add = std::make_unique<CPrtActChangeVar>();
  add->GetVariable().SetObjectId(count->GetGuid());
  add->GetValue().SetText(u"clicks + 1");
  AddButton(*one, u"Count", kCountRect, kCount, std::move(add));

  auto text = std::make_unique<CMenuObjectSimpleText>();
  text->GetHead().SetName(u"Shown");
  text->GetNormalPosition()->SetRect(kCountTextRect);
  CMenuObjectSimpleText* shown = AddTo(*one, std::move(text));
  auto* caption = Normal<CPrtText>(*shown, PropertyTypeText);
  caption->SetState(PropertyStateSet);
  caption->GetCaption().AssignText(u"Clicks: %clicks%");
  auto* font = Normal<CPrtFont>(*shown, PropertyTypeFont);
  font->SetState(PropertyStateSet);
  font->color = RGB(0, 0, 0);
  shown->ReapplyAllProperties();

  AddButton(*two, u"Close", kCloseRect, kClose, std::make_unique<CPrtActWndManager>());
  return project;
}

bool PackageMenu(CProject& project, const std::filesystem::path& out) {
  return PackageMenuProject(project, PlayerProgram(), out);
}

std::filesystem::path PlayerProgram() {
  return VANTOREL_PLAYER;
}

} // namespace e2e
