/*
 * Pins down how the counters of a run are stored and turned into a score and a payout. Setters
 * feed the counters, and the total is a weighted sum of them held within the range of int. Mission
 * rewards take a separate path: they raise the thunders earned but leave the score alone.
 */
#include <limits>

#include <gtest/gtest.h>

#include "rules/GameStats.h"

namespace tavelorn {
namespace {

TEST(GameStats, FreshStatsAreZero) {
    GameStats stats;
    EXPECT_EQ(stats.getTotalScore(), 0);
    EXPECT_EQ(stats.getThunderCollected(), 0);
    EXPECT_EQ(stats.getTreasureFounds(), 0);
}

// Callers rely on which setters assign (running totals) and which add (increments).
TEST(GameStats, AssigningAndAddingSetters) {
    // Calling each setter twice tells the two kinds apart: adrenaline 1 and 1 gives 2 because it
    // adds, while distance 10 and 20 gives 20 because it assigns.
    GameStats stats;
    stats.setAdrenalineCollected(1);
    stats.setAdrenalineCollected(1);
    stats.setThundersCollected(5);
    stats.setThundersCollected(5);
    stats.setDistanceTraveled(10);
    stats.setDistanceTraveled(20);
    stats.setTrickScore(7);
    stats.setTrickScore(9);
    stats.setQuestCompleted(1);
    stats.setQuestCompleted(1);
    stats.setTreasuresFound(1);
    stats.setTreasuresFound(1);
    EXPECT_EQ(stats.getAdrenalineCollected(), 2);
    EXPECT_EQ(stats.getThunderCollected(), 5);
    EXPECT_EQ(stats.getDistanceTraveled(), 20);
    EXPECT_EQ(stats.getTrickScore(), 9);
    EXPECT_EQ(stats.getQuestCompleted(), 2);
    EXPECT_EQ(stats.getTreasureFounds(), 2);
}

TEST(GameStats, TotalScoreWeights) {
    GameStats stats;
    stats.setDistanceTraveled(100);
    stats.setTrickScore(50);
    stats.setThundersCollected(10);
    stats.setAdrenalineCollected(2);
    stats.setQuestCompleted(1);
    stats.setTreasuresFound(1);
    // A thunder counts 20, adrenaline 50, a quest 2000 and a treasure 5000, while distance and
    // tricks count 1 each. The sum here is 7450.
    EXPECT_EQ(stats.getTotalScore(), 100 + 50 + 200 + 100 + 2000 + 5000);
}

TEST(GameStats, HugeTotalsClampInsteadOfWrapping) {
    GameStats stats;
    // Twenty times the largest int does not fit in an int, so the weighted product has to be
    // formed without wrapping before the result is limited. The negative case goes one below the
    // smallest int and must stay there.
    stats.setThundersCollected(std::numeric_limits<int>::max());
    stats.setTreasuresFound(1);
    EXPECT_EQ(stats.getTotalScore(), std::numeric_limits<int>::max());

    GameStats negative;
    negative.setDistanceTraveled(std::numeric_limits<int>::min());
    negative.setTrickScore(-1);
    EXPECT_EQ(negative.getTotalScore(), std::numeric_limits<int>::min());
}

// Mission rewards are paid with the run's thunders, but the total the score sheet showed before
// they were known stays the total.
TEST(GameStats, MissionRewardsArePaidButScoreNothing) {
    GameStats stats;
    stats.setThundersCollected(10);
    stats.setDistanceTraveled(1234);
    const int shown = stats.getTotalScore();
    stats.setMissionRewards(800);
    EXPECT_EQ(stats.getTotalScore(), shown);
    // The payout is 10 collected plus 800 rewarded. With the largest int as reward, the 10 would
    // overflow the sum, so it is limited as well.
    EXPECT_EQ(stats.getThundersEarned(), 810);
    stats.setMissionRewards(std::numeric_limits<int>::max());
    EXPECT_EQ(stats.getThundersEarned(), std::numeric_limits<int>::max());
}

} // namespace
} // namespace tavelorn
