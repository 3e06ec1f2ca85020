/*
 * Holds the stored settings of menu windows, pages and hosted control windows, and turns them into
 * window styles, sizes and desktop rectangles. The records share one pattern: Serialize moves
 * fields to or from numbered keys, and Clone builds a default record and fills it through
 * CopyFrom, so a field left out of either is silently lost there. Placement runs from the size
 * record to a window and client rectangle around the origin, then to a corner from the position
 * record, and last to one shift of both rectangles. The desktop size is an argument to those
 * calculations, while the size record also asks the platform for it when constructed and when
 * saved.
 */
#include "model/prt_window.h"

#include "graphics/dib.h"
#include "model/property_factory.h"
#include "model/window_styles.h"
#include "platform/base/integration.h"

#include <algorithm>
#include <limits>

namespace {

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647. The clamp runs in 64 bits,
// so the final cast cannot lose anything.
int ClampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// value x percent / 100, truncated toward zero, without overflow.
int PercentOf(int value, int percent) {
  // The cast has to come before the multiplication: 50,000,000 at 50 percent passes through
  // 2,500,000,000, which does not fit an int, though the result 25,000,000 does. Dividing last
  // keeps the precision, since 30 / 100 on its own would be 0.
  return ClampToInt(static_cast<long long>(value) * percent / 100);
}

// rect moved edge by edge, in 64 bits and held within the int range.
RECT MoveEdges(const RECT& rect, long long left, long long top, long long right, long long bottom) {
  // The four arguments are offsets, not coordinates. Equal offsets on opposite edges move the
  // rectangle, opposite signs grow or shrink it. Edges are clamped one by one, so a rectangle
  // pushed against the int limit loses size rather than wrapping round.
  return RECT{ClampToInt(rect.left + left), ClampToInt(rect.top + top),
              ClampToInt(rect.right + right), ClampToInt(rect.bottom + bottom)};
}

} // namespace

// Asks the platform at each call and caches nothing, so two calls can differ when the screen
// changes in between.
SIZE GetDesktopSize() {
  return platform::GetIntegration().GetScreenSize();
}

// --- CPrtWndGeneral ----------------------------------------------------------------------

CPrtWndGeneral::CPrtWndGeneral() : CPropertyBase(PropertyTypeWndGeneral) {}

std::unique_ptr<CPropertyBase> CPrtWndGeneral::Clone() const {
  auto copy = std::make_unique<CPrtWndGeneral>();
  copy->CopyFrom(*this);
  return copy;
}

// A nonzero save writes, zero reads, and the base part goes first either way. The two branches
// must keep the same key for the same field, as the key is what ties a stored value to its member.
int CPrtWndGeneral::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteGuid(defaultPageId);
    record.SelectKey(2).WriteGuid(secondPageId);
  } else {
    record.SelectKey(1).ReadGuid(defaultPageId);
    record.SelectKey(2).ReadGuid(secondPageId);
  }
  return 1;
}

void CPrtWndGeneral::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtWndGeneral>(other);
}

// Assigns the ids directly and not through the setters, so the source pair arrives unchanged and
// no clearing takes place.
void CPrtWndGeneral::CopyFrom(const CPrtWndGeneral& other) {
  CPropertyBase::CopyFrom(other);
  defaultPageId = other.defaultPageId;
  secondPageId = other.secondPageId;
}

// Keeps one page from filling both roles, with the latest call winning. With default A and second
// B, setting the default to B leaves default B and an empty second id and returns 1, which tells
// the caller that the other id changed too. A is dropped, not swapped over.
int CPrtWndGeneral::SetDefaultPageId(const GUID& id) {
  defaultPageId = id;
  if (!IsEqualGuid(id, secondPageId)) return 0;
  secondPageId = GUID{};
  return 1;
}

// The same rule from the other side: choosing the current default page as the second page leaves
// the window with an empty default id.
int CPrtWndGeneral::SetSecondPageId(const GUID& id) {
  secondPageId = id;
  if (!IsEqualGuid(id, defaultPageId)) return 0;
  defaultPageId = GUID{};
  return 1;
}

// --- CPrtWndMainStyle --------------------------------------------------------------------

