#pragma once
// The window and page records: a menu window's default page (CPrtWndGeneral), frame and title
// (CPrtWndMainStyle), size (CPrtWndSize) and position (CPrtWndPosition); a page's size and
// alignment (CPrtPageSize) and placement (CPrtPagePlacement); and the frame of objects that
// host a control window (CPrtBaseWndStyle). The window settings derived from them (styles,
// title, opacity, size and position on the desktop) are computed here for the window layer.
//
// Except CPrtBaseWndStyle, these records copy every field whatever the mask, never merge and
// never compare equal. Each lists its stored fields once (record_fields.h).

#include "model/expression_string.h"
#include "model/field_record.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/base/types.h"

#include <memory>
#include <string>

class CPrtWndGeneral : public CFieldRecord<CPrtWndGeneral, kPlainRecordTraits> {
public:
  CPrtWndGeneral();

  template <class V> static void Fields(V& v) {
    v(1, &CPrtWndGeneral::defaultPageId, FieldGuid{});
    v(2, &CPrtWndGeneral::secondPageId, FieldGuid{});
  }
  int CanMerge() const override { return 0; }

  // Set one id; when it equals the other id, the other is cleared and the answer is 1, else 0.
  int SetDefaultPageId(const GUID& id);
  int SetSecondPageId(const GUID& id);

  GUID defaultPageId{};
  GUID secondPageId{};
};

class CPrtWndMainStyle : public CFieldRecord<CPrtWndMainStyle, kPlainRecordTraits> {
public:
  CPrtWndMainStyle();
  CPrtWndMainStyle(const CPrtWndMainStyle&) = delete;
  CPrtWndMainStyle& operator=(const CPrtWndMainStyle&) = delete;

  // Stored in this order.
  template <class V> static void Fields(V& v) {
    using R = CPrtWndMainStyle;
    v(1, &R::titleBar, FieldInt{});
    v(2, &R::caption_, FieldExpression{});
    v(3, &R::systemMenu, FieldInt{});
    v(4, &R::minimizeBox, FieldInt{});
    v(5, &R::resizable, FieldInt{});
    v(11, &R::opacityOn, FieldInt{});
    v(7, &R::opacity, FieldInt{});
    v(10, &R::dragByBackground, FieldInt{});
    v(8, &R::verticalScrollBar, FieldInt{});
    v(9, &R::horizontalScrollBar, FieldInt{});
  }
  // Inner variable 300 (WindowName) mirrors the caption, for every owner type.
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;
  // The caption, in every state.
  void CollectLocalizable(CLocalizeList& list) override;
  // 300 -> the caption.
  PropertyFieldLocator GetVariableFieldOffset(int variableId) override;

  // WS_POPUP, WS_VISIBLE, WS_CLIPCHILDREN; WS_THICKFRAME and WS_MAXIMIZEBOX when resizable,
  // else WS_BORDER; with the title bar WS_CAPTION, then WS_SYSMENU with the system menu, then
  // WS_MINIMIZEBOX with the minimise box as well.
  DWORD GetWindowStyle() const;
  // The opacity in percent when it is on, else 100.
  int GetOpacity() const;
  // The window title: the caption's expanded value.
  std::u16string GetTitle();
  // Whether the window may be dragged by its background: the flag is on and the window has no
  // title bar or a shape picture.
  bool AllowsBackgroundDrag(bool hasShapePicture) const;

  CExpressionString& GetCaption() { return caption_; }
  const CExpressionString& GetCaption() const { return caption_; }

  int titleBar = 1;
  int systemMenu = 1;
  int minimizeBox = 0;
  int resizable = 0;
  int opacityOn = 0;
  int opacity = 100;
  int dragByBackground = 1;
  int verticalScrollBar = 1;
  int horizontalScrollBar = 1;

private:
  CExpressionString caption_;
};

// Size modes of CPrtWndSize.
enum WindowSizeMode : int {
  WindowSizeOfPage = 0,  // the page's size is the client area
  WindowSizeDesktop = 1, // the whole desktop
  WindowSizeGiven = 2,   // the record's width and height
};

class CPrtWndSize : public CFieldRecord<CPrtWndSize, kPlainRecordTraits> {
public:
  // The saved desktop size starts as the current desktop's.
  CPrtWndSize();

  // Keys 1 to 8; the saved desktop size is copied with them but stored apart.
  template <class V> static void Fields(V& v) {
    using R = CPrtWndSize;
    v(1, &R::sizeMode, FieldInt{});
    v(2, &R::width, FieldInt{});
    v(3, &R::scaleWidth, FieldInt{});
    v(4, &R::height, FieldInt{});
    v(5, &R::scaleHeight, FieldInt{});
    v(6, &R::unnamed6, FieldInt{});
    v(7, &R::unnamed7, FieldInt{});
    v(8, &R::clientSize, FieldInt{});
    v(kFieldNotStored, &R::savedDesktopWidth, FieldInt{});
    v(kFieldNotStored, &R::savedDesktopHeight, FieldInt{});
  }
  // The fields, then keys 9 and 10: the current desktop's width and height when saving (never
  // the saved size), the saved size when loading.
  int Save(int flags, unfs::Settings& record) const override;
  int Load(int flags, unfs::Settings& record) override;

  // Mode 2: the width and height, each scaled by current / saved desktop size when its flag is
  // set (rounded half away from zero; a saved size of 0 or less does not scale).
  SIZE GetGivenSize(SIZE desktop) const;

