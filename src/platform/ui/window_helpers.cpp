/*
 * Helpers around windows and dialogs: placement, text cut to a width, file and overwrite
 * questions, synthetic key strokes, string resources and list selection. Placement has two layers:
 * functions over plain rectangles compute a position, and those that take a window read its
 * rectangle through the callbacks given to SetWindowGeometryFunctions, compute, and move it. The
 * narrow file dialog converts its texts and runs the wide one. Key strokes are translated to X key
 * symbols and sent over one shared connection, opened when first needed.
 */
#include "platform/ui/window_helpers.h"

#include "platform/base/fs_path.h"
#include "platform/base/module_resources.h"
#include "platform/base/qt_text.h"
#include "platform/base/encoding.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The callbacks live in a function-local static, built on first use, so they can be set during
// static initialisation too. Until they are set, the functions that move windows do nothing.
WindowGeometryFunctions& Geometry() {
  static WindowGeometryFunctions functions;
  return functions;
}

// False covers a null window, a callback that is not set and a callback that fails; callers then
// leave the window where it is or do without the parent.
bool GetWindowRectOf(HWND window, RECT* rect) {
  const auto& get = Geometry().getWindowRect;
  return window && get && get(window, rect);
}

bool MoveWindowTo(HWND window, int x, int y) {
  const auto& move = Geometry().moveWindow;
  return window && move && move(window, x, y);
}

