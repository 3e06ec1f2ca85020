#pragma once
// Texts cut to a width with an ellipsis.

#include "platform/base/types.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {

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

} // namespace platform