CPrtWndMainStyle::CPrtWndMainStyle()
    : CPropertyBase(PropertyTypeWndMainStyle), caption_(this, TextCategoryDisplay, 1) {}

// The id 300 must match the one GetVariableFieldOffset answers to, as that is how the variable
// finds the caption.
void CPrtWndMainStyle::RegisterVariables(IInnerVariableRegistry& registry, int) {
  // WindowName, the text of an expression text
  RegisterFieldVariable(registry, 300, 7, PropertyTypeWndMainStyle);
}

// The class cannot be copy-constructed because its caption is built with a pointer to its owner.
// Constructing a new record first gives the clone a caption bound to itself, and CopyFrom then
// brings over the text.
std::unique_ptr<CPropertyBase> CPrtWndMainStyle::Clone() const {
  auto copy = std::make_unique<CPrtWndMainStyle>();
  copy->CopyFrom(*this);
  return copy;
}

// Keys do not follow the order of the calls: the opacity switch sits under 11 next to the opacity
// under 7, and 6 is not used here. Choose a new key with that in mind, and add it to both
// branches.
int CPrtWndMainStyle::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(titleBar);
    WriteExpressionString(record.SelectKey(2), caption_);
    record.SelectKey(3).WriteInt32(systemMenu);
    record.SelectKey(4).WriteInt32(minimizeBox);
    record.SelectKey(5).WriteInt32(resizable);
    record.SelectKey(11).WriteInt32(opacityOn);
    record.SelectKey(7).WriteInt32(opacity);
    record.SelectKey(10).WriteInt32(dragByBackground);
    record.SelectKey(8).WriteInt32(verticalScrollBar);
    record.SelectKey(9).WriteInt32(horizontalScrollBar);
  } else {
    record.SelectKey(1).ReadInt32(titleBar);
    ReadExpressionString(record.SelectKey(2), caption_);
    record.SelectKey(3).ReadInt32(systemMenu);
    record.SelectKey(4).ReadInt32(minimizeBox);
    record.SelectKey(5).ReadInt32(resizable);
    record.SelectKey(11).ReadInt32(opacityOn);
    record.SelectKey(7).ReadInt32(opacity);
    record.SelectKey(10).ReadInt32(dragByBackground);
    record.SelectKey(8).ReadInt32(verticalScrollBar);
    record.SelectKey(9).ReadInt32(horizontalScrollBar);
  }
  return 1;
}

void CPrtWndMainStyle::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtWndMainStyle>(other);
}

void CPrtWndMainStyle::CopyFrom(const CPrtWndMainStyle& other) {
  CPropertyBase::CopyFrom(other);
  titleBar = other.titleBar;
  // Takes the stored text and not GetValue, so an expression stays an expression in the copy
  // instead of freezing at its current result.
  caption_.SetText(other.caption_.GetStoredText());
  systemMenu = other.systemMenu;
  minimizeBox = other.minimizeBox;
  resizable = other.resizable;
  opacityOn = other.opacityOn;
  opacity = other.opacity;
  dragByBackground = other.dragByBackground;
  verticalScrollBar = other.verticalScrollBar;
  horizontalScrollBar = other.horizontalScrollBar;
}

// Compares the same fields CopyFrom copies, so a new field belongs in both. Captions are compared
// as stored text: two expressions that happen to expand to the same title still count as
// different.
bool CPrtWndMainStyle::IsDifferent(const CPrtWndMainStyle& other) const {
  return IsStateDifferent(other) || titleBar != other.titleBar ||
         caption_.GetStoredText() != other.caption_.GetStoredText() ||
         systemMenu != other.systemMenu || minimizeBox != other.minimizeBox ||
         resizable != other.resizable || opacityOn != other.opacityOn || opacity != other.opacity ||
         dragByBackground != other.dragByBackground ||
         verticalScrollBar != other.verticalScrollBar ||
         horizontalScrollBar != other.horizontalScrollBar;
}

// Hands over the address of the member itself, so the entry is good only while this record lives.
void CPrtWndMainStyle::CollectLocalizable(CLocalizeList& list) {
  list.PushBack(&caption_);
}