int Width(const RECT& r) {
  return r.right - r.left;
}
int Height(const RECT& r) {
  return r.bottom - r.top;
}
// Inverted rectangles count as empty as well.
bool IsEmptyRect(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

// --- Work area and placement ------------------------------------------------------------------

BOOL GetWorkArea(RECT* out) {
  if (!out) return FALSE;
  // The screen may be asked for only under a QGuiApplication; a plain QCoreApplication or none at
  // all gives the zero rectangle and FALSE.
  QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                        ? QGuiApplication::primaryScreen()
                        : nullptr;
  if (screen) {
    const QRect area = screen->availableGeometry();
    // With no usable available area the whole screen's size at origin (0, 0) is given. The answer
    // is then FALSE although the rectangle is filled, so callers that ignore the answer still get
    // something to work with.
    if (!area.isEmpty()) {
      *out = {area.x(), area.y(), area.x() + area.width(), area.y() + area.height()};
      return TRUE;
    }
    const QRect whole = screen->geometry();
    *out = {0, 0, whole.width(), whole.height()};
    return FALSE;
  }
  *out = {0, 0, 0, 0};
  return FALSE;
}

// The right and bottom edges written here are inclusive, unlike those of GetWorkArea. For a work
// area from 0 to 1920 and a width of 400, left is 1521 / 2 = 760 and right is 1159, so Width() of
// the result would give 399.
void CenterRectInWorkArea(RECT* out, int width, int height) {
  if (!out) return;
  RECT work{};
  GetWorkArea(&work);
  out->left = work.left + (Width(work) - width + 1) / 2;
  out->right = out->left + width - 1;
  out->top = work.top + (Height(work) - height + 1) / 2;
  out->bottom = out->top + height - 1;
}

void NormalizeRect(RECT* rect) {
  if (!rect) return;
  if (rect->left > rect->right) std::swap(rect->left, rect->right);
  if (rect->top > rect->bottom) std::swap(rect->top, rect->bottom);
}

void AdjustWindowRectForStyle(RECT* rect, DWORD style) {}

POINT KeptInWorkAreaPosition(const RECT& window, const RECT& work) {
  POINT at{window.left, window.top};
  // Right and bottom are corrected first, left and top last, so a window larger than the work area
  // keeps its top left corner in view. With a work area from 0 to 800, a window 1000 wide at 100
  // goes to -200 and then back to 0.
  if (at.x + Width(window) > work.right) at.x = work.right - Width(window);
  if (at.y + Height(window) > work.bottom) at.y = work.bottom - Height(window);
  if (at.x < work.left) at.x = work.left;
  if (at.y < work.top) at.y = work.top;
  return at;
}

// A missing or empty parent is replaced by the work area. For a parent from 100 to 500 and a
// window 200 wide, left is 100 + (400 - 200) / 2 = 200. Centring on a parent near the screen's
// edge can push the window out, hence the final correction.
POINT CenteredWindowPosition(const RECT& window, const RECT* parent, const RECT& work) {
  const RECT& base = parent && !IsEmptyRect(*parent) ? *parent : work;
  RECT placed = window;
  placed.left = base.left + (Width(base) - Width(window)) / 2;
  placed.top = base.top + (Height(base) - Height(window)) / 2;
  placed.right = placed.left + Width(window);
  placed.bottom = placed.top + Height(window);
  return KeptInWorkAreaPosition(placed, work);
}

POINT SnappedToWorkAreaPosition(const RECT& rect, int distance, DWORD style, const RECT& work) {
  RECT frame = work;
  AdjustWindowRectForStyle(&frame, style);
  POINT at{rect.left, rect.top};
  // The left edge is tried first and wins when both edges are near. A gap equal to the distance
  // still snaps, from inside or outside. With distance 10 and a right edge at 1920, a rectangle
  // from 1515 to 1915 is 5 away and moves to 1520; its size stays.
  if (std::abs(rect.left - frame.left) <= distance) {
    at.x = frame.left;
  } else if (std::abs(rect.right - frame.right) <= distance) {
    at.x = frame.right - Width(rect);
  }
  if (std::abs(rect.top - frame.top) <= distance) {
    at.y = frame.top;
  } else if (std::abs(rect.bottom - work.bottom) <= distance) {
    at.y = work.bottom - Height(rect);
  }
  return at;
}

// Replaces the whole set of callbacks at once; those left empty in the new set are switched off.
void SetWindowGeometryFunctions(WindowGeometryFunctions functions) {
  Geometry() = std::move(functions);
}

void CenterWindow(HWND window, HWND parent) {
  RECT rect{};
  if (!GetWindowRectOf(window, &rect)) return;
  RECT work{};
  GetWorkArea(&work);
  RECT parentRect{};
  // A null parent fails here like one without a rectangle, and both mean centring in the work
  // area.
  const bool hasParent = GetWindowRectOf(parent, &parentRect);
  const POINT at = CenteredWindowPosition(rect, hasParent ? &parentRect : nullptr, work);
  // A window already in place is not moved, which spares it needless move handling.
  if (at.x != rect.left || at.y != rect.top) MoveWindowTo(window, at.x, at.y);
}

// Centres over the parent's client area rather than its outer rectangle, keeps the top edge, and
// does not pull the window back into the work area. Without a parent or its client rectangle
// nothing moves.
void CenterWindowHorizontally(HWND window, HWND parent) {
  RECT rect{};
  RECT client{};
  const auto& getClient = Geometry().getClientRectOnScreen;
  if (!GetWindowRectOf(window, &rect) || !parent || !getClient || !getClient(parent, &client))
    return;
  const int x = client.left + (Width(client) - Width(rect)) / 2;
  if (x != rect.left) MoveWindowTo(window, x, rect.top);
}

void KeepWindowInWorkArea(HWND window, DWORD style) {
  RECT rect{};
  if (!GetWindowRectOf(window, &rect)) return;
  RECT work{};
  GetWorkArea(&work);
  AdjustWindowRectForStyle(&work, style);
  const POINT at = KeptInWorkAreaPosition(rect, work);
  if (at.x != rect.left || at.y != rect.top) MoveWindowTo(window, at.x, at.y);
}

std::int64_t SnapRectToWorkArea(const RECT& rect, int distance, DWORD style) {
  RECT work{};
  GetWorkArea(&work);
  const POINT at = SnappedToWorkAreaPosition(rect, distance, style, work);
  // x goes into the low 32 bits and y into the high ones. The step through uint32_t keeps a
  // negative x from spreading its sign over y: x = -1 fills the low half with ones and leaves the
  // high half to y. Callers get the signs back by casting each half to a 32-bit int.
  return static_cast<std::int64_t>(static_cast<std::uint32_t>(at.x)) |
         (static_cast<std::int64_t>(static_cast<std::uint32_t>(at.y)) << 32);
}

// --- Text cut to a width ---------------------------------------------------------------------

TextExtentFunction MakeTextExtentFunction(std::u16string_view face, int height) {
  // The one-pixel image is never drawn on; it gives the font metrics a fixed resolution,
  // independent of the screen. It is shared with the returned function, so it lives as long as any
  // copy of that function.
  auto device = std::make_shared<QImage>(1, 1, QImage::Format_ARGB32);
  device->setDotsPerMeterX(3780); // 96 dots per inch
  device->setDotsPerMeterY(3780);
  QFont font(QStringList{ToQString(face)});
  // The height comes from project files: kept in range so that its magnitude and the scaling
  // below cannot overflow.
  const int pixels = height == 0 ? 16
                                 : static_cast<int>(std::min<std::int64_t>(
                                       std::abs(static_cast<std::int64_t>(height)), INT_MAX));
  // Height 0 gives 16 pixels; a negative height gives its magnitude as the character height, so
  // -13 means 13.
  font.setPixelSize(pixels);
  if (height > 0) {
    // A positive height is the cell height: scale the character height down to fit it.
    const QFontMetrics cell(font, device.get());
    const int cellHeight = cell.ascent() + cell.descent();
    if (cellHeight > 0) {
      // For 20 pixels whose cell comes out 24 high, 20 * 20 / 24 gives 16. The product needs 64
      // bits, and the lower bound of 1 is there because Qt refuses a pixel size of 0.
      const std::int64_t scaled = static_cast<std::int64_t>(pixels) * pixels / cellHeight;
      font.setPixelSize(static_cast<int>(std::clamp<std::int64_t>(scaled, 1, INT_MAX)));
    }
  }
  return [device, font](std::string_view text, SIZE* extent) {
    if (!extent) return false;
    const QFontMetrics metrics(font, device.get());
    // The length is passed along, so the text need not end in a NUL.
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    extent->cx = metrics.horizontalAdvance(string);
    extent->cy = metrics.height();
    return true;
  };
}

// Answers 0 when measuring fails and 1 otherwise, even when nothing fits and out stays empty. The
// length limit counts characters, not bytes, and applies when the whole text fits; a negative one
// means no limit.
int FitTextWithEllipsis(const TextExtentFunction& measure, const char* text, const RECT& rect,
                        std::string& out, int length) {
  out.clear();
  if (!measure) return 0;
  const std::string_view whole = text ? std::string_view(text) : std::string_view();
  // The right edge counts as part of the rectangle: 0 to 99 is 100 wide.
  const int width = rect.right - rect.left + 1;
  // Character boundaries of the UTF-8 text.
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A character ends where the next byte is not a continuation byte (10xxxxxx). For C3 A9 61 the
    // ends are 2 and 3, so a cut at one of them cannot split a character.
    if (i + 1 == whole.size() || (static_cast<unsigned char>(whole[i + 1]) & 0xC0) != 0x80)
      ends.push_back(i + 1);
  }
  SIZE extent{};
  if (!measure(whole, &extent)) return 0;
  if (extent.cx <= width) {
    const std::size_t count =
        length < 0 ? ends.size() : std::min(ends.size(), static_cast<std::size_t>(length));
    out.assign(whole.substr(0, count == 0 ? 0 : ends[count - 1]));
    return 1;
  }
  constexpr std::string_view kEllipsis = "...";
  if (!measure(kEllipsis, &extent)) return 0;
  if (extent.cx > width) return 1; // not even the ellipsis fits
  // The longest prefix that still fits with the ellipsis (extents grow with the prefix).
  std::size_t low = 0;
  std::size_t high = ends.size();
  while (low < high) {
    // A prefix of low characters is known to fit (0 is the ellipsis alone, tested above), one
    // longer than high is known not to. Rounding up is what ends the loop: with low 3 and high 4,
    // rounding down would try 3 again and again.
    const std::size_t mid = (low + high + 1) / 2;
    std::string candidate(whole.substr(0, ends[mid - 1]));
    candidate += kEllipsis;
    // Prefix and ellipsis are measured as one string, since a font's kerning can make it differ
    // from the sum of its parts.
    if (!measure(candidate, &extent)) return 0;
    if (extent.cx <= width) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  out.assign(whole.substr(0, low == 0 ? 0 : ends[low - 1]));
  out += kEllipsis;
  return 1;
}

// --- Dialogs -------------------------------------------------------------------------------------

namespace {

// "Text\0*.txt;*.doc\0All\0*.*\0\0" as Qt's "Text (*.txt *.doc)" list.
QStringList QtFilters(std::u16string_view filter) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start < filter.size()) {
    const std::size_t end = filter.find(u'\0', start);
    const std::u16string_view part = filter.substr(
        start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    // An empty piece is the double NUL that closes the list. A last piece without a NUL is still
    // taken.
    if (part.empty()) break;
    parts.emplace_back(part);
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  QStringList filters;
  // Pieces go in pairs of label and patterns; a label left without patterns is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = ToQString(parts[i + 1]);
    patterns.replace(u';', u' ');
    // To Qt "*.*" demands a dot in the name, which would hide files without an extension.
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    filters << ToQString(parts[i]) + QStringLiteral(" (") + patterns + QStringLiteral(")");
  }
  return filters;
}

} // namespace

