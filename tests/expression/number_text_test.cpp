/*
 * Checks the conversions between doubles and their texts in both directions, together with
 * truncation to integers. Tables fix the exact output of the default, formatted and grouped texts
 * and what the reader accepts. Two randomized tests then compare a direct path with a longer one
 * that must agree bit for bit: rounding against writing and reading back, and short decimals
 * against the general reading.
 */
#include "expression/number_text.h"

#include "platform/base/encoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

std::string Narrow(const std::u16string& text) {
  return platform::Utf16ToUtf8(text);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

struct DefaultCase {
  double value;
  const char* text;
};

// Fixed notation is used from 0.0001 up to values that round below a million; outside that range
// the exponent has at least three digits. The choice is made after rounding, so 999999.5 becomes
// 1e+006. Exact halves go away from zero: 100000.5 gives 100001. A NaN has the same text whatever
// its sign.
const DefaultCase kDefaultCases[] = {
    {3, "3"},
    {0.5, "0.5"},
    {1.0 / 3, "0.333333"},
    {123456, "123456"},
    {1000000, "1e+006"},
    {1234567, "1.23457e+006"},
    {0.0001, "0.0001"},
    {0.00001, "1e-005"},
    {-2.5, "-2.5"},
    {0, "0"},
    {-0.0, "-0"},
    {999999.5, "1e+006"}, // rounds up into exponent notation
    {1e100, "1e+100"},
    {1.7976931348623157e308, "1.79769e+308"},
    {2.2250738585072014e-308, "2.22507e-308"},
    {-1.5e-10, "-1.5e-010"},
    {9.2233720368547758e18, "9.22337e+018"},
    {100000.5, "100001"}, // halfway values round away from zero
    {-100000.5, "-100001"},
    {1234565, "1.23457e+006"},
    {1234575, "1.23458e+006"},
    {1000005, "1.00001e+006"},
    {1234564.9999999998, "1.23456e+006"},
    {12345650000.0, "1.23457e+010"},
    {0.1234565, "0.123456"}, // not exactly halfway: the double lies below
    {12345.25, "12345.3"},
    {1.015625, "1.01563"}, // 65 / 64
    {kInf, "1.#INF"},
    {-kInf, "-1.#INF"},
    {std::nan(""), "-1.#IND"},
    {-std::nan(""), "-1.#IND"},
};

TEST(NumberText, DefaultTextHasSixDigitsAndAThreeDigitExponent) {
  for (const auto& c : kDefaultCases) {
    EXPECT_EQ(Narrow(DefaultNumberText(c.value)), c.text) << c.value;
    // The general format with precision -1 must match the default text, so both run over the same
    // table.
    EXPECT_EQ(Narrow(NumberToText(c.value, NumberFormatGeneral, -1)), c.text) << c.value;
  }
}

struct FormatCase {
  double value;
  int format;
  int precision;
  const char* text;
};

// Formats 0, 1 and 2 write the truncated value in base 2, 8 and 16 as a 64-bit two's complement
// pattern and ignore the precision: -1 becomes sixteen f digits. There infinity saturates and NaN
// is 0, while the decimal formats name them. In format 7 precision 0 does not mean no decimals
// (2.5 stays "2.5"), but in format 9 it does ("3"). Unknown format numbers give an empty text.
const FormatCase kFormatCases[] = {
    {255, 2, -1, "ff"},
    {5, 0, -1, "101"},
    {-1, 2, -1, "ffffffffffffffff"},
    {2.9, 0, -1, "10"},
    {-2.9, 1, -1, "1777777777777777777776"},
    {8, 1, 5, "10"},
    {1e300, 2, -1, "7fffffffffffffff"}, // saturated
    {-1e300, 2, -1, "8000000000000000"},
    {kInf, 2, -1, "7fffffffffffffff"},
    {std::nan(""), 2, -1, "0"},
    {2.5, 9, -1, "2.5"},
    {2, 9, -1, "2"},
    {2, 9, 0, "2"},
    {2.5, 9, 3, "2.5"},
    {100, 9, 2, "100"},
    {1e40, 9, 2, "1.00e+040"},
    {2.5, 7, 3, "2.500"},
    {2.5, 7, 0, "2.5"},
    {0.125, 7, 2, "0.13"}, // halfway: away from zero
    {-0.125, 7, 2, "-0.13"},
    {2.5, 9, 0, "3"},
    {0.5, 9, 0, "1"},
    {1.5, 9, 0, "2"},
    {0.375, 9, 2, "0.38"},
    {2.675, 9, 2, "2.67"}, // the double lies below 2.675
    {0.125, 8, 1, "1.3e-001"},
    {1234565, 8, 5, "1.23457e+006"},
    {1e40, 7, 2, "1.00e+040"},
    {1e30, 7, 2, "1000000000000000019884624838656.00"}, // 34 characters: stays fixed
    {1e32, 7, 2, "1.00e+032"},
    {1000000, 8, -1, "1.000000e+006"},
    {1.5, 8, 2, "1.50e+000"},
    {-0.00123, 8, 0, "-1e-003"},
    {1.5, 4, 0, ""},
    {1.5, 3, 0, ""},
    {1.5, 10, 0, ""},
    {-1, 99, 0, ""},
    {kInf, 8, 3, "1.#INF"},
    {-kInf, 9, -1, "-1.#INF"},
    {std::nan(""), 7, 4, "-1.#IND"},
};

TEST(NumberText, EveryFormat) {
  for (const auto& c : kFormatCases) {
    EXPECT_EQ(Narrow(NumberToText(c.value, c.format, c.precision)), c.text)
        << c.value << " format " << c.format << " precision " << c.precision;
  }
}

// Only the length is checked: a precision far beyond what a double holds must be cut down,
// whatever digits come out.
TEST(NumberText, HugePrecisionStaysInsideTheBuffer) {
  EXPECT_LE(NumberToText(1.0 / 3, NumberFormatGeneral, 1000).size(), 259u);
  EXPECT_LE(NumberToText(1.0 / 3, NumberFormatExponent, 1000).size(), 259u);
  EXPECT_LE(NumberToText(1e308, NumberFormatFixed, 100000).size(), 259u);
  // 1e308 has 309 digits before the point, so the fixed format falls back to an exponent.
  EXPECT_EQ(Narrow(NumberToText(1e308, NumberFormatFixed, 2)), "1.00e+308");
}

// Decimal digits are grouped in threes, binary and hexadecimal ones in fours, counted from the
// right: 16 is 10000 and becomes "1 0000b". A minus sign does not count as a digit, so -123 gets
// no blank. Decimals after the point and exponent texts are not grouped.
TEST(NumberText, DisplayTextGroupsDigits) {
  const FormatCase cases[] = {
      {12345.5, 9, -1, "12 345.5"},
      {16, 0, -1, "1 0000b"},
      {5, 0, -1, "101b"},
      {255, 0, -1, "1111 1111b"},
      {8, 1, -1, "10o"},
      {65535, 2, -1, "ffffh"},
      {1048575, 2, -1, "f ffffh"},
      {123456, 7, -1, "123 456"},
      {-1234567.25, 9, -1, "-1 234 567.25"},
      {-123, 9, -1, "-123"},
      {1000000, 7, -1, "1e+006"},
      {1e40, 9, 2, "1.00e+040"},
      {1234567, 8, 2, "1.23e+006"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(NumberToDisplayText(c.value, c.format, c.precision)), c.text)
        << c.value << " format " << c.format;
  }
}

struct ReadCase {
  const char16_t* text;
  double value;
};

// The reader takes the longest number at the start of the text and ignores the rest; with no
// digits the answer is 0, not an error. An exponent letter counts only if digits follow, so "1e+"
// is 1, and d is accepted as well as e. A no-break space is not skipped as a blank.
TEST(NumberText, DecimalReading) {
  const ReadCase cases[] = {
      {u"12abc", 12},
      {u"abc", 0},
      {u"1e+006", 1000000},
      {u"1d3", 1000},
      {u"1D-2", 0.01},
      {u"0x10", 0},
      {u"0FFh", 0},
      {u"1 000", 1},
      {u" \t\r\n 42xyz", 42},
      {u"+7", 7},
      {u"-.5", -0.5},
      {u".5", 0.5},
      {u"5.", 5},
      {u".", 0},
      {u"-", 0},
      {u"1e", 1},
      {u"1e+", 1},
      {u"1.2.3", 1.2},
      {u"1.23457e+006", 1234570},
      {u"1.#INF", 1},
      {u"-1.#IND", -1},
      {u"inf", 0},
      {u"nan", 0},
      {u"", 0},
      {u"\u00a05", 0},
      {u"0.000000000000000000000000000000000001e36", 1},
      {u"1e-400", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadDecimalNumber(c.text), c.value) << Narrow(c.text);
  EXPECT_EQ(ReadDecimalNumber(u"1e400"), kInf);
  // This exponent does not fit any integer type, so it has to be capped while being read.
  EXPECT_EQ(ReadDecimalNumber(u"-1e99999999999999999999"), -kInf);
  EXPECT_EQ(ReadDecimalNumber(u"12345678901234567890123456789e-20"),
            123456789.01234567890123456789);
  // Digit count and exponent have to be combined before conversion: 5000 nines alone would
  // overflow, but with e-4990 the value is just under 1e10 and rounds to it. The next line does
  // the same with leading zeros.
  EXPECT_EQ(ReadDecimalNumber(std::u16string(5000, u'9') + u"e-4990"), 1e10);
  EXPECT_EQ(ReadDecimalNumber(u"0." + std::u16string(400, u'0') + u"1e401"), 1.0);
  // A plain comparison would take -0 and 0 as equal, so the sign bit is tested.
  EXPECT_TRUE(std::signbit(ReadDecimalNumber(u"-0")));
}

TEST(NumberText, TruncationSaturates) {
  EXPECT_EQ(TruncateToInt64(-2.7), -2);
  EXPECT_EQ(TruncateToInt64(1e300), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(TruncateToInt64(-1e300), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(TruncateToInt64(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
  // NaN has no nearest integer; 0 is the agreed answer.
  EXPECT_EQ(TruncateToInt64(std::nan("")), 0);
  EXPECT_EQ(TruncateToInt32(3e9), std::numeric_limits<int>::max());
  EXPECT_EQ(TruncateToInt32(-2147483648.9), std::numeric_limits<int>::min());
  EXPECT_EQ(TruncateToInt32(-3e9), std::numeric_limits<int>::min());
  EXPECT_EQ(TruncateToInt32(-kInf), std::numeric_limits<int>::min());
}

// Bit for bit, so that a sign of zero counts.
bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// RoundAsDefaultText must equal writing the default text and reading it back, odd cases included:
// infinity is written as "1.#INF", which reads as 1, so it has to round to 1, and NaN to -1.
TEST(NumberText, RoundingAsTheTextGivesWhatTheTextReadsBackAs) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(27);
  std::vector<double> values = {0.0,     -0.0,   1e-5,    9.99999e-6, 1e21,      999999.5,
                                -999999.5, 1e6,  1234565, 0.1234565,  100000.5,  1.015625,
                                5e-324,  1e308,  kInf,    -kInf,      std::nan(""), 1.0 / 3};
  for (int i = 0; i < 20000; ++i) {
    // Random bit patterns reach the whole range of exponents, denormals and NaNs among them.
    const std::uint64_t bits = random();
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    values.push_back(x);
    // Short decimals at every scale, halfway values and whole numbers around a million.
    const auto digits = static_cast<double>(random() % 10000000);
    const int scale = static_cast<int>(random() % 40) - 20;
    values.push_back(digits * std::pow(10.0, scale) * (random() % 2 ? 1 : -1));
    values.push_back((digits + 0.5) / std::pow(10.0, static_cast<double>(random() % 8)));
    values.push_back(static_cast<double>(random() % 4000000) - 2000000);
  }
  for (const double x : values) {
    const double expected = ReadDecimalNumber(DefaultNumberText(x));
    EXPECT_TRUE(SameDouble(RoundAsDefaultText(x), expected)) << x;
  }
}

TEST(NumberText, ShortDecimalsReadAsTheGeneralReadingDoes) {
  // An exponent of zero sends a text through the general reading.
  std::mt19937 random(17);
  const char16_t alphabet[] = u"0123456789.-";
  for (int i = 0; i < 20000; ++i) {
    std::u16string text;
    const std::size_t length = 1 + random() % 18;
    // The 12 leaves out the terminating null of the alphabet. Texts with several points or a minus
    // in the middle are wanted: both readings have to stop at the same character.
    for (std::size_t k = 0; k < length; ++k) text.push_back(alphabet[random() % 12]);
    EXPECT_TRUE(SameDouble(ReadDecimalNumber(text), ReadDecimalNumber(text + u"e0")))
        << Narrow(text);
  }
}

} // namespace
