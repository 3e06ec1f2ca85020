#include "expression/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// The powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Texts are built in a buffer of this many characters, the terminator included.
constexpr std::size_t kTextBufferSize = 260;
constexpr std::size_t kMaxTextLength = kTextBufferSize - 1;
// Precisions above this cannot give a text that fits the buffer; they are rendered with this one.
constexpr int kMaxPrecision = 300;
// Digits looked at past the rounding position to tell a value exactly halfway from a near one.
constexpr int kTieDigits = 30;
// Room for any fixed rendering: 309 integer digits, sign, point, the precision and the digits of
// the halfway test.
constexpr std::size_t kRenderBufferSize = 330 + kMaxPrecision + kTieDigits;

std::u16string Widen(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// "e+06" -> "e+006": the exponent gets a sign and at least three digits.
void WidenExponent(std::string& text) {
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return;
  std::size_t digits = e + 1;
  if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
    ++digits;
  } else {
    text.insert(digits, 1, '+');
    ++digits;
  }
  const std::size_t count = text.size() - digits;
  if (count < 3) text.insert(digits, 3 - count, '0');
}

int ClampPrecision(int precision) {
  return precision > kMaxPrecision ? kMaxPrecision : precision;
}

// The text of a value without digits, or null for a finite value.
const char16_t* SpecialText(double value) {
  if (std::isnan(value)) return kNotANumberText;
  if (std::isinf(value)) return value > 0 ? kPositiveInfinityText : kNegativeInfinityText;
  return nullptr;
}

// Whether an integer lies halfway between two renderings with `kept` significant digits: the
// digits after them are a 5 and then zeros.
bool IntegerIsHalfway(std::uint64_t n, int kept) {
  std::uint64_t limit = 1; // 10^kept
  for (int i = 0; i < kept; ++i) {
    if (limit > std::numeric_limits<std::uint64_t>::max() / 100) return false;
    limit *= 10;
  }
  if (n < limit) return false;
  std::uint64_t unit = 1; // 10^(digits - kept - 1)
  while (n / unit >= limit * 10) unit *= 10;
  return n % (unit * 10) == 5 * unit;
}

// Whether the digit after the `kept` digits behind the point (behind the first digit in exponent
// form) is a 5 followed by zeros only, in the exact rendering of the value.
bool DigitsShowHalfway(double value, std::chars_format format, int kept) {
  char buffer[kRenderBufferSize];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, format, kept + kTieDigits);
  if (result.ec != std::errc()) return false;
  const char* point = std::find(buffer, result.ptr, '.');
  if (point == result.ptr) return false;
  const char* digit = point + 1 + kept;
  const char* last = digit + kTieDigits;
  if (last > result.ptr || *digit != '5') return false;
  return std::all_of(digit + 1, last, [](char c) { return c == '0'; });
}

// Whether the value lies exactly halfway at the rounding position of the rendering. Only a value
// with a short binary fraction can: a halfway point of d decimals is an odd multiple of 2^-(d+1),
// and one with s significant digits has a denominator of at most 2^(1.44 (s + 1)).
bool IsHalfway(double value, std::chars_format format, int precision) {
  const double magnitude = std::fabs(value);
  if (magnitude == 0 || !std::isfinite(magnitude)) return false;
  const bool integral = magnitude == std::trunc(magnitude);
  if (format == std::chars_format::fixed) {
    if (integral) return false;
    const double scaled = std::ldexp(magnitude, precision + 1);
    if (scaled != std::trunc(scaled)) return false;
    return DigitsShowHalfway(magnitude, format, precision);
  }
  const int significant =
      format == std::chars_format::general ? std::max(precision, 1) : precision + 1;
  if (integral && magnitude < 9007199254740992.0)
    return IntegerIsHalfway(static_cast<std::uint64_t>(magnitude), significant);
  if (!integral) {
    const double scaled = std::ldexp(magnitude, (significant + 1) * 1431 / 1000 + 1);
    if (scaled != std::trunc(scaled)) return false;
  }
  return DigitsShowHalfway(magnitude, std::chars_format::scientific, significant - 1);
}

// The C runtime rounds a value that lies exactly halfway away from zero, where std::to_chars
// rounds it to even: such a value is rendered from its neighbour away from zero.
std::string Render(double value, std::chars_format format, int precision) {
  if (IsHalfway(value, format, precision)) {
    const double away = std::nextafter(value, value > 0 ? std::numeric_limits<double>::infinity()
                                                        : -std::numeric_limits<double>::infinity());
    if (std::isfinite(away)) value = away;
  }
  char buffer[kRenderBufferSize];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  if (result.ec != std::errc()) return std::string();
  std::string text(buffer, result.ptr);
  if (format != std::chars_format::fixed) WidenExponent(text);
  return text;
}

