#pragma once
// The window and page records: a menu window's default page (CPrtWndGeneral), frame and title
// (CPrtWndMainStyle), size (CPrtWndSize) and position (CPrtWndPosition); a page's size and
// alignment (CPrtPageSize) and placement (CPrtPagePlacement); and the frame of objects that
// host a control window (CPrtBaseWndStyle). The window settings derived from them (styles,
// title, opacity, size and position on the desktop) are computed here for the window layer.
//
// Except CPrtBaseWndStyle, these records copy every field whatever the mask, never merge and
// never compare equal.

#include "model/expression_string.h"
#include "model/property_base.h"
#include "model/property_type_id.h"
#include "platform/base/types.h"

#include <memory>
#include <string>

class CPrtWndGeneral : public CPropertyBase {
public:
  CPrtWndGeneral();

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 the default page id, key 2 the second id.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;
  int CanMerge() const override { return 0; }

  void CopyFrom(const CPrtWndGeneral& other);

  // Set one id; when it equals the other id, the other is cleared and the answer is 1, else 0.
  int SetDefaultPageId(const GUID& id);
  int SetSecondPageId(const GUID& id);

  GUID defaultPageId{};
  GUID secondPageId{};
};

class CPrtWndMainStyle : public CPropertyBase {
public:
  CPrtWndMainStyle();
  CPrtWndMainStyle(const CPrtWndMainStyle&) = delete;
  CPrtWndMainStyle& operator=(const CPrtWndMainStyle&) = delete;

  // Inner variable 300 (WindowName) mirrors the caption, for every owner type.
  void RegisterVariables(IInnerVariableRegistry& registry, int ownerType) override;
  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, then key 1 title bar, 2 caption (UTF-16), 3 system menu, 4 minimise box,
  // 5 resizable, 11 opacity on, 7 opacity, 10 drag by background, 8 and 9 the vertical and
  // horizontal scroll bars.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;
  // The caption, in every state.
  void CollectLocalizable(CLocalizeList& list) override;
  // 300 -> the caption.
  PropertyFieldLocator GetVariableFieldOffset(int variableId) override;

  void CopyFrom(const CPrtWndMainStyle& other);
  bool IsDifferent(const CPrtWndMainStyle& other) const;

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

class CPrtWndSize : public CPropertyBase {
public:
  // The saved desktop size starts as the current desktop's.
  CPrtWndSize();

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, keys 1 to 8 the fields, keys 9 and 10 the current desktop's width and height
  // (never the fields); loading reads all ten.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;

  void CopyFrom(const CPrtWndSize& other);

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

class CPrtWndPosition : public CPropertyBase {
public:
  // State 0: the window is centred.
  CPrtWndPosition();

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 x, 2 x in percent, 3 y, 4 y in percent.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;

  void CopyFrom(const CPrtWndPosition& other);

  int x = 30;
  int xInPercent = 1;
  int y = 30;
  int yInPercent = 1;
};

class CPrtPageSize : public CPropertyBase {
public:
  CPrtPageSize();

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 width, 2 (kept), 3 height, 4 (kept), 5 alignment.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;

  void CopyFrom(const CPrtPageSize& other);

  // The page rectangle placed in a window's client rectangle by the alignment code.
  RECT PlaceInWindow(const RECT& client) const;

  int width = 640;
  int unnamed2 = 0;
  int height = 480;
  int unnamed4 = 0;
  int alignment = 0;
};

class CPrtPagePlacement : public CPropertyBase {
public:
  // State 0.
  CPrtPagePlacement();

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, keys 1 to 4.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;

  void CopyFrom(const CPrtPagePlacement& other);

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

class CPrtBaseWndStyle : public CPropertyBase {
public:
  // Defaults by owner type; the state kind is ignored (state 1).
  CPrtBaseWndStyle(int ownerType = 0, int stateKind = 0);

  std::unique_ptr<CPropertyBase> Clone() const override;
  // Base keys, key 1 border, 2 tab stop, 3 and 4 the horizontal and vertical scroll bars.
  int Serialize(int flags, unfs::Settings& record, int save) override;
  void AssignFrom(CPropertyBase& other) override;
  void MergeMixed(CPropertyBase* other, int first) override;

  // Base copy; masked, ints of -1 are skipped.
  void CopyFrom(const CPrtBaseWndStyle& other);
  bool IsDifferent(const CPrtBaseWndStyle& other) const;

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