  int sizeMode = WindowSizeOfPage;
  int width = 640;
  int scaleWidth = 0;
  int height = 480;
  int scaleHeight = 0;
  int unnamed6 = 0;
  int unnamed7 = 1;
  int clientSize = 1;
  int savedDesktopWidth = 0;
  int savedDesktopHeight = 0;
};

class CPrtWndPosition : public CFieldRecord<CPrtWndPosition, kPlainRecordTraits> {
public:
  // State 0: the window is centred.
  CPrtWndPosition();

  template <class V> static void Fields(V& v) {
    using R = CPrtWndPosition;
    v(1, &R::x, FieldInt{});
    v(2, &R::xInPercent, FieldInt{});
    v(3, &R::y, FieldInt{});
    v(4, &R::yInPercent, FieldInt{});
  }

  int x = 30;
  int xInPercent = 1;
  int y = 30;
  int yInPercent = 1;
};

class CPrtPageSize : public CFieldRecord<CPrtPageSize, kPlainRecordTraits> {
public:
  CPrtPageSize();

  template <class V> static void Fields(V& v) {
    using R = CPrtPageSize;
    v(1, &R::width, FieldInt{});
    v(2, &R::unnamed2, FieldInt{}); // kept
    v(3, &R::height, FieldInt{});
    v(4, &R::unnamed4, FieldInt{}); // kept
    v(5, &R::alignment, FieldInt{});
  }

  // The page rectangle placed in a window's client rectangle by the alignment code.
  RECT PlaceInWindow(const RECT& client) const;

  int width = 640;
  int unnamed2 = 0;
  int height = 480;
  int unnamed4 = 0;
  int alignment = 0;
};

class CPrtPagePlacement : public CFieldRecord<CPrtPagePlacement, kPlainRecordTraits> {
public:
  // State 0.
  CPrtPagePlacement();

  template <class V> static void Fields(V& v) {
    using R = CPrtPagePlacement;
    v(1, &R::value1, FieldInt{});
    v(2, &R::value2, FieldInt{});
    v(3, &R::value3, FieldInt{});
    v(4, &R::value4, FieldInt{});
  }

  int value1 = 3;
  int value2 = 0;
  int value3 = 100;
  int value4 = 100;
};

// Border codes of CPrtBaseWndStyle.
enum ControlBorder : int {
  ControlBorderNone = 1,
  ControlBorderThin = 3,   // static edge, 1 pixel
  ControlBorderSunken = 4, // client edge, 2 pixels
  ControlBorderRaised = 5, // modal frame, 3 pixels
};

class CPrtBaseWndStyle : public CFieldRecord<CPrtBaseWndStyle, kMergedRecordTraits> {
public:
  // Defaults by owner type; the state kind is ignored (state 1).
  CPrtBaseWndStyle(int ownerType = 0, int stateKind = 0);

  template <class V> static void Fields(V& v) {
    using R = CPrtBaseWndStyle;
    v(1, &R::border, FieldInt{});
    v(2, &R::tabStop, FieldInt{});
    v(3, &R::horizontalScrollBar, FieldInt{});
    v(4, &R::verticalScrollBar, FieldInt{});
  }

  // WS_CHILD, WS_CLIPSIBLINGS, WS_CLIPCHILDREN, and WS_TABSTOP with the tab stop.
  DWORD GetControlStyle() const;
  // The border's extended style; 0 for no border.
  DWORD GetExStyle() const;
  // The border's width in pixels (0, 1, 2 or 3).
  int GetBorderWidth() const;
  // The object's rectangle shrunk by the border for the child window.
  RECT GetChildRect(const RECT& objectRect) const;

  int border = ControlBorderNone;
  int tabStop = 0;
  int horizontalScrollBar = 1;
  int verticalScrollBar = 1;
};

// --- Window settings ----------------------------------------------------------------------

// The frame a window of some style adds around its client area, as the window layer measures
// it (the thickness on each side).
struct WindowFrame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Where a menu window lies on the desktop, in screen pixels.
struct MenuWindowPlacement {
  RECT window{}; // outer rectangle
  RECT client{}; // client area
};

// The outer rectangle of a client rectangle, and the inverse.
RECT FrameAroundClient(const RECT& client, const WindowFrame& frame);
RECT ClientInsideFrame(const RECT& window, const WindowFrame& frame);

// The top-left corner of a window of the size on the desktop: the record's position when it is
// in state 1 (each coordinate in pixels or, with its flag, a percentage of the desktop,
// truncated), else centred (halves truncated). A null record centres.
POINT GetMenuWindowPosition(const CPrtWndPosition* position, SIZE desktop, SIZE window);

// The size and position of a menu window on a desktop of the size: mode 1 covers the desktop
// (its origin, no positioning); mode 2 takes the given size (as the client area or the whole
// window) and mode 0 the page size as the client area, each then placed by the position record.
// A mode outside 0..2 sizes like mode 0.
MenuWindowPlacement ComputeMenuWindowPlacement(const CPrtWndSize& size,
                                               const CPrtWndPosition* position, SIZE pageSize,
                                               SIZE desktop, const WindowFrame& frame);

// The size of the desktop the window layer places windows on.
SIZE GetDesktopSize();

// Registers the window and page records with the property factory.
void RegisterWindowRecords();
