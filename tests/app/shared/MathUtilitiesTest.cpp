/*
 * Checks lerp and constrainAngle, above all at inputs where a plain formula goes wrong: NaN, tiny
 * negative angles and infinity.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/shared/MathUtilities.h"

namespace tavelorn {
namespace {

TEST(MathUtilitiesLerp, EqualEndsGiveTheEndWhateverT) {
    EXPECT_EQ(MathUtilities::lerp(3.5f, 3.5f, 0.25f), 3.5f);
    // b * t + (1 - t) * a would give NaN here.
    EXPECT_EQ(MathUtilities::lerp(2.0f, 2.0f, std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

TEST(MathUtilitiesLerp, BlendsFromAToB) {
    EXPECT_FLOAT_EQ(MathUtilities::lerp(0.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(MathUtilities::lerp(0.0f, 10.0f, 1.0f), 10.0f);
    // Three quarters along a span of 8: -4 + 0.75 * 8 = 2.
    EXPECT_FLOAT_EQ(MathUtilities::lerp(-4.0f, 4.0f, 0.75f), 2.0f);
}

TEST(MathUtilitiesConstrainAngle, WrapsIntoHalfOpenRange) {
    struct Case {
        double in;
        double out;
    };
    // 1e6 + 1 is 2777 full turns (999720) plus 281, and its negative gives 360 - 281 = 79. For
    // -1e-17, adding 360 rounds to 360 itself, which is outside the range, so 0 is expected.
    const Case cases[] = {
        {0.0, 0.0},     {359.5, 359.5}, {360.0, 0.0},    {720.0, 0.0},       {370.0, 10.0},
        {-90.0, 270.0}, {-360.0, 0.0},  {-370.0, 350.0}, {1e6 + 1.0, 281.0}, {-1e6 - 1.0, 79.0},
        {-0.0, 0.0},    {-1e-17, 0.0},  {-1e-300, 0.0},
    };
    for (const Case& c : cases) {
        double result = MathUtilities::constrainAngle(c.in);
        EXPECT_DOUBLE_EQ(result, c.out) << "input " << c.in;
        EXPECT_GE(result, 0.0) << "input " << c.in;
        EXPECT_LT(result, 360.0) << "input " << c.in;
        // -0.0 compares equal to 0.0, so the sign needs its own check.
        EXPECT_FALSE(std::signbit(result)) << "input " << c.in;
    }
}

// Doubles near 360 lie about 6e-14 apart, so 360 - 1e-9 can be represented and must not become 0
// as -1e-17 does.
TEST(MathUtilitiesConstrainAngle, SmallNegativeStaysJustBelow360WhenRepresentable) {
    double result = MathUtilities::constrainAngle(-1e-9);
    EXPECT_LT(result, 360.0);
    EXPECT_GT(result, 359.999);
}

TEST(MathUtilitiesConstrainAngle, NotFiniteGivesNaN) {
    EXPECT_TRUE(std::isnan(MathUtilities::constrainAngle(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(MathUtilities::constrainAngle(std::nan(""))));
}

} // namespace
} // namespace tavelorn