// file is both the preset name and the result, and is written just before the answer 1.
// Cancelling, a missing QApplication and a result too long for bufferSize all answer 0 and leave
// it as it was.
int FileDialogW(HWND owner, std::u16string& file, int bufferSize, std::u16string_view folder,
                std::u16string_view filter, std::u16string_view defaultExtension, int filterIndex,
                bool open, bool multiSelect) {
  // Widgets need a QApplication; creating the dialog without one would abort the program.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  // The caller's text may carry more after the first NUL, such as an earlier multiple selection.
  std::u16string preset = file.substr(0, file.find(u'\0'));
  // When opening, a name that is no existing file is not preselected; when saving, a new name is
  // normal and stays.
  if (open && !preset.empty()) {
    std::error_code ec;
    if (!fs::is_regular_file(ResolveFsPath(preset), ec)) preset.clear();
  }
  QFileDialog dialog(nullptr, open ? QStringLiteral("Open file") : QStringLiteral("Select file"),
                     ToQString(folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(open ? (multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile)
                          : QFileDialog::AnyFile);
  const QStringList filters = QtFilters(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The index counts from 1; one outside the list leaves Qt's own choice.
    if (filterIndex >= 1 && filterIndex <= filters.size())
      dialog.selectNameFilter(filters[filterIndex - 1]);
  }
  if (!defaultExtension.empty()) dialog.setDefaultSuffix(ToQString(defaultExtension));
  if (!preset.empty()) dialog.selectFile(ToQString(preset));
  if (dialog.exec() != QDialog::Accepted) return 0;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return 0;
  std::u16string result;
  // Several files come as their folder and then the bare names, each followed by a NUL: /m/a and
  // /m/b give "/m\0a\0b\0". With the string's own terminator this ends in a double NUL. A single
  // file keeps its full path.
  if (multiSelect && chosen.size() > 1) {
    result = FromQString(QFileInfo(chosen.front()).absolutePath());
    result.push_back(u'\0');
    for (const QString& path : chosen) {
      result += FromQString(QFileInfo(path).fileName());
      result.push_back(u'\0');
    }
  } else {
    result = FromQString(chosen.front());
    if (multiSelect) result.push_back(u'\0');
  }
  // The extra unit is for the terminator; a negative size switches the check off.
  if (bufferSize >= 0 && result.size() + 1 > static_cast<std::size_t>(bufferSize)) return 0;
  file = std::move(result);
  return 1;
}

int FileDialogA(HWND owner, std::string& file, int bufferSize, std::string_view folder,
                std::string_view filter, std::string_view defaultExtension, int filterIndex,
                bool open, bool multiSelect) {
  // UTF-8 pieces between the NULs of the filter and of the result.
  const auto widen = [](std::string_view text) {
    std::u16string out;
    std::size_t start = 0;
    // The bound includes text.size(), so a NUL at the very end is kept: "a\0" yields "a", the NUL
    // and an empty last piece. Losing it would damage the double NUL that closes a filter.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\0', start), text.size());
      out += Utf8ToUtf16(text.substr(start, end - start));
      if (end == text.size()) break;
      out.push_back(u'\0');
      start = end + 1;
    }
    return out;
  };
  std::u16string wide = widen(file);
  // The wide call runs without a limit because bufferSize counts bytes of the narrow result, whose
  // length is known only after the conversion below.
  if (!FileDialogW(owner, wide, -1, widen(folder), widen(filter), widen(defaultExtension),
                   filterIndex, open, multiSelect))
    return 0;
  std::string narrow;
  std::size_t start = 0;
  while (start <= wide.size()) {
    const std::size_t end = std::min(wide.find(u'\0', start), wide.size());
    narrow += Utf16ToUtf8(std::u16string_view(wide).substr(start, end - start));
    if (end == wide.size()) break;
    narrow.push_back('\0');
    start = end + 1;
  }
  if (bufferSize >= 0 && narrow.size() + 1 > static_cast<std::size_t>(bufferSize)) return 0;
  file = std::move(narrow);
  return 1;
}

// 1 means the caller may write: there is no path, no such file, or the user said yes. An existing
// file with no QApplication to ask through answers 0, so it is not overwritten unasked.
int ConfirmOverwriteA(HWND owner, const char* path) {
  if (!path) return 1;
  std::error_code ec;
  if (!fs::exists(ResolveFsPath(Utf8ToUtf16(path)), ec)) return 1;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
  const QString text = QStringLiteral("File already exists\n") + QString::fromUtf8(path) +
                       QStringLiteral("\nOverwrite ?");
  // No is the default button, so a hasty Enter keeps the file.
  return QMessageBox::question(nullptr, QStringLiteral("Warning"), text,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes
             ? 1
             : 0;
}

// --- Input and sound -----------------------------------------------------------------------------

unsigned long VirtualKeyToKeySym(int vk) {
  // Key symbols of the X protocol's keysym table.
  if (vk >= '0' && vk <= '9') return static_cast<unsigned long>(vk);
  // Letters map to the lower-case symbol, the one the key gives without Shift; a capital needs the
  // Shift flag of SendKeyStroke.
  if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned long>(vk - 'A' + 'a');
  if (vk >= 0x60 && vk <= 0x69) return 0xFFB0 + static_cast<unsigned long>(vk - 0x60); // KP_0..9
  // Both ranges run in step, so an offset is enough: 0x74 (F5) gives 0xFFBE + 4 = 0xFFC2.
  if (vk >= 0x70 && vk <= 0x87) return 0xFFBE + static_cast<unsigned long>(vk - 0x70); // F1..F24
  // The array size has to match the rows: more rows would not compile, fewer would leave {0, 0}
  // entries at the end.
  static const std::array<std::pair<int, unsigned long>, 48> table{{
      {0x08, 0xFF08}, // Back -> BackSpace
      {0x09, 0xFF09}, // Tab
      {0x0C, 0xFF0B}, // Clear
      {0x0D, 0xFF0D}, // Return
      {0x10, 0xFFE1}, // Shift -> Shift_L
      {0x11, 0xFFE3}, // Control -> Control_L
      {0x12, 0xFFE9}, // Menu -> Alt_L
      {0x13, 0xFF13}, // Pause
      {0x14, 0xFFE5}, // Capital -> Caps_Lock
      {0x1B, 0xFF1B}, // Escape
      {0x20, 0x0020}, // Space
      {0x21, 0xFF55}, // Prior
      {0x22, 0xFF56}, // Next
      {0x23, 0xFF57}, // End
      {0x24, 0xFF50}, // Home
      {0x25, 0xFF51}, // Left
      {0x26, 0xFF52}, // Up
      {0x27, 0xFF53}, // Right
      {0x28, 0xFF54}, // Down
      {0x2C, 0xFF61}, // Snapshot -> Print
      {0x2D, 0xFF63}, // Insert
      {0x2E, 0xFFFF}, // Delete
      {0x5B, 0xFFEB}, // LWin -> Super_L
      {0x5C, 0xFFEC}, // RWin -> Super_R
      {0x5D, 0xFF67}, // Apps -> Menu
      {0x6A, 0xFFAA}, // KP_Multiply
      {0x6B, 0xFFAB}, // KP_Add
      {0x6C, 0xFFAC}, // KP_Separator
      {0x6D, 0xFFAD}, // KP_Subtract
      {0x6E, 0xFFAE}, // KP_Decimal
      {0x6F, 0xFFAF}, // KP_Divide
      {0x90, 0xFF7F}, // Num_Lock
      {0x91, 0xFF14}, // Scroll_Lock
      {0xA0, 0xFFE1}, // Shift_L
      {0xA1, 0xFFE2}, // Shift_R
      {0xA2, 0xFFE3}, // Control_L
      {0xA3, 0xFFE4}, // Control_R
      {0xA4, 0xFFE9}, // Alt_L
      {0xA5, 0xFFEA}, // Alt_R
      {0xBA, ';'},    {0xBB, '='}, {0xBC, ','}, {0xBD, '-'},  {0xBE, '.'},
      {0xBF, '/'},    {0xC0, '`'}, {0xDB, '['}, {0xDC, '\\'},
  }};
  for (const auto& [key, sym] : table) {
    if (key == vk) return sym;
  }
  if (vk == 0xDD) return ']';
  if (vk == 0xDE) return '\'';
  // 0 means that the key has no symbol here, and SendKeyStroke gives up on it.
  return 0;
}

namespace {

// The X library and its test extension, loaded when a key stroke is first sent, and one
// connection to the display named by $DISPLAY.
class XTestConnection {
public:
  // The display is closed first because closeDisplay_ points into the X library, which must still
  // be loaded. The test extension builds on that library and is unloaded before it.
  ~XTestConnection() {
    if (display_ && closeDisplay_) closeDisplay_(display_);
    if (xtst_) ::dlclose(xtst_);
    if (x11_) ::dlclose(x11_);
  }

  // Has to answer true before the other methods are used, since they call the pointers filled
  // here. display_ is set as the last step, so when it is not null all pointers are set. A failed
  // attempt is repeated on the next call, with the libraries already loaded kept.
  bool Ready() {
    if (display_) return true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    if (!x11_) x11_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xtst_) xtst_ = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11_ || !xtst_) return false;
    openDisplay_ = reinterpret_cast<OpenDisplay>(::dlsym(x11_, "XOpenDisplay"));
    closeDisplay_ = reinterpret_cast<CloseDisplay>(::dlsym(x11_, "XCloseDisplay"));
    keysymToKeycode_ = reinterpret_cast<KeysymToKeycode>(::dlsym(x11_, "XKeysymToKeycode"));
    flush_ = reinterpret_cast<FlushDisplay>(::dlsym(x11_, "XFlush"));
    queryExtension_ = reinterpret_cast<QueryExtension>(::dlsym(xtst_, "XTestQueryExtension"));
    fakeKey_ = reinterpret_cast<FakeKey>(::dlsym(xtst_, "XTestFakeKeyEvent"));
    if (!openDisplay_ || !closeDisplay_ || !keysymToKeycode_ || !flush_ || !queryExtension_ ||
        !fakeKey_)
      return false;
    // A null name makes the X library read $DISPLAY itself.
    void* display = openDisplay_(nullptr);
    if (!display) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    // The server may lack the extension even when the client library is installed. The connection
    // is closed and display_ stays null, so Ready keeps answering false.
    if (!queryExtension_(display, &event, &error, &major, &minor)) {
      closeDisplay_(display);
      return false;
    }
    display_ = display;
    return true;
  }

  // 0 when no key of the current keyboard layout carries the symbol.
  unsigned Keycode(unsigned long keysym) { return keysymToKeycode_(display_, keysym); }
  // The last argument is the delay, 0 for at once.
  void Key(unsigned keycode, bool press) { fakeKey_(display_, keycode, press ? 1 : 0, 0); }
  void Flush() { flush_(display_); }

private:
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
  using FlushDisplay = int (*)(void*);
  using QueryExtension = int (*)(void*, int*, int*, int*, int*);
  using FakeKey = int (*)(void*, unsigned, int, unsigned long);

  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
  OpenDisplay openDisplay_ = nullptr;
  CloseDisplay closeDisplay_ = nullptr;
  KeysymToKeycode keysymToKeycode_ = nullptr;
  FlushDisplay flush_ = nullptr;
  QueryExtension queryExtension_ = nullptr;
  FakeKey fakeKey_ = nullptr;
};

// One connection serves all key strokes and is closed at program exit.
XTestConnection& XTest() {
  static XTestConnection connection;
  return connection;
}

} // namespace

