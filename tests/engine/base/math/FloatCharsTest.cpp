/*
 * Compares FloatChars with std::from_chars and std::to_chars, so the standard library is the
 * measure of a correct result. Each sample text goes through one helper as double and again as
 * float, which checks the error, the stopping point and the value. Further tests cover an end
 * pointer that cuts a number short, and formatting, where a fixed text and std::to_chars must both
 * match.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/base/math/FloatChars.h"

using engine::FloatChars;

namespace {

// Texts the readers meet, and the awkward ones: each is read by the stand-in and by the standard
// library, which must agree on the value, where reading stops, and the error.
const char* const TEXTS[] = {
    "1.5",    "-2.25",    "3e4",
    "1e",     "1.5abc",   ".5",
    "-.5",    "abc",      "",
    "+1",     " 1",       "0x10",
    "-0x1p3", "inf",      "-inf",
    "nan",    "1e999",    "1e-400",
    "1,5",    "12e-3",    "00012",
    "-",      ".",        "1.2.3",
    "0.1",    "-0",       "123456789.125",
    "1E+2x",  "infinity", "4.9406564584124654e-324",
};

// Both outputs start at 7, so after a failed read the comparison also shows whether the two
// functions leave the output in the same state.
template <typename T>
void expectSameAsStandard(const char* text) {
    const char* last = text + std::strlen(text);
    T mine = T(7);
    T standard = T(7);
    const auto got = FloatChars::parse(text, last, mine);
    const auto want = std::from_chars(text, last, standard);
    EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
    EXPECT_EQ(got.ptr - text, want.ptr - text) << '"' << text << '"';
    // NaN compares unequal to itself, so the equality check below would fail even on matching
    // results.
    if (std::isnan(standard)) {
        EXPECT_TRUE(std::isnan(mine)) << '"' << text << '"';
    } else {
        EXPECT_EQ(mine, standard) << '"' << text << '"';
        // 0.0 == -0.0 holds, so reading "-0" as plain zero would pass without this sign check.
        EXPECT_EQ(std::signbit(mine), std::signbit(standard)) << '"' << text << '"';
    }
}

} // namespace

TEST(FloatCharsTest, StandInReadsAsFromCharsDoes) {
    for (const char* text : TEXTS) {
        expectSameAsStandard<double>(text);
        expectSameAsStandard<float>(text);
    }
}

TEST(FloatCharsTest, StandInReadsOnlyItsRange) {
    const std::string text = "2.5e10";
    double value = 0.0;
    // The end pointer stops before "e10"; a reader that ran on to the terminator would return
    // 2.5e10.
    const auto result = FloatChars::parse(text.data(), text.data() + 3, value); // "2.5"
    EXPECT_EQ(result.ec, std::errc());
    EXPECT_EQ(result.ptr, text.data() + 3);
    EXPECT_EQ(value, 2.5);
}

TEST(FloatCharsTest, StandInWritesTheShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    // The shorter of plain and exponent notation is expected: 100 beats 1e+02, 1e-04 beats 0.0001,
    // and 123456789012345683968 takes 21 characters against 22 for 1.2345678901234568e+20.
    const Case cases[] = {
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {100.0, "100"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e300, "1e+300"},
        {1e-4, "1e-04"},
        {1.5e-7, "1.5e-07"},
        {123456789012345680000.0, "123456789012345683968"},
        {-0.0, "-0"},
        {123.456, "123.456"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        const auto result = FloatChars::format(buffer, buffer + sizeof(buffer), c.value);
        ASSERT_EQ(result.ec, std::errc()) << c.text;
        EXPECT_EQ(std::string(buffer, result.ptr), c.text);
        char standard[32];
        const auto want = std::to_chars(standard, standard + sizeof(standard), c.value);
        EXPECT_EQ(std::string(buffer, result.ptr), std::string(standard, want.ptr));
    }
    // 1.25 needs four characters, one more than fits.
    char small[3];
    EXPECT_EQ(FloatChars::format(small, small + sizeof(small), 1.25).ec,
              std::errc::value_too_large);
}