std::u16string ExponentText(double value, int precision) {
  if (const char16_t* special = SpecialText(value)) return special;
  std::string text =
      Render(value, std::chars_format::scientific, precision < 0 ? 6 : ClampPrecision(precision));
  if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
  return Widen(text);
}

// A fixed text that is too long for the buffer or longer than 34 characters gives way to the
// exponent rendering.
std::u16string FixedOrExponent(const std::string& text, double value, int precision) {
  if (text.size() > kMaxFixedNumberLength) return ExponentText(value, precision);
  return Widen(text);
}

std::u16string RadixText(double value, int radix) {
  const auto bits = static_cast<std::uint64_t>(TruncateToInt64(value));
  char buffer[72];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, radix);
  return Widen(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Inserts a space before every group of `group` characters of text[first, last), counted from
// the right; nothing before the first group.
std::u16string Grouped(std::u16string_view text, std::size_t first, std::size_t last,
                       std::size_t group) {
  std::u16string out(text.substr(0, first));
  const std::size_t length = last - first;
  for (std::size_t i = 0; i < length; ++i) {
    if (i != 0 && (length - i) % group == 0) out.push_back(u' ');
    out.push_back(text[first + i]);
  }
  out.append(text.substr(last));
  return out;
}

} // namespace

std::int64_t TruncateToInt64(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

int TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<int>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::u16string DefaultNumberText(double value) {
  if (const char16_t* special = SpecialText(value)) return special;
  // A whole number below a million is its digits (a negative zero keeps its sign).
  if (std::fabs(value) < 1e6 && value == std::trunc(value)) {
    char buffer[16];
    char* out = buffer;
    if (std::signbit(value)) *out++ = '-';
    out = std::to_chars(out, buffer + sizeof buffer, static_cast<int>(std::fabs(value))).ptr;
    return Widen(std::string_view(buffer, static_cast<std::size_t>(out - buffer)));
  }
  return Widen(Render(value, std::chars_format::general, 6));
}

double RoundAsDefaultText(double value) {
  if (std::isnan(value)) return -1.0;
  if (std::isinf(value)) return value > 0 ? 1.0 : -1.0;
  if (value == 0) return value;
  // A whole number below a million is its own text.
  if (std::fabs(value) < 1e6 && value == std::trunc(value)) return value;
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e-5 && magnitude < 1e21) {
    // The shift that brings six digits before the point; an estimate is enough, the test below
    // decides.
    int exponent = 0;
    if (magnitude >= 1) {
      while (exponent < 22 && magnitude >= kExactPowers[exponent + 1]) ++exponent;
    } else {
      while (exponent > -6 && magnitude * kExactPowers[-exponent] < 1) --exponent;
    }
    const int shift = 5 - exponent;
    // When the value is the double nearest to a decimal of at most six significant digits,
    // that decimal is its six-digit text and reads back as the value itself. The quotient and
    // the product of exact operands are rounded once, so they give that nearest double.
    if (shift >= 0) {
      const double digits = std::nearbyint(magnitude * kExactPowers[shift]);
      if (digits <= 1e6 && digits / kExactPowers[shift] == magnitude) return value;
    } else {
      const double digits = std::nearbyint(magnitude / kExactPowers[-shift]);
      if (digits <= 1e6 && digits * kExactPowers[-shift] == magnitude) return value;
    }
  }
  const std::string text = Render(value, std::chars_format::general, 6);
  char16_t wide[32];
  const std::size_t length = std::min(text.size(), std::size(wide));
  std::copy_n(text.begin(), length, wide);
  return ReadDecimalNumber(std::u16string_view(wide, length));
}

