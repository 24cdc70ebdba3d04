/*
 * Checks the conversions between numbers and text in both directions. Writing has a general form
 * and one with fixed decimals, both limited to seven significant digits; reading returns an empty
 * result for text it rejects, so callers can tell a bad value from zero.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "store/NumberText.h"

namespace gorge {
namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// 9999999 is still written out while 1e7 turns into 1E+07, and at the small end 0.0001 stays plain
// while 0.00001 becomes 1E-05. Negative zero loses its sign.
TEST(NumberText, GeneralFormatHasSevenDigitsAndTheExponentOnlyAtTheEnds) {
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"}, {1.0f / 3, "0.3333333"}, {2.0f / 3, "0.6666667"}, {1, "1"}, {100, "100"}, {0.1f, "0.1"},
        {-2.5f, "-2.5"}, {0, "0"}, {-0.0f, "0"}, {123456.7f, "123456.7"}, {1234567, "1234567"}, {9999999, "9999999"},
        {12345678.0f, "1.234568E+07"}, {1e7f, "1E+07"}, {1.5e-5f, "1.5E-05"}, {1e-5f, "1E-05"}, {1e-4f, "0.0001"},
        {0.00012345678f, "0.0001234568"}, {FLT_MAX, "3.402823E+38"}, {-FLT_MIN, "-1.175494E-38"},
        {std::nextafter(0.0f, 1.0f), "1.401298E-45"}, {kNaN, "NaN"}, {kInf, "Infinity"}, {-kInf, "-Infinity"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(NumberText::general(value), text) << text;
}

// Rounding happens twice, so 2.4999999 first becomes 2.500000 and then 3. Digits past the seventh
// turn into zeros, as in 123456800, and a result that rounds to zero drops its minus sign.
TEST(NumberText, FixedFormatCutsToSevenDigitsThenRoundsHalfAwayFromZero) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5f, 0, "3"}, {-2.5f, 0, "-3"}, {3.5f, 0, "4"}, {37.5f, 0, "38"}, {2.675f, 2, "2.68"},
        {2.4999999f, 0, "3"},     // 2.49999988... is 2.500000 in seven digits
        {0.05f, 1, "0.1"}, {16.666666f, 1, "16.7"}, {59.94f, 0, "60"}, {0.4f, 0, "0"}, {-0.4f, 0, "0"},
        {-0.04f, 1, "0.0"}, {-0.06f, 1, "-0.1"}, {0, 1, "0.0"}, {9.96f, 1, "10.0"}, {1e-10f, 0, "0"},
        {123456789.0f, 0, "123456800"}, {1234567.8f, 1, "1234568.0"}, {1e7f, 0, "10000000"},
        {kNaN, 0, "NaN"}, {-kInf, 1, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::fixed(c.value, c.decimals), c.text) << c.text;
}

TEST(NumberText, IntegersAllowWhiteSpaceAndOneSignOnly) {
    // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int
    // literal.
    const std::pair<const char*, std::int32_t> good[] = {
        {"7", 7}, {" 7 ", 7}, {"\t-12\r\n", -12}, {"+5", 5}, {"007", 7}, {"-0", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (auto [text, value] : good) EXPECT_EQ(NumberText::parseInt(text), value) << text;
    for (const char* bad : {"", "   ", "+", "2147483648", "-2147483649", "99999999999999999999", "1.0", "1,000",
                            "- 5", "5-", "0x10", "7a", "1e3", "\xef\xbc\x91"})
        EXPECT_FALSE(NumberText::parseInt(bad)) << bad;
}

// Commas are skipped wherever they stand among the whole digits, so 0,5 reads as 5 and not as a
// half. A comma in front or after the point is refused. Too small a number becomes 0, but one too
// large is rejected.
TEST(NumberText, FloatsParseLenientlyInTheInvariantCulture) {
    const std::pair<const char*, float> good[] = {
        {"0.5", 0.5f}, {" -3.5 ", -3.5f}, {"+2", 2}, {".5", 0.5f}, {"5.", 5}, {"1,000.5", 1000.5f}, {"1,,0", 10}, {"0,5", 5},
        {"1E+07", 1e7f}, {"1e-5", 1e-5f}, {"2.5E3", 2500}, {"0.3333333", 0.3333333f}, {"1e-400", 0},
        {"3.402823E+38", 3.402823e38f},
    };
    for (auto [text, value] : good) EXPECT_EQ(NumberText::parseFloat(text), value) << text;
    // NaN never equals itself, so it needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(*NumberText::parseFloat(" NaN ")));
    EXPECT_EQ(NumberText::parseFloat("Infinity"), kInf);
    EXPECT_EQ(NumberText::parseFloat("-Infinity"), -kInf);
    for (const char* bad : {"", " ", ".", "-", "1e", "1e+", "1.000,5", ",5", "1e400", "3.5e38", "- 1",
                            "0x1p3", "inf", "nan", "1.5f", "1 2"})
        EXPECT_FALSE(NumberText::parseFloat(bad)) << bad;
}

// Seven digits cannot restore every float exactly, so the round trip is claimed for these volumes
// only.
TEST(NumberText, GeneralTextReadsBackAsTheSameVolume) {
    for (float v : {0.0f, 0.5f, 0.25f, 1.0f, 0.1f, 0.75f}) EXPECT_EQ(NumberText::parseFloat(NumberText::general(v)), v);
}

}  // namespace
}  // namespace gorge
