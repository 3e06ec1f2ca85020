/*
 * Draws push buttons, check boxes and radio buttons on a device context in two ways.
 * DrawThemeBackground translates a part and state into a QStyleOptionButton and lets the
 * application's style paint it. DrawFrameControl paints the classic 3-D look itself from system
 * colours. Both hand a painting lambda to PaintOnDc and turn its answer into their own result
 * code. The theme handle is a constant tag, so opening and closing a theme allocates and frees
 * nothing.
 */
#include "platform/ui/themed_parts.h"

#include "platform/gdi/qt_dc_painter.h"
#include "platform/gdi/sys_colors.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace platform {

namespace {

// The one theme handle: the button class of the application's style.
HTHEME ButtonTheme() {
  // Compared as a value and never dereferenced here.
  return reinterpret_cast<HTHEME>(std::uintptr_t{0x7E000001});
}

QRect ToQRect(const RECT& r) {
  // An inverted rectangle becomes an empty one instead of getting a negative size.
  return QRect(r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
}

QColor Sys(int index) {
  const COLORREF c = GetSysColor(index);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The style option of a part's state. Hot, pressed, default, checked and mixed are told by the
// state flags; states a style draws alike are marked apart by the frame (focus) or the palette.
QStyleOptionButton OptionOf(int part, int state, const QRect& rect) {
  QStyleOptionButton option;
  option.rect = rect;
  option.palette = QApplication::palette();
  option.state = QStyle::State_Enabled;
  int kind = state; // 1 normal, 2 hot, 3 pressed, 4 disabled
  if (part == BP_PUSHBUTTON) {
    option.state |= QStyle::State_Raised;
    if (state == PBS_DEFAULTED) {
      option.features |= QStyleOptionButton::DefaultButton;
      option.state |= QStyle::State_HasFocus;
      // Drawn as a normal button; the default feature and the focus flag set it apart.
      kind = 1;
    }
  } else {
    // Check and radio states come in blocks of four, one block per check value. State 7 gives (7 -
    // 1) / 4 = 1, checked, and (7 - 1) % 4 + 1 = 3, pressed.
    const int checked = (state - 1) / 4; // 0 unchecked, 1 checked, 2 mixed
    kind = (state - 1) % 4 + 1;
    option.state |= checked == 0 ? QStyle::State_Off
                    : checked == 1 ? QStyle::State_On
                                   : QStyle::State_NoChange;
  }
  switch (kind) {
  case 2:
    option.state |= QStyle::State_MouseOver;
    // The changed colours make hot visible in styles that ignore State_MouseOver.
    option.palette.setColor(QPalette::Button, option.palette.color(QPalette::Button).lighter(112));
    option.palette.setColor(QPalette::Base, option.palette.color(QPalette::Base).darker(104));
    break;
  case 3:
    option.state |= QStyle::State_Sunken;
    // Push buttons were marked raised above; raised and sunken together would contradict each
    // other.
    option.state &= ~QStyle::State_Raised;
    break;
  case 4:
    option.state &= ~QStyle::State_Enabled;
    // The flag alone does not change the colours a style reads from the palette's current group.
    option.palette.setCurrentColorGroup(QPalette::Disabled);
    break;
  default:
    break;
  }
  return option;
}

} // namespace

HTHEME OpenThemeData(HWND, std::u16string_view classList) {
  // A plain QCoreApplication has no widget style, so callers get null and need a drawing path
  // without themes.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  // Just these two spellings match; the comparison is case-sensitive.
  return classList == u"BUTTON" || classList == u"Button" ? ButtonTheme() : nullptr;
}

HRESULT CloseThemeData(HTHEME theme) {
  return theme == ButtonTheme() ? S_OK : E_INVALIDARG;
}

HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                            const RECT* clip) {
  if (theme != ButtonTheme() || !rect) return E_INVALIDARG;
  // Three check values times four states for a check box, two times four for a radio button, five
  // single states for a push button. OptionOf relies on this range for its division.
  const int states = part == BP_CHECKBOX ? 12 : part == BP_RADIOBUTTON ? 8 : 5;
  if (part < BP_PUSHBUTTON || part > BP_CHECKBOX || state < 1 || state > states)
    return E_INVALIDARG;
  QRect area = ToQRect(*rect);
  if (clip) area &= ToQRect(*clip);
  // Built from the full rectangle, not from the clipped area, so a clip cuts the button and does
  // not squeeze it into a smaller one.
  const QStyleOptionButton option = OptionOf(part, state, ToQRect(*rect));
  const bool painted = PaintOnDc(dc, area, [&](QPainter& painter) {
    QStyle* style = QApplication::style();
    painter.setRenderHint(QPainter::Antialiasing);
    if (part == BP_PUSHBUTTON) {
      QPushButton button; // gives the style a widget of the right kind
      style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &button);
    } else if (part == BP_RADIOBUTTON) {
      style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter);
    } else {
      style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
    }
  });
  return painted ? S_OK : E_FAIL;
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
  if (!rect || type != DFC_BUTTON) return FALSE;
  const QRect area = ToQRect(*rect);
  if (area.isEmpty()) return FALSE;
  return PaintOnDc(dc, area, [&](QPainter& p) {
    // A checked push button looks held down; boxes and radio buttons test the two flags separately
    // below.
    const bool pushed = state & (DFCS_PUSHED | DFCS_CHECKED);
    const bool inactive = state & DFCS_INACTIVE;
    // Two 3-D edges: light over dark for raised, the other way for pushed and sunken boxes.
    const auto edges = [&](QRect r, int outerLight, int outerDark, int innerLight, int innerDark) {
      const auto frame = [&](QRect f, const QColor& topLeft, const QColor& bottomRight) {
        p.fillRect(QRect(f.left(), f.top(), f.width(), 1), topLeft);
        p.fillRect(QRect(f.left(), f.top(), 1, f.height()), topLeft);
        // Painted after the light sides, so the bottom-left and top-right corner pixels take this
        // colour.
        p.fillRect(QRect(f.left(), f.bottom(), f.width(), 1), bottomRight);
        p.fillRect(QRect(f.right(), f.top(), 1, f.height()), bottomRight);
      };
      frame(r, Sys(outerLight), Sys(outerDark));
      // One pixel further in, which makes the whole border two pixels wide; the fills below inset
      // by 2 to spare it.
      frame(r.adjusted(1, 1, -1, -1), Sys(innerLight), Sys(innerDark));
    };
    // The low five bits tell the kind of button; flags such as pushed or checked are read from
    // state.
    const UINT kind = state & 0x1F;
    if (kind == DFCS_BUTTONPUSH) {
      p.fillRect(area, Sys(COLOR_BTNFACE));
      if (pushed)
        edges(area, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DLIGHT);
      else
        edges(area, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
      if (state & DFCS_HOT) p.fillRect(area.adjusted(2, 2, -2, -2), Sys(COLOR_3DLIGHT));
      return;
    }
    // The mark is a centred square: an area of 20 by 12 gives a side of 12, starting 4 pixels in
    // from the left.
    const int side = std::min(area.width(), area.height());
    const QRect box(area.left() + (area.width() - side) / 2, area.top() + (area.height() - side) / 2,
                    side, side);
    const QColor inside = inactive || (state & DFCS_PUSHED) ? Sys(COLOR_BTNFACE) : Sys(COLOR_WINDOW);
    const QColor mark = inactive ? Sys(COLOR_GRAYTEXT) : Sys(COLOR_WINDOWTEXT);
    if (kind & DFCS_BUTTONRADIO) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(Sys(COLOR_BTNSHADOW), 1));
      p.setBrush(inside);
      // A one-pixel pen straddles its path, so half a pixel of inset keeps the ring inside the
      // box.
      p.drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
      if (state & DFCS_CHECKED) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        // The dot fills the middle third: 4 pixels across for a side of 12.
        p.drawEllipse(QRectF(box).adjusted(side / 3.0, side / 3.0, -side / 3.0, -side / 3.0));
      }
      return;
    }
    edges(box, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    // Hot wins over the pushed and inactive fill.
    p.fillRect(box.adjusted(2, 2, -2, -2), (state & DFCS_HOT) ? Sys(COLOR_3DLIGHT) : inside);
    if (state & DFCS_CHECKED) {
      p.setRenderHint(QPainter::Antialiasing);
      // The stroke grows with the box but never gets thinner than one pixel: a side of 16 gives 2.
      // A three-state box has a grey tick.
      p.setPen(QPen(kind & DFCS_BUTTON3STATE ? Sys(COLOR_GRAYTEXT) : mark, std::max(1.0, side / 8.0)));
      const QRectF m = QRectF(box).adjusted(side / 4.0, side / 4.0, -side / 4.0, -side / 4.0);
      // For a side of 16 the tick runs from (4, 8) down to about (6.7, 12) and up to (12, 4),
      // relative to the box.
      p.drawPolyline(QPolygonF{QPointF(m.left(), m.center().y()),
                               QPointF(m.left() + m.width() / 3, m.bottom()),
                               QPointF(m.right(), m.top())});
    }
  }) ? TRUE : FALSE;
}

} // namespace platform
