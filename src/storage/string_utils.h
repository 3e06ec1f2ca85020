#pragma once
// Free functions on wide (UTF-16) and 8-bit strings for paths, file names, code-page conversion
// and simple text splitting. Paths are stored with "\" as separator; the splitting functions also
// accept "/", and a leading "/" marks an absolute path of this system.
//
// A path splits into drive, folder, file name and extension: the drive is a leading character
// and colon, the folder runs up to and including the last "\" or "/", the extension is the rest
// from its last dot, and the file name lies between folder and extension. No length limits apply.

#include "platform/base/types.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// --- Paths -------------------------------------------------------------------------------------

// True for "X:..." and "\\..." (more than two characters) and for "/..." paths; one leading
// double quote is skipped first.
bool IsAbsolutePath(std::u16string_view text);
// part when it is absolute or base is empty; else base with exactly one trailing "\", then part.
std::u16string CombinePath(std::u16string_view base, std::u16string_view part);
// Removes every trailing character that occurs in separator, then appends separator once.
void SetTrailingSeparator(std::u16string& text, std::u16string_view separator);
// SetTrailingSeparator on a non-empty text, then appends part.
void AppendPathPart(std::u16string& text, std::u16string_view part, std::u16string_view separator);
// Drive and folder of the path with the trailing separator ("" when there is neither).
std::u16string GetFolderOfPath(std::u16string_view path);
// File name and extension: the part after the last separator (and after a drive).
std::u16string GetFileNameOfPath(std::u16string_view path);
std::string GetFileNameOfPathA(std::string_view path);
// File name without folder and extension.
std::u16string GetFileBaseName(std::u16string_view path);
// The extension with its dot, lower-cased; empty when there is none.
std::u16string GetLowerExtension(std::u16string_view path);
// The last component of a folder path (trailing "\" removed first).
std::u16string GetLastPathComponent(std::u16string_view text);
// Replaces the extension of the last component (after the last "\", or without one after the
// last "/") by "." + extension, or appends "." + extension when the component has no dot.
void SetFileExtension(std::u16string& path, std::u16string_view extension);
// The part of path below base (compared without regard to case, one trailing separator of base
// ignored), the separator after the base skipped; empty when both name the same folder. The base
// must end at a component boundary of path; otherwise, and for a path outside base, path whole.
std::u16string MakeRelativePath(std::u16string_view base, std::u16string_view path);
// How many components path lies below base (0 for the same folder), compared lower-cased
// component by component at "\" and "/"; -1 when it is not below base or either is empty.
int GetPathDepthBelow(std::u16string_view path, std::u16string_view base);
// path moved from below oldBase to below newBase (see the definition for the empty cases);
// path itself when it does not lie below oldBase.
std::u16string RebasePath(std::u16string_view oldBase, std::u16string_view newBase,
                          std::u16string_view path);

// --- Text --------------------------------------------------------------------------------------

bool IsSameText(std::u16string_view a, std::u16string_view b);
bool IsDifferentText(std::u16string_view a, std::u16string_view b);
std::u16string ToLowerW(std::u16string_view text);
// Lower-cases the ASCII letters; other bytes (UTF-8 or code-page text) stay as they are.
std::string ToLowerA(std::string_view text);
// Index of the first element equal to text (byte for byte / ASCII case ignored), -1 when none.
int FindNameInList(const std::vector<std::string>& list, std::string_view text);
int FindNameInListNoCase(const std::vector<std::string>& list, std::string_view text);
// Remove every trailing (leading) character that occurs in set.
void TrimRightChars(std::u16string& text, std::u16string_view set);
void TrimLeftChars(std::u16string& text, std::u16string_view set);
// Removes c from both ends, as often as it occurs there.
void TrimChar(std::u16string& text, char16_t c);
// Appends the tokens of text cut at the delimiter characters outside double quotes (quotes stay
// in the tokens; a CR delimiter followed by LF takes the LF along; empty tokens between two
// delimiters are kept, a last empty one is not). With trim, delimiters at both ends are removed
// first. Returns the size of the list; an empty text or delimiter set leaves it unchanged.
int SplitQuoted(std::u16string_view text, std::vector<std::u16string>& tokens,
                std::u16string_view delimiters, bool trim);
// Copies at most n - 1 characters of source (up to its first NUL) and a NUL into destination;
// returns the number copied + 1. Nothing is written (and 0 returned) for n < 1 or no destination.
int CopyTextBounded(char16_t* destination, std::u16string_view source, int n);
std::u16string IntToWString(int value);
// ASCII digits and letters stay; every other byte becomes "%" and two upper-case hex digits.
std::string PercentEncode(std::string_view text);
// count bits from bitOffset, most significant bit of each byte first; count is taken as a signed
// 8-bit number and 0 or less gives 0. Bits outside bytes read as 0; the last 32 bits are kept.
DWORD GetBits(std::span<const BYTE> bytes, int bitOffset, int count);

// --- Code pages --------------------------------------------------------------------------------
// Each conversion ends at the first NUL of its input; an unknown code page gives an empty text.

std::u16string MultiByteToWString(std::string_view text, unsigned codePage);
std::string WStringToMultiByte(std::u16string_view text, unsigned codePage);
std::string WStringToUtf8(std::u16string_view text);