PropertyFieldLocator CPrtWndMainStyle::GetVariableFieldOffset(int variableId) {
  if (variableId == 300) return PropertyFieldLocator::ForLocalizable(caption_);
  return PropertyFieldLocator::None();
}

// With the default fields the result is the three base styles plus WS_BORDER, WS_CAPTION and
// WS_SYSMENU. The scroll bar fields add nothing here, so a caller that wants them must read them
// itself.
DWORD CPrtWndMainStyle::GetWindowStyle() const {
  DWORD style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  style |= resizable ? (WS_THICKFRAME | WS_MAXIMIZEBOX) : WS_BORDER;
  if (titleBar) {
    style |= WS_CAPTION;
    // The nesting follows the Windows rule that WS_SYSMENU needs WS_CAPTION and WS_MINIMIZEBOX
    // needs WS_SYSMENU. A minimise box set without a system menu is therefore ignored.
    if (systemMenu) {
      style |= WS_SYSMENU;
      if (minimizeBox) style |= WS_MINIMIZEBOX;
    }
  }
  return style;
}

// The stored percentage survives while the switch is off, so turning it on again brings back the
// earlier value.
int CPrtWndMainStyle::GetOpacity() const {
  return opacityOn ? opacity : 100;
}

std::u16string CPrtWndMainStyle::GetTitle() {
  return caption_.GetValue();
}

// A default record has both the drag flag and the title bar on, so it answers false until a shape
// picture is present.
bool CPrtWndMainStyle::AllowsBackgroundDrag(bool hasShapePicture) const {
  return dragByBackground != 0 && (titleBar == 0 || hasShapePicture);
}

// --- CPrtWndSize -------------------------------------------------------------------------

CPrtWndSize::CPrtWndSize() : CPropertyBase(PropertyTypeWndSize) {
  // Starting from the current desktop makes the scale factor 1 for a new record: a width of 640
  // stays 640 until a load or a copy brings in another reference size.
  const SIZE desktop = GetDesktopSize();
  savedDesktopWidth = desktop.cx;
  savedDesktopHeight = desktop.cy;
}

std::unique_ptr<CPropertyBase> CPrtWndSize::Clone() const {
  auto copy = std::make_unique<CPrtWndSize>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtWndSize::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    // The desktop is measured at the moment of saving and goes straight to keys 9 and 10. The
    // saved size members stay as they are, so scaling in this object keeps its old reference.
    const SIZE desktop = GetDesktopSize();
    record.SelectKey(1).WriteInt32(sizeMode);
    record.SelectKey(2).WriteInt32(width);
    record.SelectKey(3).WriteInt32(scaleWidth);
    record.SelectKey(4).WriteInt32(height);
    record.SelectKey(5).WriteInt32(scaleHeight);
    record.SelectKey(6).WriteInt32(unnamed6);
    record.SelectKey(7).WriteInt32(unnamed7);
    record.SelectKey(8).WriteInt32(clientSize);
    record.SelectKey(9).WriteInt32(desktop.cx);
    record.SelectKey(10).WriteInt32(desktop.cy);
  } else {
    record.SelectKey(1).ReadInt32(sizeMode);
    record.SelectKey(2).ReadInt32(width);
    record.SelectKey(3).ReadInt32(scaleWidth);
    record.SelectKey(4).ReadInt32(height);
    record.SelectKey(5).ReadInt32(scaleHeight);
    record.SelectKey(6).ReadInt32(unnamed6);
    record.SelectKey(7).ReadInt32(unnamed7);
    record.SelectKey(8).ReadInt32(clientSize);
    // Replaces the size the constructor took from the current desktop. From here on GetGivenSize
    // divides by the desktop on which the record was saved.
    record.SelectKey(9).ReadInt32(savedDesktopWidth);
    record.SelectKey(10).ReadInt32(savedDesktopHeight);
  }
  return 1;
}

void CPrtWndSize::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtWndSize>(other);
}

