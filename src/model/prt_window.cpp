#include "model/prt_window.h"

#include "graphics/dib.h"
#include "model/inner_variable_id.h"
#include "model/object_type_id.h"
#include "model/property_factory.h"
#include "model/variable_value_type.h"
#include "model/window_styles.h"
#include "platform/base/integration.h"

#include <algorithm>
#include <limits>

namespace {

int ClampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// value x percent / 100, truncated toward zero, without overflow.
int PercentOf(int value, int percent) {
  return ClampToInt(static_cast<long long>(value) * percent / 100);
}

// rect moved edge by edge, in 64 bits and held within the int range.
RECT MoveEdges(const RECT& rect, long long left, long long top, long long right, long long bottom) {
  return RECT{ClampToInt(rect.left + left), ClampToInt(rect.top + top),
              ClampToInt(rect.right + right), ClampToInt(rect.bottom + bottom)};
}

} // namespace

SIZE GetDesktopSize() {
  return platform::GetIntegration().GetScreenSize();
}

// --- CPrtWndGeneral ----------------------------------------------------------------------

CPrtWndGeneral::CPrtWndGeneral() : CFieldRecord(PropertyTypeWndGeneral) {}

int CPrtWndGeneral::SetDefaultPageId(const GUID& id) {
  defaultPageId = id;
  if (!IsEqualGuid(id, secondPageId)) return 0;
  secondPageId = GUID{};
  return 1;
}

int CPrtWndGeneral::SetSecondPageId(const GUID& id) {
  secondPageId = id;
  if (!IsEqualGuid(id, defaultPageId)) return 0;
  defaultPageId = GUID{};
  return 1;
}

// --- CPrtWndMainStyle --------------------------------------------------------------------

CPrtWndMainStyle::CPrtWndMainStyle()
    : CFieldRecord(PropertyTypeWndMainStyle), caption_(this, TextCategoryDisplay, 1) {}

void CPrtWndMainStyle::RegisterVariables(IInnerVariableRegistry& registry, int) {
  RegisterFieldVariable(registry, InnerVariableWindowName, VariableMirroredText,
                        PropertyTypeWndMainStyle);
}

void CPrtWndMainStyle::CollectLocalizable(CLocalizeList& list) {
  list.PushBack(&caption_);
}

PropertyFieldLocator CPrtWndMainStyle::GetVariableFieldOffset(int variableId) {
  if (variableId == InnerVariableWindowName) return PropertyFieldLocator::ForLocalizable(caption_);
  return PropertyFieldLocator::None();
}

DWORD CPrtWndMainStyle::GetWindowStyle() const {
  DWORD style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
  style |= resizable ? (WS_THICKFRAME | WS_MAXIMIZEBOX) : WS_BORDER;
  if (titleBar) {
    style |= WS_CAPTION;
    if (systemMenu) {
      style |= WS_SYSMENU;
      if (minimizeBox) style |= WS_MINIMIZEBOX;
    }
  }
  return style;
}

int CPrtWndMainStyle::GetOpacity() const {
  return opacityOn ? opacity : 100;
}

std::u16string CPrtWndMainStyle::GetTitle() {
  return caption_.GetValue();
}

bool CPrtWndMainStyle::AllowsBackgroundDrag(bool hasShapePicture) const {
  return dragByBackground != 0 && (titleBar == 0 || hasShapePicture);
}

// --- CPrtWndSize -------------------------------------------------------------------------

CPrtWndSize::CPrtWndSize() : CFieldRecord(PropertyTypeWndSize) {
  const SIZE desktop = GetDesktopSize();
  savedDesktopWidth = desktop.cx;
  savedDesktopHeight = desktop.cy;
}

int CPrtWndSize::Save(int flags, unfs::Settings& record) const {
  CFieldRecord::Save(flags, record);
  const SIZE desktop = GetDesktopSize();
  record.SelectKey(9).WriteInt32(desktop.cx);
  record.SelectKey(10).WriteInt32(desktop.cy);
  return 1;
}

int CPrtWndSize::Load(int flags, unfs::Settings& record) {
  CFieldRecord::Load(flags, record);
  record.SelectKey(9).ReadInt32(savedDesktopWidth);
  record.SelectKey(10).ReadInt32(savedDesktopHeight);
  return 1;
}

SIZE CPrtWndSize::GetGivenSize(SIZE desktop) const {
  auto scaled = [](int value, bool scale, LONG current, int saved) {
    if (!scale || saved <= 0) return value;
    const double factor = static_cast<double>(current) / saved;
    const double result = factor * value;
    if (!(result > std::numeric_limits<int>::min() && result < std::numeric_limits<int>::max())) {
      return value;
    }
    return LxRound(result);
  };
  return SIZE{scaled(width, scaleWidth != 0, desktop.cx, savedDesktopWidth),
              scaled(height, scaleHeight != 0, desktop.cy, savedDesktopHeight)};
}

