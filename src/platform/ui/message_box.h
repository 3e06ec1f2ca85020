#pragma once
// Message boxes with the Windows button and icon flags and their answers. The platform
// integration may answer a box without showing it (integration.h); tests do so.

#include "platform/ui/dialog.h"

#include <string_view>

namespace platform {

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;

// Shows the box modally over the owner (disabled meanwhile) and answers the button chosen:
// IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES or IDNO. Closing the box answers IDCANCEL
// where it has a cancel button, IDOK for a box of OK alone, and IDNO for Yes and No. 0 when no
// box can be shown (no application).
int MessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, UINT type);
// The same with texts in the ANSI code page.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

} // namespace platform