void CPrtWndSize::CopyFrom(const CPrtWndSize& other) {
  CPropertyBase::CopyFrom(other);
  sizeMode = other.sizeMode;
  width = other.width;
  scaleWidth = other.scaleWidth;
  height = other.height;
  scaleHeight = other.scaleHeight;
  unnamed6 = other.unnamed6;
  unnamed7 = other.unnamed7;
  clientSize = other.clientSize;
  // Without these two lines a clone would keep the current desktop from its constructor and scale
  // by 1.
  savedDesktopWidth = other.savedDesktopWidth;
  savedDesktopHeight = other.savedDesktopHeight;
}

SIZE CPrtWndSize::GetGivenSize(SIZE desktop) const {
  auto scaled = [](int value, bool scale, LONG current, int saved) {
    // Also guards the division below against a zero reference size.
    if (!scale || saved <= 0) return value;
    // The division needs floating point: 1920 / 1280 in integers would be 1. Here it gives 1.5,
    // and a width of 640 becomes 960.
    const double factor = static_cast<double>(current) / saved;
    const double result = factor * value;
    // Converting a double outside the int range is undefined, so such a result falls back to the
    // unscaled value instead of being clamped. The negated test would turn away NaN as well.
    if (!(result > std::numeric_limits<int>::min() && result < std::numeric_limits<int>::max())) {
      return value;
    }
    return LxRound(result);
  };
  return SIZE{scaled(width, scaleWidth != 0, desktop.cx, savedDesktopWidth),
              scaled(height, scaleHeight != 0, desktop.cy, savedDesktopHeight)};
}

// --- CPrtWndPosition ---------------------------------------------------------------------

CPrtWndPosition::CPrtWndPosition() : CPropertyBase(PropertyTypeWndPosition) {
  // While the state is off, the 30 percent defaults of x and y have no effect;
  // GetMenuWindowPosition reads them once the state is set.
  SetState(PropertyStateOff);
}

std::unique_ptr<CPropertyBase> CPrtWndPosition::Clone() const {
  auto copy = std::make_unique<CPrtWndPosition>();
  copy->CopyFrom(*this);
  return copy;
}

// A coordinate means nothing without its percent flag, as 30 may be pixels or a share of the
// desktop, so the two must travel together.
int CPrtWndPosition::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(x);
    record.SelectKey(2).WriteInt32(xInPercent);
    record.SelectKey(3).WriteInt32(y);
    record.SelectKey(4).WriteInt32(yInPercent);
  } else {
    record.SelectKey(1).ReadInt32(x);
    record.SelectKey(2).ReadInt32(xInPercent);
    record.SelectKey(3).ReadInt32(y);
    record.SelectKey(4).ReadInt32(yInPercent);
  }
  return 1;
}

void CPrtWndPosition::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtWndPosition>(other);
}

void CPrtWndPosition::CopyFrom(const CPrtWndPosition& other) {
  CPropertyBase::CopyFrom(other);
  x = other.x;
  xInPercent = other.xInPercent;
  y = other.y;
  yInPercent = other.yInPercent;
}

// --- CPrtPageSize ------------------------------------------------------------------------

CPrtPageSize::CPrtPageSize() : CPropertyBase(PropertyTypePageSize) {}

std::unique_ptr<CPropertyBase> CPrtPageSize::Clone() const {
  auto copy = std::make_unique<CPrtPageSize>();
  copy->CopyFrom(*this);
  return copy;
}

// Keys 2 and 4 are carried through loading and saving although no calculation here reads them.
int CPrtPageSize::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(width);
    record.SelectKey(2).WriteInt32(unnamed2);
    record.SelectKey(3).WriteInt32(height);
    record.SelectKey(4).WriteInt32(unnamed4);
    record.SelectKey(5).WriteInt32(alignment);
  } else {
    record.SelectKey(1).ReadInt32(width);
    record.SelectKey(2).ReadInt32(unnamed2);
    record.SelectKey(3).ReadInt32(height);
    record.SelectKey(4).ReadInt32(unnamed4);
    record.SelectKey(5).ReadInt32(alignment);
  }
  return 1;
}

void CPrtPageSize::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtPageSize>(other);
}

void CPrtPageSize::CopyFrom(const CPrtPageSize& other) {
  CPropertyBase::CopyFrom(other);
  width = other.width;
  unnamed2 = other.unnamed2;
  height = other.height;
  unnamed4 = other.unnamed4;
  alignment = other.alignment;
}

