#pragma once
// Free helpers on 8-bit text and paths, profile reads, a version summary and a high-resolution
// timer; and the escaping of texts as keys and values of language files.
//
// 8-bit paths are the bytes of a UTF-8 path on this system; "\" and "/" both separate path
// components. Upper- and lower-casing of 8-bit text changes the ASCII letters only, so that the
// bytes of a UTF-8 text stay whole.

#include "platform/base/types.h"

#include <string>
#include <string_view>

// --- Texts of language files -------------------------------------------------------------------

// The text in double quotes with "\" as "\\", CR as "\r", LF as "\n", "=" as "%3D" and "%" as
// "%%"; every other character kept.
std::u16string EscapeTextValueW(std::u16string_view text);
std::string EscapeTextValueA(std::string_view text);
// The reverse of the escapes ("\\", "\n", "\r", "%%", "%3D"); a "\" or "%" before anything else
// stays as it is. Surrounding quotes are not removed.
std::u16string UnescapeTextValueW(std::u16string_view text);
std::string UnescapeTextValueA(std::string_view text);

// --- 8-bit text ----------------------------------------------------------------------------------

// Copies at most n - 1 characters of text and a NUL into buffer (nothing for n < 1); answers
// buffer.
char* CopyTextBoundedA(char* buffer, const char* text, int n);
// The text with each character upper- (lower-) cased into buffer, which must hold the text and
// its NUL; answers buffer.
char* ToUpperCopyA(const char* text, char* buffer);
char* ToLowerCopyA(const char* text, char* buffer);
char* ToUpperInPlaceA(char* text);
char* ToLowerInPlaceA(char* text);
// The character itself when keep is set, else its upper-case form.
char ToUpperUnlessA(char c, int keep);
// Removes every trailing occurrence of c in place.
void TrimRightCharA(char* text, char c);
// Replaces every occurrence of from by to in place.
void ReplaceCharA(char* text, char from, char to);
// Appends c when the text is not empty and does not already end with it.
void AppendCharIfMissingA(std::string& text, char c);
// 0 for an empty text, else 1 + the number of line feeds.
int CountLinesA(const char* text);
// The string after the given one in a double-NUL list, or null when the list ends there.
const char* NextInMultiString(const char* text);
// A comparator (qsort style, over two ints) that sorts in descending order; it answers the sign
// only, so that no difference can overflow.
int CompareIntsDescending(const void* a, const void* b);
// When both texts have at least n characters, their first n characters compared without regard
// to case (<0, 0, >0); otherwise 1 when b is shorter than a, else -1.
int CompareLeadingNoCase(const char* a, const char* b, int n);
// Assigns the text when it differs (exact comparison); true when it assigned.
bool AssignIfDifferentA(std::string& target, const char* text);
// Every occurrence of c replaced by the text.
void ReplaceCharWithTextA(std::string& target, char c, const char* text);
// Null for an empty (or null) text; otherwise out receives the characters up to the delimiter or
// the end, and the answer points after the delimiter, or at the terminating NUL without one.
const char* NextTokenA(const char* text, char delimiter, std::string& out);
// The wildcard rules of the storage ("#" a digit, "?" one character, "*" any run, [sets] with
// ranges and "!" negation); without caseSensitive both sides compare upper-cased.
bool WildcardMatchA(const char* text, const char* pattern, bool caseSensitive);

// --- 8-bit paths ---------------------------------------------------------------------------------

// Appends "\" when the path does not end with one.
void AddTrailingBackslashA(std::string& path);
// out = folder, "\" when missing, name.
void CombinePathA(std::string_view folder, std::string_view name, std::string& out);
// Drive and folder (with the trailing separator).
void GetFolderOfPathA(std::string_view path, std::string& out);
// File name without folder and extension.
void GetFileBaseNameA(std::string_view path, std::string& out);
// File name and extension.
void GetFileNameOfPathIntoA(std::string_view path, std::string& out);
// The extension with its dot, lower-cased; empty when there is none.
void GetLowerExtensionA(std::string_view path, std::string& out);
// The part after the last dot is replaced when that dot lies after the last "\" (or "/" when
// there is no "\"), else "." and the extension are appended.
void SetFileExtensionA(std::string& path, std::string_view extension);
// out = source with everything after its last dot replaced by the extension, or with "." and
// the extension appended when it has no dot.
void ChangeExtensionCopyA(std::string_view source, std::string& out, std::string_view extension);
// Whether the path is a folder this process may enter.
bool IsEnterableFolderA(const char* path);
// The length of the longest leading part of the path, ended at a separator, that can be entered
// as a folder; 0 when none.
int FindDeepestExistingFolderA(std::string_view path);
// For an existing path, out = the path with each component spelled as the file system spells
// it; a missing path is copied unchanged. Answers 1.
int GetTrueCasePathA(std::string_view path, std::string& out);
// A path shorter than maximum is copied; otherwise out = the drive (when the path has one),
// "..", and the trailing components, each with its separator, that fit within maximum.
void ShortenPathA(std::string_view path, std::string& out, int maximum);
// The full form of an existing path (absolute, "." and ".." resolved, the file system's
// spelling); 0 (out unchanged) when nothing is at the path.
int GetLongPathViaShellA(std::string_view path, std::string& out);
// Creates or replaces the file and writes the text without its NUL; 1 when every byte was
// written, 0 otherwise.
int WriteTextFileA(std::string_view path, std::string_view text);
// Walks a multi-selection result (folder, NUL, names each followed by NUL, a final NUL): on the
// first call (cursor == buffer) a buffer with a single name gives that path and a null cursor;
// otherwise out = the folder with one trailing "\" and the next name, and the cursor moves to
// the following name or becomes null after the last one. False when there is nothing to give.
bool GetNextMultiSelectFile(const char*& cursor, const char* buffer, std::string& out);

// --- Profiles, version, timer -------------------------------------------------------------------

// Reads key (escaped as in the language files; an empty key stands for the value's current
// text) from the section of an INI file; a non-empty result, unescaped, becomes the value,
// otherwise the value keeps its text. File and section are 8-bit (UTF-8) texts.
void ReadIniStringW(std::u16string& value, std::u16string_view key, const char* file,
                    const char* section);
// The same over 8-bit key and value in the ANSI code page.
void ReadIniStringA(std::string& value, std::string_view key, const char* file,
                    const char* section);

// A summary of the reported Windows version: 0 for Win32s; 9x: 2 for 4.0, 4 for later ones;
// NT: 3 up to major version 4, 5 for major version 5, -1 for later ones.
int GetWindowsVersionSimple();

// Commands of PerformanceTimer.
enum PerformanceTimerCommand : int {
  TimerReset = 0,
  TimerStart = 1,
  TimerStop = 2,
  TimerAdvance = 3,         // a stopped timer moves on by a tenth of a second
  TimerAbsoluteTime = 4,    // seconds of the clock
  TimerApplicationTime = 5, // seconds since the reset, less the time spent stopped
  TimerElapsedTime = 6,     // seconds since the last elapsed-time command
};
// One process-wide timer over the steady clock. Reset, start, stop and advance answer 0, the
// time commands seconds, unknown commands -1.
float PerformanceTimer(int command);
