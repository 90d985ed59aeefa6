/*
 * Pins down how Random turns raw 32-bit draws into floats and integers, so that a given seed keeps
 * yielding the same values. Several tests seed two std::mt19937 engines alike, pass one to Random
 * and work out the expected result from the other. That also reveals how many draws a call takes,
 * since one too many puts the engines out of step. The first test uses the shared engine behind
 * Random::seed instead.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <set>

#include "engine/base/math/Random.h"

using engine::Random;

TEST(RandomTest, SeedMakesTheSharedEngineReproducible) {
    Random::seed(1234);
    std::mt19937 expected(1234);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Random::next(), static_cast<uint32_t>(expected()));
    }
    Random::seed(1234);
    const float first = Random::real01();
    Random::seed(1234);
    EXPECT_EQ(Random::real01(), first);
}

TEST(RandomTest, RealIsOneDrawScaledByTwoToTheMinus32) {
    struct Case {
        uint32_t draw;
        float expected;
    };
    const float belowOne = std::nextafter(1.0f, 0.0f);
    // 0xFFFFFF80 is 2^32 - 128, halfway between the neighbouring floats 2^32 - 256 and 2^32. The
    // tie goes to the even one, 2^32, which scales to 1, so the result has to be held at the float
    // just below.
    const Case cases[] = {
        {0u, 0.0f},
        {1u, 0x1p-32f},
        {0x80000000u, 0.5f},
        {0xC0000000u, 0.75f},
        {0xFFFFFF7Fu, belowOne}, // rounds down to the float below 1 anyway
        {0xFFFFFF80u, belowOne}, // would round up to 1
        {0xFFFFFFFFu, belowOne},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Random::real01FromDraw(c.draw), c.expected) << std::hex << c.draw;
    }

    std::mt19937 source(99);
    std::mt19937 copy(99);
    EXPECT_EQ(Random::real01(source), static_cast<float>(copy() * 0x1p-32));
}

TEST(RandomTest, RealRangeUsesOneDraw) {
    std::mt19937 source(5);
    std::mt19937 copy(5);
    const float value = Random::realRange(source, 500.0f, 5000.0f);
    EXPECT_FLOAT_EQ(value, 500.0f + Random::real01FromDraw(copy()) * 4500.0f);
    EXPECT_EQ(source(), copy()); // no extra draw was taken
}

TEST(RandomTest, IntRangeIsInclusiveAndCoversEveryValue) {
    struct Case {
        int lo;
        int hi;
    };
    // {5, 5} has a single possible value, and {9, 2} gives the bounds in reverse, which must act
    // like {2, 9}.
    const Case cases[] = {{0, 7}, {2, 9}, {-3, 3}, {0, 2}, {5, 5}, {9, 2}};
    std::mt19937 source(42);
    for (const auto& c : cases) {
        const int lo = std::min(c.lo, c.hi);
        const int hi = std::max(c.lo, c.hi);
        std::set<int> seen;
        // With at most eight values, 2000 draws leave practically no chance of missing one, and
        // the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 2000; ++i) {
            const int value = Random::intRange(source, c.lo, c.hi);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo + 1)) << c.lo << ".." << c.hi;
    }
}

TEST(RandomTest, IntRangeMapsDrawsTheSameWayEverywhere) {
    // Small span dividing 2^32: the draw modulo the span, nothing rejected.
    {
        std::mt19937 source(5489);
        std::mt19937 copy(5489);
        EXPECT_EQ(Random::intRange(source, 0, 7), static_cast<int>(copy() % 8));
        EXPECT_EQ(Random::intRange(source, 10, 12), static_cast<int>(10 + copy() % 3));
    }
    // The whole int range is the draw itself, offset.
    {
        std::mt19937 source(5489);
        std::mt19937 copy(5489);
        // The span is 2^32, one more than uint32_t can hold, so it needs its own case. Draw 0
        // gives INT_MIN and draw 4294967295 gives INT_MAX.
        EXPECT_EQ(Random::intRange(source, INT_MIN, INT_MAX),
                  static_cast<int>(static_cast<int64_t>(INT_MIN) + copy()));
    }
    // A span of 3e9: draws of 3e9 and above are rejected (the first draw of seed 5489 is one).
    {
        std::mt19937 source(5489);
        std::mt19937 copy(5489);
        const uint32_t first = copy();
        ASSERT_GE(first, 3000000000u);
        const uint32_t second = copy();
        ASSERT_LT(second, 3000000000u);
        // 2999999999 does not fit in a 32-bit int, so the sum is computed in a wider type and
        // comes to 852516351, a valid upper bound.
        EXPECT_EQ(Random::intRange(source, INT_MIN, INT_MIN + 2999999999),
                  static_cast<int>(static_cast<int64_t>(INT_MIN) + second));
    }
}
