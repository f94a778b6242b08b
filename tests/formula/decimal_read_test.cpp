// The strtod reading that stands in for std::from_chars where the library
// lacks it (the web build) against std::from_chars itself: the same end, the
// same error and the same bits, on the forms and limits that differ between
// the two readers and on many random texts.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "viewer/formula/expression/decimal_read.h"

namespace grani {
namespace {

void ExpectSameReading(const std::string& text) {
  constexpr double kUntouched = -77.25;
  double expected = kUntouched, actual = kUntouched;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto want = std::from_chars(first, last, expected);
  const auto got = ReadDoubleByStrtod(first, last, actual);
  EXPECT_EQ(got.ptr - first, want.ptr - first) << "end of \"" << text << "\"";
  EXPECT_EQ(int(got.ec), int(want.ec)) << "error of \"" << text << "\"";
  if (expected != expected) {
    EXPECT_NE(actual, actual) << "\"" << text << "\" is not a number";
  } else {
    EXPECT_EQ(std::bit_cast<uint64_t>(actual), std::bit_cast<uint64_t>(expected)) << "bits of \"" << text << "\"";
  }
}

// Rows: what strtod takes and from_chars does not (blanks, '+', hex), the
// exponent that counts only with a digit, a lone point, infinities and NaNs,
// overflow and underflow at the limits of double (out of range, value kept)
// against the subnormals that are read, halfway cases of rounding, long
// digit runs, and the evaluator's own forms ("5.", ".5" padded with zeros).
TEST(ReadDoubleByStrtod, ReadsAsFromCharsOnTheirDifferences) {
  for (const char* text : {
           " 1", "+1", "0x10", "0X1p4", "-0x1", "", "-", ".", "-.", ".e5", "1e", "1e+", "1e-", "1E5", "1.e5",
           "-.5", "00012", "1,5", "1..2", "12abc", "inf", "-INF", "infinity", "Infin", "nan", "-nan", "nan(abc_1)",
           "nan(ab", "nan()", "1e400", "-1e400", "1e-400", "4e-320", "1e-310", "2.4703282292062327e-324",
           "2.4703282292062328e-324", "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
           "9007199254740993", "9007199254740992.5", "0.1", "0.30000000000000004", "2.2250738585072011e-308",
           "2.2250738585072014e-308", "00000000000000000000000000000000000000001.5", "0.50", "05.0", "0.50",
           "123456789012345678901234567890", "0e999999999", "1e-99999999999999999999", "1e99999999999999999999",
       })
    ExpectSameReading(text);
  ExpectSameReading(std::string(400, '9'));
  ExpectSameReading("0." + std::string(330, '0') + "1");
  ExpectSameReading("1" + std::string(308, '0') + ".0");
}

// Random texts of digits, points, signs and exponents, most of them numbers.
TEST(ReadDoubleByStrtod, ReadsAsFromCharsOnRandomTexts) {
  std::mt19937 random(20261220);
  const std::string alphabet = "0123456789012345678901234567890123456789..eE-+";
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    const int length = 1 + int(random() % 30);
    for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    ExpectSameReading(text);
  }
}

TEST(ReadDouble, IsFromCharsWhereTheLibraryHasIt) {
  double value = 0;
  const std::string text = "0.1e1x";
  const auto result = ReadDouble(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(result.ptr, text.data() + 5);
  EXPECT_EQ(value, 1.0);
}

}  // namespace
}  // namespace grani