// The page is passed as a rectangle at the origin, so it contributes its size, while its place
// comes from the client rectangle and the alignment code.
RECT CPrtPageSize::PlaceInWindow(const RECT& client) const {
  return AlignRectInRect(alignment, client, RECT{0, 0, width, height});
}

// --- CPrtPagePlacement -------------------------------------------------------------------

CPrtPagePlacement::CPrtPagePlacement() : CPropertyBase(PropertyTypePagePlacement) {
  SetState(PropertyStateOff);
}

std::unique_ptr<CPropertyBase> CPrtPagePlacement::Clone() const {
  auto copy = std::make_unique<CPrtPagePlacement>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtPagePlacement::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(value1);
    record.SelectKey(2).WriteInt32(value2);
    record.SelectKey(3).WriteInt32(value3);
    record.SelectKey(4).WriteInt32(value4);
  } else {
    record.SelectKey(1).ReadInt32(value1);
    record.SelectKey(2).ReadInt32(value2);
    record.SelectKey(3).ReadInt32(value3);
    record.SelectKey(4).ReadInt32(value4);
  }
  return 1;
}

void CPrtPagePlacement::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtPagePlacement>(other);
}

void CPrtPagePlacement::CopyFrom(const CPrtPagePlacement& other) {
  CPropertyBase::CopyFrom(other);
  value1 = other.value1;
  value2 = other.value2;
  value3 = other.value3;
  value4 = other.value4;
}

// --- CPrtBaseWndStyle --------------------------------------------------------------------

CPrtBaseWndStyle::CPrtBaseWndStyle(int ownerType, int) : CPropertyBase(PropertyTypeBaseWndStyle) {
  // Cases override the member defaults (no border, no tab stop, both scroll bars on) and leave the
  // rest alone. Type 30 thus ends with a tab stop, no scroll bars and still no border, and an
  // unlisted type keeps the defaults.
  switch (ownerType) {
  case 22: // edit box
  case 44: // list box
    border = ControlBorderThin;
    tabStop = 1;
    horizontalScrollBar = 0;
    verticalScrollBar = 1;
    break;
  case 30: // push button
  case 31: // check box
  case 32: // radio button
    tabStop = 1;
    horizontalScrollBar = 0;
    verticalScrollBar = 0;
    break;
  case 7:  // Flash movie
  case 8:  // web page
  case 13: // media player
    horizontalScrollBar = 0;
    verticalScrollBar = 0;
    break;
  // Both scroll bars stay on for these two, as only the tab stop is changed.
  case 42: // formatted text box
  case 43: // combo box
    tabStop = 1;
    break;
  default:
    break;
  }
}

// The copy is built for owner type 0, so it starts from the general defaults and not from those of
// the source's owner type.
std::unique_ptr<CPropertyBase> CPrtBaseWndStyle::Clone() const {
  auto copy = std::make_unique<CPrtBaseWndStyle>();
  copy->CopyFrom(*this);
  return copy;
}

int CPrtBaseWndStyle::Serialize(int flags, unfs::Settings& record, int save) {
  CPropertyBase::Serialize(flags, record, save);
  if (save) {
    record.SelectKey(1).WriteInt32(border);
    record.SelectKey(2).WriteInt32(tabStop);
    record.SelectKey(3).WriteInt32(horizontalScrollBar);
    record.SelectKey(4).WriteInt32(verticalScrollBar);
  } else {
    record.SelectKey(1).ReadInt32(border);
    record.SelectKey(2).ReadInt32(tabStop);
    record.SelectKey(3).ReadInt32(horizontalScrollBar);
    record.SelectKey(4).ReadInt32(verticalScrollBar);
  }
  return 1;
}

void CPrtBaseWndStyle::AssignFrom(CPropertyBase& other) {
  AssignThroughCopy<CPrtBaseWndStyle>(other);
}

