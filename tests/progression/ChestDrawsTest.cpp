/*
 * Checks how chest contents are drawn: the coin table at its exact bounds, the shares over many
 * draws, and repetition under a fixed seed. The draws use the shared engine, so each test that
 * depends on them seeds it first.
 */
#include <cstdint>
#include <map>

#include <gtest/gtest.h>

#include "engine/base/math/Random.h"
#include "progression/ChestDraws.h"

namespace tavelorn {
namespace {

// The edges of the weighted table, as fractions of 2^32 just inside and outside each bound.
TEST(ChestDraws, CoinsFollowTheWeightedTableAtItsEdges) {
    struct Case {
        double fraction;
        int coins;
    };
    const Case cases[] = {
        {0.0, 100},    {0.2999, 100}, {0.3001, 150}, {0.5499, 150}, {0.5501, 250},
        {0.7499, 250}, {0.7501, 300}, {0.8999, 300}, {0.9001, 500}, {0.999999, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        // Scales the fraction to the 32-bit range: 0.2999 becomes 1288060692, just under the bound
        // at 0.3, and so gives 100 coins.
        const auto draw = static_cast<uint32_t>(c.fraction * 4294967296.0);
        EXPECT_EQ(ChestDraws::coinsForDraw(draw), c.coins);
    }
    EXPECT_EQ(ChestDraws::coinsForDraw(UINT32_MAX), 500);
}

TEST(ChestDraws, ManyChestsShareOutAsWeighted) {
    engine::Random::seed(99);
    constexpr int chests = 20000;
    std::map<int, int> counts;
    int items = 0;
    for (int i = 0; i < chests; ++i) {
        ++counts[ChestDraws::drawCoins()];
        items += ChestDraws::drawIsItem() ? 1 : 0;
    }
    // Checked before the loop below, whose indexing would add a missing amount to the map.
    ASSERT_EQ(counts.size(), 5u) << "only the five amounts";
    const std::map<int, double> expected = {
        {100, 0.30}, {150, 0.25}, {250, 0.20}, {300, 0.15}, {500, 0.10}};
    for (const auto& [coins, share] : expected) {
        SCOPED_TRACE(coins);
        // With 20000 draws the spread of a share is at most about 0.0035, so 0.015 leaves ample
        // room.
        EXPECT_NEAR(counts[coins] / double{chests}, share, 0.015);
    }
    EXPECT_NEAR(items / double{chests}, 0.5, 0.015);
}

// --seed reaches the chest: the same seed gives the same chests.
TEST(ChestDraws, TheSharedSeedRepeatsTheChests) {
    auto sequence = [] {
        engine::Random::seed(7);
        std::map<int, int> seen;
        for (int i = 0; i < 16; ++i) {
            // Items are marked -1. Coins are drawn only when there is no item, so both kinds of
            // draw must repeat for the sequences to match.
            seen[i] = ChestDraws::drawIsItem() ? -1 : ChestDraws::drawCoins();
        }
        return seen;
    };
    EXPECT_EQ(sequence(), sequence());
}

} // namespace
} // namespace tavelorn