std::u16string NumberToText(double value, int format, int precision) {
  switch (format) {
  case NumberFormatBinary:
    return RadixText(value, 2);
  case NumberFormatOctal:
    return RadixText(value, 8);
  case NumberFormatHexadecimal:
    return RadixText(value, 16);
  case NumberFormatGeneral:
    if (precision < 1) return DefaultNumberText(value);
    if (const char16_t* special = SpecialText(value)) return special;
    return FixedOrExponent(Render(value, std::chars_format::fixed, ClampPrecision(precision)),
                           value, precision);
  case NumberFormatExponent:
    return ExponentText(value, precision);
  case NumberFormatFixed: {
    if (const char16_t* special = SpecialText(value)) return special;
    std::string text =
        Render(value, std::chars_format::fixed, precision < 0 ? 6 : ClampPrecision(precision));
    if (text.find('.') != std::string::npos) {
      while (!text.empty() && text.back() == '0') text.pop_back();
      if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return FixedOrExponent(text, value, precision);
  }
  default:
    return std::u16string();
  }
}

std::u16string NumberToDisplayText(double value, int format, int precision) {
  std::u16string text = NumberToText(value, format, precision);
  switch (format) {
  case NumberFormatBinary:
  case NumberFormatOctal:
  case NumberFormatHexadecimal: {
    if (text.size() > 4) text = Grouped(text, 0, text.size(), 4);
    static constexpr char16_t kSuffix[] = u"boh";
    text.push_back(kSuffix[format]);
    return text;
  }
  case NumberFormatGeneral:
  case NumberFormatFixed: {
    const std::size_t first = !text.empty() && text[0] == u'-' ? 1 : 0;
    std::size_t last = first;
    while (last < text.size() && text[last] >= u'0' && text[last] <= u'9') ++last;
    if (last - first > 3) return Grouped(text, first, last, 3);
    return text;
  }
  default:
    return text;
  }
}

namespace {

bool IsReadSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

} // namespace

double ReadDecimalNumber(std::u16string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && IsReadSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }

  // At least one and up to 15 digits with at most one point, and no exponent: the digits and
  // the power of ten are exact doubles, so their quotient is the correctly rounded value, as the
  // general reading below gives it.
  {
    std::uint64_t whole = 0;
    int digits = 0;
    int decimals = -1; // digits after the point, -1 before it
    std::size_t k = i;
    for (; k < n && digits <= 15; ++k) {
      const char16_t c = text[k];
      if (IsDigit(c)) {
        whole = whole * 10 + static_cast<std::uint64_t>(c - u'0');
        ++digits;
        if (decimals >= 0) ++decimals;
      } else if (c == u'.' && decimals < 0) {
        decimals = 0;
      } else {
        break;
      }
    }
    if (digits == 0) return 0.0;
    const bool exponent =
        k < n && (text[k] == u'e' || text[k] == u'E' || text[k] == u'd' || text[k] == u'D');
    if (digits <= 15 && !exponent) {
      const double value = static_cast<double>(whole) / kExactPowers[decimals > 0 ? decimals : 0];
      return negative ? -value : value;
    }
  }

  // The mantissa; its decimal magnitude decides between an infinity and 0 when the value does
  // not fit a double.
  const std::size_t mantissaStart = i;
  std::size_t digits = 0;
  bool point = false;
  bool significant = false;
  long long magnitude = 0;
  while (i < n) {
    const char16_t c = text[i];
    if (IsDigit(c)) {
      ++digits;
      if (!point) {
        if (significant || c != u'0') {
          significant = true;
          ++magnitude;
        }
      } else if (!significant) {
        if (c == u'0')
          --magnitude;
        else
          significant = true;
      }
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (digits == 0) return 0.0;
  const std::size_t mantissaEnd = i;

  // The exponent counts only with at least one digit.
  std::size_t exponentStart = 0;
  std::size_t exponentEnd = 0;
  bool exponentNegative = false;
  if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == u'+' || text[j] == u'-')) {
      exponentNegative = text[j] == u'-';
      ++j;
    }
    std::size_t k = j;
    while (k < n && IsDigit(text[k])) ++k;
    if (k > j) {
      exponentStart = j;
      exponentEnd = k;
    }
  }

  const std::size_t length = (mantissaEnd - mantissaStart) + (exponentEnd - exponentStart) + 3;
  char small[64];
  std::string large;
  char* buffer = small;
  if (length > sizeof small) {
    large.resize(length);
    buffer = large.data();
  }
  char* out = buffer;
  for (std::size_t k = mantissaStart; k < mantissaEnd; ++k) *out++ = static_cast<char>(text[k]);
  long long exponent = 0;
  if (exponentEnd > exponentStart) {
    *out++ = 'e';
    if (exponentNegative) *out++ = '-';
    for (std::size_t k = exponentStart; k < exponentEnd; ++k) {
      *out++ = static_cast<char>(text[k]);
      if (exponent < 1000000000) exponent = exponent * 10 + (text[k] - u'0');
    }
    if (exponentNegative) exponent = -exponent;
  }

  double value = 0.0;
  const auto result = std::from_chars(buffer, out, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc()) {
    value = 0.0;
  }
  return negative ? -value : value;
}