// Presses the modifiers, strokes the key and releases the modifiers. The events go to the X
// server, which delivers them as if typed, so they reach whatever has the focus. 1 means sent, not
// that a window reacted.
int SendKeyStroke(int virtualKey, int flags) {
  const unsigned long keysym = VirtualKeyToKeySym(virtualKey);
  if (keysym == 0) return 0;
  XTestConnection& x = XTest();
  if (!x.Ready()) return 0;
  const unsigned key = x.Keycode(keysym);
  // The left-hand Alt, Control and Shift, by the same symbols as in the table above.
  const unsigned alt = x.Keycode(0xFFE9);
  const unsigned control = x.Keycode(0xFFE3);
  const unsigned shift = x.Keycode(0xFFE1);
  // Tested before the first press, so a key the layout lacks leaves no modifier held down.
  if (key == 0) return 0;
  if ((flags & kKeyStrokeAlt) && alt) x.Key(alt, true);
  if ((flags & kKeyStrokeControl) && control) x.Key(control, true);
  if ((flags & kKeyStrokeShift) && shift) x.Key(shift, true);
  x.Key(key, true);
  x.Key(key, false);
  // The conditions repeat those of the presses, so whatever was pressed is released again.
  if ((flags & kKeyStrokeControl) && control) x.Key(control, false);
  if ((flags & kKeyStrokeShift) && shift) x.Key(shift, false);
  if ((flags & kKeyStrokeAlt) && alt) x.Key(alt, false);
  // The X library buffers requests; without the flush the stroke could wait until some later call.
  x.Flush();
  return 1;
}

