#pragma once
// The building blocks of the demo menu, made through the project API: windows, pages and the
// objects on them in the looks the demo uses, and events that run actions. Every node gets its
// id from the builder's DemoIds, so that the same calls build the same project.

#include "demo/demo_ids.h"
#include "platform/base/types.h"

#include <memory>
#include <string>

class CMenuExternalVariable;
class CMenuObject;
class CMenuObjectCheckCtrl;
class CMenuObjectCoolButton;
class CMenuObjectElipse;
class CMenuObjectImage;
class CMenuObjectRectangle;
class CMenuObjectSimpleText;
class CMenuObjectTimer;
class CMenuPage;
class CMenuWindow;
class CProject;
class CPropertyBase;

// A two-colour look of a shape or button: the gradient's colours (kind 2 linear, or 1 radial...),
// its angle, and the outline colour.
struct DemoFill {
  int kind = 2;
  COLORREF color1 = 0;
  COLORREF color2 = 0;
  int angle = 90;
};

// A caption's font.
struct DemoFont {
  int points = 14;
  COLORREF color = 0;
  int bold = 0;
};

class DemoBuilder {
public:
  explicit DemoBuilder(CProject& project);

  CProject& Project() { return project_; }
  DemoIds& Ids() { return ids_; }

  // A window of the client size of its pages, with the caption, no scroll bars.
  CMenuWindow* AddWindow(const std::u16string& name, const std::u16string& caption);
  // A page of the size with a gradient background.
  CMenuPage* AddPage(CMenuWindow& window, const std::u16string& name, SIZE size,
                     const DemoFill& fill);

  // A rounded button with a caption, a drop shadow, and a lighter look under the mouse and a
  // darker, pressed-in look while pressed.
  CMenuObjectCoolButton* AddButton(CMenuObject& owner, const std::u16string& name, const RECT& rect,
                                   const std::u16string& caption, const DemoFill& fill,
                                   const DemoFont& font);
  // A text (its caption may show variables as %name%).
  CMenuObjectSimpleText* AddText(CMenuObject& owner, const std::u16string& name, const RECT& rect,
                                 const std::u16string& caption, const DemoFont& font,
                                 int alignment);
  // A rectangle filled with the fill, rounded by roundness percent (0: square corners), with an
  // outline and a soft drop shadow of the distance (0: none).
  CMenuObjectRectangle* AddRectangle(CMenuObject& owner, const std::u16string& name,
                                     const RECT& rect, const DemoFill& fill, int roundness,
                                     int shadowDistance);
  CMenuObjectElipse* AddEllipse(CMenuObject& owner, const std::u16string& name, const RECT& rect,
                                const DemoFill& fill, int shadowDistance);
  // A picture of the resources folder, named as the project names it ("%RESOURCES%\...").
  CMenuObjectImage* AddImage(CMenuObject& owner, const std::u16string& name, const RECT& rect,
                             const std::u16string& path, int shadowDistance);
  CMenuObjectCheckCtrl* AddCheckBox(CMenuObject& owner, const std::u16string& name,
                                    const RECT& rect, const std::u16string& caption,
                                    const DemoFont& font, int checked);
  // A project variable of the value type with its initial value (an expression).
  CMenuExternalVariable* AddVariable(const std::u16string& name, int valueType,
                                     const std::u16string& initialValue);
  // A timer of the project that starts with it and ticks every interval milliseconds for ever.
  CMenuObjectTimer* AddTimer(const std::u16string& name, int interval);

  // An event of the type on the object that runs the action; the action, now in the tree (so
  // that its links resolve).
  CPropertyBase& OnEvent(CMenuObject& object, int eventType, int actionType);
  // The change-variable action on the event: variable := expression.
  void ChangeVariable(CMenuObject& object, int eventType, CMenuExternalVariable& variable,
                      const std::u16string& expression);
  // A click opens the page.
  void OpenPage(CMenuObject& object, CMenuPage& page);
  // A click steps through the window's pages or the history (OpenPageNavigationKind).
  void Navigate(CMenuObject& object, int kind);
  void PlaySound(CMenuObject& object, const std::u16string& path);
  void ChangeLanguage(CMenuObject& object, const GUID& language);
  // Shows (show) or hides the target.
  void ShowHide(CMenuObject& object, int eventType, CMenuObject& target, bool show);
  // The timer's ticks run the change-variable action on the timer's owner (the project).
  void OnTimerTick(CMenuObjectTimer& timer, CMenuExternalVariable& variable,
                   const std::u16string& expression);

private:
  // Gives the node its id and adds it to the owner's storage for its kind: on a page above
  // everything added before (index 0 is the topmost object), else at the end of the list.
  template <class Kind> Kind* Add(CMenuObject& owner, std::unique_ptr<Kind> node);

  CProject& project_;
  DemoIds ids_;
};
