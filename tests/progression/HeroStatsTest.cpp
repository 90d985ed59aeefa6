/*
 * Compares the complete text dump of a HeroStats object with the expected one, fixing the order,
 * the labels and the number format. Two fields are set beforehand and the others show their
 * default values.
 */
#include <gtest/gtest.h>

#include "progression/HeroStats.h"

namespace tavelorn {
namespace {

TEST(HeroStats, DumpListsTheAttributesInItsOwnOrder) {
    HeroStats stats;
    // Shows the rounding to one decimal: 3.14 is printed as 3.1.
    stats.rotation = 3.14f;
    stats.lives = 2;
    // Changing a default, a label or the order of lines breaks this comparison. The counters,
    // lives and taps, are printed without a decimal.
    EXPECT_EQ(stats.toString(), "\n======================\n"
                                "JUMP_FORCE_X: 15.0\n"
                                "JUMP_FORCE_Y: 13.0\n"
                                "running speed: -20.0\n"
                                "sprint speed: -30.0\n"
                                "sprint duration: 1.0\n"
                                "doubleJumpForceX: 15.0\n"
                                "doubleJumpForceY: 20.0\n"
                                "adrenaline regeneration: 2.0\n"
                                "slide duration: 1.0\n"
                                "rotation: 3.1\n"
                                "immunity: 2.0\n"
                                "CATAPULT_FORCE_X: 25.0\n"
                                "CATAPULT_FORCE_Y: 35.0\n"
                                "luck: 50.0\n"
                                "magnetField: 8.0\n"
                                "magnetForce: 0.0\n"
                                "lives: 2\n"
                                "taps: 0\n"
                                "slow motion duration: 3.0\n"
                                "glider duration: 10.0\n"
                                "======================\n");
}

} // namespace
} // namespace tavelorn