// Fields go through CopyField with the unset marker because this record, unlike the others here,
// takes part in merging and copies by mask. A plain assignment for a new field would bypass that.
void CPrtBaseWndStyle::CopyFrom(const CPrtBaseWndStyle& other) {
  CPropertyBase::CopyFrom(other);
  CopyField(border, other.border, PropertyUnsetMarker::kInt);
  CopyField(tabStop, other.tabStop, PropertyUnsetMarker::kInt);
  CopyField(horizontalScrollBar, other.horizontalScrollBar, PropertyUnsetMarker::kInt);
  CopyField(verticalScrollBar, other.verticalScrollBar, PropertyUnsetMarker::kInt);
}

// MergeCommon decides first, and a false answer leaves the four fields untouched. The cast then
// covers a null or a record of another type: the fields stay as they are, though the common part
// has already been merged.
void CPrtBaseWndStyle::MergeMixed(CPropertyBase* other, int first) {
  if (!MergeCommon(other, first)) return;
  auto* style = dynamic_cast<CPrtBaseWndStyle*>(other);
  if (!style) return;
  MergeField(border, style->border, PropertyUnsetMarker::kInt);
  MergeField(tabStop, style->tabStop, PropertyUnsetMarker::kInt);
  MergeField(horizontalScrollBar, style->horizontalScrollBar, PropertyUnsetMarker::kInt);
  MergeField(verticalScrollBar, style->verticalScrollBar, PropertyUnsetMarker::kInt);
}

bool CPrtBaseWndStyle::IsDifferent(const CPrtBaseWndStyle& other) const {
  return IsStateDifferent(other) || border != other.border || tabStop != other.tabStop ||
         horizontalScrollBar != other.horizontalScrollBar ||
         verticalScrollBar != other.verticalScrollBar;
}

// WS_VISIBLE is not included, so a control created with this style stays hidden until it is shown.
DWORD CPrtBaseWndStyle::GetControlStyle() const {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // WS_TABSTOP shares its bit with WS_MAXIMIZEBOX, which is why it belongs with child windows and
  // not in the main window's style.
  if (tabStop) style |= WS_TABSTOP;
  return style;
}

// Must stay in step with GetBorderWidth: a border code added here alone would draw an edge for
// which GetChildRect leaves no room. Codes without a case count as no border in both.
DWORD CPrtBaseWndStyle::GetExStyle() const {
  switch (border) {
  case ControlBorderThin:
    return WS_EX_STATICEDGE;
  case ControlBorderSunken:
    return WS_EX_CLIENTEDGE;
  case ControlBorderRaised:
    return WS_EX_DLGMODALFRAME;
  default:
    return 0;
  }
}

int CPrtBaseWndStyle::GetBorderWidth() const {
  switch (border) {
  case ControlBorderThin:
    return 1;
  case ControlBorderSunken:
    return 2;
  case ControlBorderRaised:
    return 3;
  default:
    return 0;
  }
}

// With a sunken border, an object at 10, 10, 110, 60 gives a child at 12, 12, 108, 58. The object
// needs at least twice the border width in each direction, 6 pixels for the raised one, or the
// edges cross.
RECT CPrtBaseWndStyle::GetChildRect(const RECT& objectRect) const {
  const int w = GetBorderWidth();
  return RECT{objectRect.left + w, objectRect.top + w, objectRect.right - w, objectRect.bottom - w};
}

// --- Window settings ---------------------------------------------------------------------

RECT FrameAroundClient(const RECT& client, const WindowFrame& frame) {
  // The offsets are widened before the sign changes, because negating the smallest int would
  // overflow. A client of 0, 0, 640, 480 in a frame of 8, 31, 8, 8 gives -8, -31, 648, 488, so a
  // negative corner is normal here.
  return MoveEdges(client, -static_cast<long long>(frame.left), -static_cast<long long>(frame.top),
                   frame.right, frame.bottom);
}

// Undoes FrameAroundClient exactly as long as no edge was clamped on the way.
RECT ClientInsideFrame(const RECT& window, const WindowFrame& frame) {
  return MoveEdges(window, frame.left, frame.top, -static_cast<long long>(frame.right),
                   -static_cast<long long>(frame.bottom));
}

