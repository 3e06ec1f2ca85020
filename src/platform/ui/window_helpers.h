#pragma once
// Helpers for windows, dialogs and input: the work area and placing rectangles and windows on
// it, text cut to a width with an ellipsis, the file dialogs and the overwrite question, key
// strokes sent to the display, a wave sound from a module's resources, the executable's string
// resources and the selection of list views.
//
// Windows are opaque handles here; the window layer lends its geometry through
// SetWindowGeometryFunctions. Until it does, the window operations change nothing. Window
// frames are drawn by the window manager outside a window's rectangle, so adjusting a rectangle
// for a window style leaves it as it is.

#include "platform/base/types.h"
#include "platform/base/window_handle.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ModuleResources;

// --- Work area and placement ------------------------------------------------------------------

// The work area of the primary screen (the screen less panels and docks); without a screen
// {0, 0, screen width, screen height} (zero without a display) and the answer 0.
BOOL GetWorkArea(RECT* out);
// A rectangle of the size centred on the work area: left = work left + (work width - width + 1)
// / 2, right = left + width - 1, and the same for top and bottom.
void CenterRectInWorkArea(RECT* out, int width, int height);
// Swaps left and right, top and bottom where they are reversed.
void NormalizeRect(RECT* rect);
// A style's frame around a client rectangle: none, the window manager draws frames outside.
void AdjustWindowRectForStyle(RECT* rect, DWORD style);

// Where a window of the rectangle goes when it is centred over the parent rectangle (the work
// area when there is none or it is empty) and then moved back inside the work area.
POINT CenteredWindowPosition(const RECT& window, const RECT* parent, const RECT& work);
// The top-left corner of a rectangle moved inside the work area.
POINT KeptInWorkAreaPosition(const RECT& window, const RECT& work);
// Edges within distance of the work area's edges moved onto them (the frame of the style taken
// into account); the new top-left corner.
POINT SnappedToWorkAreaPosition(const RECT& rect, int distance, DWORD style, const RECT& work);

// What the window layer lends: a window's rectangle and its client rectangle in screen
// coordinates, and moving a window without changing its size or its Z order.
struct WindowGeometryFunctions {
  std::function<bool(HWND, RECT*)> getWindowRect;
  std::function<bool(HWND, RECT*)> getClientRectOnScreen;
  std::function<bool(HWND, int x, int y)> moveWindow;
};
// Sets the functions (empty functions restore the default, which knows no window).
void SetWindowGeometryFunctions(WindowGeometryFunctions functions);

// Centres the window over the parent's window rectangle, or over the work area when there is no
// parent or its rectangle is empty, then moves it back inside the work area; the window is moved
// only when its position changes.
void CenterWindow(HWND window, HWND parent);
// Centres the window horizontally in the parent's client area; the vertical position stays.
void CenterWindowHorizontally(HWND window, HWND parent);
// Moves the window so that it lies inside the work area.
void KeepWindowInWorkArea(HWND window, DWORD style);
// The rectangle's snapped top-left corner packed as two 32-bit values (x low, y high).
std::int64_t SnapRectToWorkArea(const RECT& rect, int distance, DWORD style);

// --- Text cut to a width ---------------------------------------------------------------------

// Measures a text (UTF-8); false when it cannot be measured.
using TextExtentFunction = std::function<bool(std::string_view text, SIZE* extent)>;
// A measure through the font of the face and pixel height (the Windows height rules: a negative
// height is the character height) at 96 DPI.
TextExtentFunction MakeTextExtentFunction(std::u16string_view face, int height);

// The text as it fits the width of the rectangle (right - left + 1): the whole text (at most
// length characters) when it fits; otherwise the longest prefix that fits when followed by
// "...", then "..." ("..." alone when no prefix fits); an empty text when not even "..." fits.
// Texts are UTF-8 and are cut only between characters. 1, or 0 when measuring fails.
int FitTextWithEllipsis(const TextExtentFunction& measure, const char* text, const RECT& rect,
                        std::string& out, int length);

// --- Dialogs -------------------------------------------------------------------------------------

// The open (open set) or save file dialog. file holds the preset name on entry (cleared first
// for open when it is no existing file) and the chosen path on return; with multiSelect the
// result of several files is the folder, a NUL, each name followed by a NUL, and a final NUL
// (one file gives its path and a NUL). filter lists pairs of description and pattern, each
// ended by a NUL, the list ended by a second NUL; filterIndex counts from 1. The title is
// "Open file" or "Select file". 1 when a file was chosen, 0 otherwise (also when the result
// does not fit bufferSize characters).
int FileDialogW(HWND owner, std::u16string& file, int bufferSize, std::u16string_view folder,
                std::u16string_view filter, std::u16string_view defaultExtension, int filterIndex,
                bool open, bool multiSelect);
// The same over UTF-8 texts.
int FileDialogA(HWND owner, std::string& file, int bufferSize, std::string_view folder,
                std::string_view filter, std::string_view defaultExtension, int filterIndex,
                bool open, bool multiSelect);
// When the file exists, asks "File already exists\n<path>\nOverwrite ?" (caption "Warning",
// Yes and No) and answers 1 only for Yes; 1 without asking when it does not exist.
int ConfirmOverwriteA(HWND owner, const char* path);

// --- Input -----------------------------------------------------------------------------------

// Key-stroke flags.
inline constexpr int kKeyStrokeShift = 1;
inline constexpr int kKeyStrokeControl = 2;
inline constexpr int kKeyStrokeAlt = 4;
inline constexpr int kKeyStrokeExtended = 8;
// Presses Alt, Ctrl and Shift as the flags ask, then the key (a Windows virtual-key code) down
// and up, then releases Ctrl, Shift and Alt, through the X test extension of the display. 1 when
// the events were sent; 0 without a display, without the extension, or for a key the display
// has no key code for.
int SendKeyStroke(int virtualKey, int flags);
// The X key symbol of a Windows virtual-key code; 0 for a code without one.
unsigned long VirtualKeyToKeySym(int virtualKey);

// The string resource of the running executable, in the ANSI code page, in one process-wide
// buffer of 260 characters that the next call overwrites; an empty text when there is none.
const char* LoadStringTemp(UINT id);
// The string resource id of the module; empty when there is none.
std::u16string LoadStringResource(const ModuleResources& module, UINT id);

// --- List views
// ------------------------------------------------------------------------------------

// What the list-view helpers need of a list view.
class ListViewItems {
public:
  virtual ~ListViewItems() = default;
  virtual int GetItemCount() = 0;
  virtual bool IsSelected(int index) = 0;
  virtual bool IsFocused(int index) = 0;
  virtual void SetItemState(int index, bool selected, bool focused) = 0;
  virtual void RedrawItem(int index) = 0;
  virtual void EnsureVisible(int index) = 0;
};
// Clears the selected and focused state of every selected or focused item, selects and focuses
// the item and scrolls it into view.
void ListViewSelectOnly(ListViewItems& list, int index);
// Clears the selected and focused state of every selected or focused item (redrawing it),
// selects every listed item and scrolls the first (showFirst) or last listed item into view;
// nothing when the list is empty.
void ListViewSelectItems(ListViewItems& list, const std::vector<int>& indices, bool showFirst);

} // namespace platform