std::u16string LoadStringResource(const ModuleResources& module, UINT id) {
  // Strings lie in blocks of sixteen: block id / 16 + 1, each string a length and its units.
  std::vector<BYTE> block;
  // String 100 lies in block 100 / 16 + 1 = 7 at index 100 % 16 = 4.
  if (!module.Load(ResourceId(RT_STRING), ResourceId(static_cast<WORD>(id / 16 + 1)), block))
    return {};
  std::size_t at = 0;
  // Strings vary in length and there is no index, so those before the wanted one have to be
  // stepped over.
  for (UINT index = 0; index < 16; ++index) {
    if (at + 2 > block.size()) return {};
    const std::size_t length = block[at] | (block[at + 1] << 8);
    at += 2;
    // The length counts UTF-16 units, hence twice as many bytes. A block that ends too early gives
    // an empty text instead of a read past its end.
    if (at + 2 * length > block.size()) return {};
    if (index == id % 16) {
      std::u16string text(length, u'\0');
      for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char16_t>(block[at + 2 * i] | (block[at + 2 * i + 1] << 8));
      // An unused slot has length 0 and gives an empty text, which callers cannot tell from a
      // missing string.
      return text;
    }
    at += 2 * length;
  }
  return {};
}

// The answer points to one static buffer that the next call overwrites: copy it to keep it, and do
// not call this from two threads at once. A failure gives an empty string, not null.
const char* LoadStringTemp(UINT id) {
  static char buffer[260];
  buffer[0] = '\0';
  ModuleResources module;
  if (!module.Open(GetRunningModulePath())) return buffer;
  std::string text;
  WideToMultiByte(LoadStringResource(module, id), kAnsiCodePage, text);
  // One byte is held back for the terminator, so at most 259 bytes of text are kept.
  const std::size_t count = std::min(text.size(), sizeof(buffer) - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return buffer;
}

// --- List views
// ------------------------------------------------------------------------------------

namespace {

void ClearSelection(ListViewItems& list, bool redraw) {
  const int count = list.GetItemCount();
  for (int i = 0; i < count; ++i) {
    // Items that are neither selected nor focused are skipped, so they are not changed or redrawn
    // for nothing.
    if (!list.IsSelected(i) && !list.IsFocused(i)) continue;
    list.SetItemState(i, false, false);
    if (redraw) list.RedrawItem(i);
  }
}

} // namespace

// The old selection is cleared first; the other way round, the new item would be cleared with the
// rest.
void ListViewSelectOnly(ListViewItems& list, int index) {
  ClearSelection(list, false);
  list.SetItemState(index, true, true);
  list.EnsureVisible(index);
}

void ListViewSelectItems(ListViewItems& list, const std::vector<int>& indices, bool showFirst) {
  // An empty list of indices leaves the present selection alone instead of clearing it.
  if (indices.empty()) return;
  ClearSelection(list, true);
  for (int index : indices) list.SetItemState(index, true, false);
  // First and last follow the order of indices as passed, not the order of rows: for {7, 2} the
  // first is row 7.
  list.EnsureVisible(showFirst ? indices.front() : indices.back());
}

} // namespace platform