POINT GetMenuWindowPosition(const CPrtWndPosition* position, SIZE desktop, SIZE window) {
  // The null test must stand first. The window size plays no part in this branch: the record
  // places the corner, not the centre. On a 1920 x 1080 desktop the default 30 percent gives 576,
  // 324.
  if (position && position->IsSet()) {
    return POINT{position->xInPercent ? PercentOf(desktop.cx, position->x) : position->x,
                 position->yInPercent ? PercentOf(desktop.cy, position->y) : position->y};
  }
  // A window larger than the desktop gets a negative corner, so it overhangs on both sides: (1000
  // - 1201) / 2 is -100.
  return POINT{ClampToInt((static_cast<long long>(desktop.cx) - window.cx) / 2),
               ClampToInt((static_cast<long long>(desktop.cy) - window.cy) / 2)};
}

MenuWindowPlacement ComputeMenuWindowPlacement(const CPrtWndSize& size,
                                               const CPrtWndPosition* position, SIZE pageSize,
                                               SIZE desktop, const WindowFrame& frame) {
  MenuWindowPlacement placement;
  // Returns before the position record is consulted, so the window stays at the origin and the
  // frame is taken out of the desktop area.
  if (size.sizeMode == WindowSizeDesktop) {
    placement.window = RECT{0, 0, desktop.cx, desktop.cy};
    placement.client = ClientInsideFrame(placement.window, frame);
    return placement;
  }
  if (size.sizeMode == WindowSizeGiven) {
    const SIZE given = size.GetGivenSize(desktop);
    const RECT rect{0, 0, given.cx, given.cy};
    // The flag decides which rectangle has exactly the given size; the other is derived from it
    // through the frame.
    if (size.clientSize) {
      placement.client = rect;
      placement.window = FrameAroundClient(rect, frame);
    } else {
      placement.window = rect;
      placement.client = ClientInsideFrame(rect, frame);
    }
  } else {
    placement.client = RECT{0, 0, pageSize.cx, pageSize.cy};
    placement.window = FrameAroundClient(placement.client, frame);
  }
  // Measures the outer window, not the client, so that centring takes the frame into account. A
  // 640 x 480 client in a frame of 8, 31, 8, 8 measures 656 x 519.
  const SIZE outer{
      ClampToInt(static_cast<long long>(placement.window.right) - placement.window.left),
      ClampToInt(static_cast<long long>(placement.window.bottom) - placement.window.top)};
  const POINT topLeft = GetMenuWindowPosition(position, desktop, outer);
  // The window may start at a negative corner after FrameAroundClient, so the shift is the
  // distance from there and not the target itself. Continuing that example on 1920 x 1080, the
  // corner is 632, 280 and the shift 640, 311.
  const long long dx = static_cast<long long>(topLeft.x) - placement.window.left;
  const long long dy = static_cast<long long>(topLeft.y) - placement.window.top;
  // One shift for both rectangles keeps the frame between them intact. The example ends with the
  // window at 632, 280, 1288, 799 and the client at 640, 311, 1280, 791.
  placement.window = MoveEdges(placement.window, dx, dy, dx, dy);
  placement.client = MoveEdges(placement.client, dx, dy, dx, dy);
  return placement;
}

// --- Registration ------------------------------------------------------------------------

void RegisterWindowRecords() {
  RegisterPropertyType(PropertyTypeWndGeneral, &MakePlainPropertyRecord<CPrtWndGeneral>);
  RegisterPropertyType(PropertyTypeWndMainStyle, &MakePlainPropertyRecord<CPrtWndMainStyle>);
  RegisterPropertyType(PropertyTypeWndSize, &MakePlainPropertyRecord<CPrtWndSize>);
  RegisterPropertyType(PropertyTypeWndPosition, &MakePlainPropertyRecord<CPrtWndPosition>);
  RegisterPropertyType(PropertyTypePagePlacement, &MakePlainPropertyRecord<CPrtPagePlacement>);
  // This record uses the other maker because its constructor takes an owner type and a state kind;
  // the others are built without arguments.
  RegisterPropertyType(PropertyTypeBaseWndStyle, &MakePropertyRecord<CPrtBaseWndStyle>);
  RegisterPropertyType(PropertyTypePageSize, &MakePlainPropertyRecord<CPrtPageSize>);
}
