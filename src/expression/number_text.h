#pragma once
// The one number formatter of the player: every computed value is kept and shown as the text that
// it writes. It does not depend on the C locale: the decimal point is always ".".

#include <cstdint>
#include <string>
#include <string_view>

// Format codes of NumberToText.
enum NumberFormat : int {
  NumberFormatBinary = 0,      // truncated to a signed 64-bit integer, radix 2
  NumberFormatOctal = 1,       // the same in radix 8
  NumberFormatHexadecimal = 2, // the same in radix 16, lower-case digits
  NumberFormatGeneral = 7,     // six significant digits, or fixed with a given precision
  NumberFormatExponent = 8,    // d.dddddde+ddd
  NumberFormatFixed = 9,       // fixed, trailing zeros removed
};

// Texts of the values that have no digits. Every not-a-number value gets the same text, whatever
// its sign bit; these texts read back as the numbers 1 and -1.
inline constexpr char16_t kPositiveInfinityText[] = u"1.#INF";
inline constexpr char16_t kNegativeInfinityText[] = u"-1.#INF";
inline constexpr char16_t kNotANumberText[] = u"-1.#IND";

// A fixed rendering longer than this is replaced by the exponent rendering.
inline constexpr std::size_t kMaxFixedNumberLength = 34;

// The value in the given format and precision:
// - binary, octal, hexadecimal: the value truncated toward zero (saturated to the 64-bit range,
//   not-a-number as 0), negative values as their 64-bit two's-complement pattern;
// - general: precision below 1 gives DefaultNumberText, otherwise "%.<p>f";
// - exponent: "%e" for a negative precision, otherwise "%.<p>e"; the exponent has a sign and at
//   least three digits;
// - fixed: "%f" for a negative precision, otherwise "%.<p>f", then trailing zeros and a trailing
//   point removed;
// - a general or fixed text longer than 34 characters becomes the exponent rendering;
// - any other format code: the empty text.
// No text is longer than 259 characters.
std::u16string NumberToText(double value, int format, int precision);

// Six significant digits in the "%g" style: fixed notation for decimal exponents -4 to 5,
// exponent notation otherwise, trailing zeros and point removed, exponent of at least three
// digits. 1000000 gives "1e+006", 1.0 / 3 gives "0.333333".
std::u16string DefaultNumberText(double value);

// The number that DefaultNumberText(value) reads back as through ReadDecimalNumber, found without
// making the text where the value already has at most six significant digits: the rounding that
// every computed value of an expression goes through. The texts without digits read back as 1
// (positive infinity) and -1 (negative infinity, not-a-number).
double RoundAsDefaultText(double value);

// NumberToText with the digits grouped by single spaces from the right: radix texts of more than
// four characters in groups of four followed by "b", "o" or "h"; general and fixed texts whose
// leading run of digits (after a sign) is longer than three in groups of three. The exponent
// format is unchanged.
std::u16string NumberToDisplayText(double value, int format, int precision);

// Truncation toward zero into the integer ranges, saturating at their ends; not-a-number gives 0.
std::int64_t TruncateToInt64(double value);
int TruncateToInt32(double value);

// The decimal reading of a text: white space at the start skipped, then an optional sign, digits
// with at most one ".", and an optional exponent (a letter "e", "E", "d" or "D", an optional sign
// and at least one digit). Reading stops at the first character that does not fit; a text that
// does not begin with a number reads as 0. A value too large for a double reads as an infinity,
// one too small as 0. "12abc" reads as 12, "1e+006" as 1000000, "1d3" as 1000, "0x10" as 0.
double ReadDecimalNumber(std::u16string_view text);