// --- CPrtWndPosition ---------------------------------------------------------------------

CPrtWndPosition::CPrtWndPosition() : CFieldRecord(PropertyTypeWndPosition) {
  SetState(PropertyStateOff);
}

// --- CPrtPageSize ------------------------------------------------------------------------

CPrtPageSize::CPrtPageSize() : CFieldRecord(PropertyTypePageSize) {}

RECT CPrtPageSize::PlaceInWindow(const RECT& client) const {
  return AlignRectInRect(alignment, client, RECT{0, 0, width, height});
}

// --- CPrtPagePlacement -------------------------------------------------------------------

CPrtPagePlacement::CPrtPagePlacement() : CFieldRecord(PropertyTypePagePlacement) {
  SetState(PropertyStateOff);
}

// --- CPrtBaseWndStyle --------------------------------------------------------------------

CPrtBaseWndStyle::CPrtBaseWndStyle(int ownerType, int) : CFieldRecord(PropertyTypeBaseWndStyle) {
  switch (ownerType) {
  case ObjectTypeEditCtrl:
  case ObjectTypeListBox:
    border = ControlBorderThin;
    tabStop = 1;
    horizontalScrollBar = 0;
    verticalScrollBar = 1;
    break;
  case ObjectTypeButtonCtrl:
  case ObjectTypeCheckCtrl:
  case ObjectTypeRadioCtrl:
    tabStop = 1;
    horizontalScrollBar = 0;
    verticalScrollBar = 0;
    break;
  case ObjectTypeFlash:
  case ObjectTypeWebBrowser:
  case ObjectTypeMedia:
    horizontalScrollBar = 0;
    verticalScrollBar = 0;
    break;
  case ObjectTypeTextBox:
  case ObjectTypeComboBox:
    tabStop = 1;
    break;
  default:
    break;
  }
}

DWORD CPrtBaseWndStyle::GetControlStyle() const {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (tabStop) style |= WS_TABSTOP;
  return style;
}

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

RECT CPrtBaseWndStyle::GetChildRect(const RECT& objectRect) const {
  const int w = GetBorderWidth();
  return RECT{objectRect.left + w, objectRect.top + w, objectRect.right - w, objectRect.bottom - w};
}

// --- Window settings ---------------------------------------------------------------------

RECT FrameAroundClient(const RECT& client, const WindowFrame& frame) {
  return MoveEdges(client, -static_cast<long long>(frame.left), -static_cast<long long>(frame.top),
                   frame.right, frame.bottom);
}

RECT ClientInsideFrame(const RECT& window, const WindowFrame& frame) {
  return MoveEdges(window, frame.left, frame.top, -static_cast<long long>(frame.right),
                   -static_cast<long long>(frame.bottom));
}

POINT GetMenuWindowPosition(const CPrtWndPosition* position, SIZE desktop, SIZE window) {
  if (position && position->IsSet()) {
    return POINT{position->xInPercent ? PercentOf(desktop.cx, position->x) : position->x,
                 position->yInPercent ? PercentOf(desktop.cy, position->y) : position->y};
  }
  return POINT{ClampToInt((static_cast<long long>(desktop.cx) - window.cx) / 2),
               ClampToInt((static_cast<long long>(desktop.cy) - window.cy) / 2)};
}

MenuWindowPlacement ComputeMenuWindowPlacement(const CPrtWndSize& size,
                                               const CPrtWndPosition* position, SIZE pageSize,
                                               SIZE desktop, const WindowFrame& frame) {
  MenuWindowPlacement placement;
  if (size.sizeMode == WindowSizeDesktop) {
    placement.window = RECT{0, 0, desktop.cx, desktop.cy};
    placement.client = ClientInsideFrame(placement.window, frame);
    return placement;
  }
  if (size.sizeMode == WindowSizeGiven) {
    const SIZE given = size.GetGivenSize(desktop);
    const RECT rect{0, 0, given.cx, given.cy};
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
  const SIZE outer{
      ClampToInt(static_cast<long long>(placement.window.right) - placement.window.left),
      ClampToInt(static_cast<long long>(placement.window.bottom) - placement.window.top)};
  const POINT topLeft = GetMenuWindowPosition(position, desktop, outer);
  const long long dx = static_cast<long long>(topLeft.x) - placement.window.left;
  const long long dy = static_cast<long long>(topLeft.y) - placement.window.top;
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
  RegisterPropertyType(PropertyTypeBaseWndStyle, &MakePropertyRecord<CPrtBaseWndStyle>);
  RegisterPropertyType(PropertyTypePageSize, &MakePlainPropertyRecord<CPrtPageSize>);
}
