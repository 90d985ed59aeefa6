/*
 * Exercises the state of a single run: world level, hero level with its speeds and music, obstacle
 * choice and the treasure chest. World and hero levels follow separate distances, and both climb
 * by at most one step for each setter call or stepping read, so the order and number of calls
 * decide the result. Music and obstacles come through interfaces that fakes replace here. The
 * chest is rolled when the state is constructed, so the tests seed the generators before creating
 * it.
 */
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/math/Random.h"
#include "rules/GameState.h"
#include "support/LogCapture.h"

namespace tavelorn {
namespace {

// Keeps one counter for each track, so a skipped or repeated level change shows up under the level
// it belongs to.
class CountingMusic final : public LevelMusic {
public:
    void playLevel2Music() override { ++level2; }
    void playLevel3Music() override { ++level3; }
    int level2 = 0;
    int level3 = 0;
};

class FakeLibrary final : public ObstacleLibrary {
public:
    // The id encodes the level that was passed in, so a returned 200 proves the state asked for
    // level 2. The list also keeps the order of the requests.
    ObstacleChoice randomObstacle(int level, std::mt19937& random) override {
        levels.push_back(level);
        random();
        return {level * 100, 40.0f, 12.0f};
    }
    ObstacleChoice randomSimpleObstacle(std::mt19937&) override { return {7, 20.0f, 3.0f}; }
    // The length depends on the id, so id 12 gives 13 and a mixed-up argument would be noticed.
    ObstacleChoice simpleObstacle(int id) override { return {id, 1.0f + id, 2.0f}; }
    std::vector<int> levels;
};

TEST(GameState, FreshRun) {
    GameState state;
    EXPECT_EQ(state.getLevel(), 1);
    EXPECT_EQ(state.getHeroLevel(), 1);
    EXPECT_FLOAT_EQ(state.getHeroSpeed(), -18.0f);
    EXPECT_FLOAT_EQ(state.getStoneSpeed(), 13.5f);
    EXPECT_FLOAT_EQ(state.getStoneSpeedAddition(), 0.5f);
    EXPECT_EQ(state.getDeathType(), 0);
    EXPECT_FALSE(state.isTreasureCollected());
}

TEST(GameState, WorldLevelStepsOncePerCallAndStopsAtFour) {
    GameState state;
    const int expected[] = {2, 3, 4, 4, 4};
    for (int level : expected) {
        // 30000 lies beyond the last threshold of 25000, yet one call raises the level by only
        // one: 1 becomes 2, then 3, then 4, where it stays.
        state.setDistance(30000.0f);
        EXPECT_EQ(state.currentLevel(), level);
    }
}

// getLevel is more than a read: it tests the stored distance again and may step. Here setDistance
// moves 1 to 2, and the two reads that follow move it to 3 and 4. Use currentLevel to look at the
// level without advancing it.
TEST(GameState, GetLevelStepsLikeSetDistance) {
    GameState state;
    state.setDistance(30000.0f);
    EXPECT_EQ(state.getLevel(), 3);
    EXPECT_EQ(state.getLevel(), 4);
    EXPECT_EQ(state.getLevel(), 4);
}

TEST(GameState, WorldLevelThresholdsAreStrict) {
    GameState state;
    // A distance equal to the threshold is not enough: 2000 stays at level 1 and 2000.5 reaches 2.
    // The same holds for 4000 at level 2.
    state.setDistance(2000.0f);
    EXPECT_EQ(state.getLevel(), 1);
    state.setDistance(2000.5f);
    EXPECT_EQ(state.currentLevel(), 2);
    state.setDistance(4000.0f);
    EXPECT_EQ(state.getLevel(), 2);
}

TEST(GameState, NextDistanceTable) {
    // The index is the current level and the value is the distance that must be passed to leave
    // it. Level 4 is the last one, so it gives 0, as do levels outside 1 to 4.
    const float expected[] = {0.0f, 2000.0f, 4000.0f, 25000.0f, 0.0f, 0.0f};
    for (int level = 0; level <= 5; ++level) {
        EXPECT_FLOAT_EQ(GameState::getNextDistance(level), expected[level]) << level;
    }
    EXPECT_FLOAT_EQ(GameState::getNextDistance(-1), 0.0f);
}

TEST(GameState, HeroLevelChangesMusicExactlyAtEachStep) {
    CountingMusic music;
    GameState state;
    state.setLevelMusic(&music);

    state.setHeroDistance(2000.0f);
    EXPECT_EQ(state.currentHeroLevel(), 1);
    EXPECT_EQ(music.level2, 0);

    state.setHeroDistance(2000.5f);
    EXPECT_EQ(state.currentHeroLevel(), 2);
    // Level 2 is left only beyond 4000, so repeating 2000.5 causes no step and no second call to
    // the music.
    state.setHeroDistance(2000.5f);
    EXPECT_EQ(music.level2, 1) << "the same x must not restart the music";
    EXPECT_FLOAT_EQ(state.getHeroSpeed(), -20.5f);
    EXPECT_FLOAT_EQ(state.getStoneSpeed(), 15.5f);
    EXPECT_FLOAT_EQ(state.getStoneSpeedAddition(), 1.5f);

    // The first of these calls steps from 2 to 3 and the other four change nothing, because the
    // hero stops at level 3 where the world goes on to 4. Hero speed drops by 2.5 at each step,
    // from -18 to -20.5 to -23, while the stone values grow unevenly.
    for (int i = 0; i < 5; ++i) {
        state.setHeroDistance(30000.0f);
    }
    EXPECT_EQ(state.getHeroLevel(), 3);
    EXPECT_EQ(music.level2, 1);
    EXPECT_EQ(music.level3, 1);
    EXPECT_FLOAT_EQ(state.getHeroSpeed(), -23.0f);
    EXPECT_FLOAT_EQ(state.getStoneSpeed(), 16.0f);
    EXPECT_FLOAT_EQ(state.getStoneSpeedAddition(), 3.5f);
}

// Without a music object the levels must still step. 5000 passes both 2000 and 4000, but the
// setter takes just the first step and the first getHeroLevel takes the second.
TEST(GameState, HeroLevelWithoutMusicSeam) {
    GameState state;
    state.setHeroDistance(5000.0f);
    EXPECT_EQ(state.currentHeroLevel(), 2);
    EXPECT_EQ(state.getHeroLevel(), 3) << "reading steps once more against the stored x";
    EXPECT_EQ(state.getHeroLevel(), 3);
}

TEST(GameState, ObstacleChoicesComeFromTheLibraryByWorldLevel) {
    FakeLibrary library;
    GameState state;
    state.setObstacleLibrary(&library);
    std::mt19937 random(1);

    float length = 0.0f;
    float drop = 0.0f;
    EXPECT_EQ(state.getObstacle(&length, &drop, random), 100);
    EXPECT_FLOAT_EQ(length, 40.0f);
    EXPECT_FLOAT_EQ(drop, 12.0f);

    // 2500 passes 2000 but not 4000, so the next request carries level 2 and the fake answers 200.
    state.setDistance(2500.0f);
    EXPECT_EQ(state.getObstacle(&length, &drop, random), 200);
    EXPECT_EQ(library.levels, (std::vector<int>{1, 2}));

    EXPECT_EQ(state.getSimpleObstacle(&length, &drop, random), 7);
    EXPECT_FLOAT_EQ(length, 20.0f);
    EXPECT_EQ(state.getSimpleObstacle(&length, &drop, 12), 12);
    EXPECT_FLOAT_EQ(length, 13.0f);
    EXPECT_FLOAT_EQ(drop, 2.0f);
}

// The failure values differ: getObstacle returns 0 while both forms of getSimpleObstacle return
// -2. The preset 5.0 values show that the outputs are overwritten with 0 and not left as they
// were. Three failed requests share one log line.
TEST(GameState, MissingLibraryOffersNothingAndSaysSoOnce) {
    testsupport::LogCapture log;
    GameState state;
    std::mt19937 random(1);
    float length = 5.0f;
    float drop = 5.0f;
    EXPECT_EQ(state.getObstacle(&length, &drop, random), 0);
    EXPECT_FLOAT_EQ(length, 0.0f);
    EXPECT_FLOAT_EQ(drop, 0.0f);
    EXPECT_EQ(state.getSimpleObstacle(&length, &drop, random), -2);
    EXPECT_EQ(state.getSimpleObstacle(&length, &drop, 3), -2);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no obstacle library"));
}

// The roll is lrand48() % 100 compared with luck; replay the generator to know each roll.
TEST(GameState, TreasureRollAgainstLuck) {
    struct Case {
        float luck;
        long seed;
    };
    const Case cases[] = {{0.0f, 1}, {0.0f, 2}, {50.0f, 3}, {50.0f, 4}, {99.0f, 5}, {150.0f, 6}};
    for (const Case& c : cases) {
        // Seeding twice with the same value lets the test read the roll first and the constructor
        // draw it again. This works only while the chest roll is the first lrand48 draw in the
        // constructor.
        srand48(c.seed);
        const long roll = lrand48() % 100;
        srand48(c.seed);
        GameState state(c.luck);
        // The comparison includes equality, so luck 50 accepts rolls 0 to 50. Rolls end at 99, so
        // a luck of 99 or more accepts every one.
        EXPECT_EQ(state.hasTreasure(), static_cast<float>(roll) <= c.luck)
            << "luck " << c.luck << " roll " << roll;
        if (c.luck >= 99.0f) {
            EXPECT_TRUE(state.hasTreasure());
        }
        EXPECT_GE(state.getTreasureDistance(), 500.0f);
        EXPECT_LT(state.getTreasureDistance(), 5000.0f);
    }
}

TEST(GameState, ZeroLuckOffersAChestOnlyForRollZero) {
    int zeroRolls = 0;
    // Enough seeds are tried to meet a roll of 0 at least once. The count after the loop keeps the
    // test from passing on refusals alone.
    for (long seed = 1; seed <= 3000; ++seed) {
        srand48(seed);
        const bool zero = lrand48() % 100 == 0;
        srand48(seed);
        GameState state(0.0f);
        ASSERT_EQ(state.hasTreasure(), zero) << "seed " << seed;
        zeroRolls += zero ? 1 : 0;
    }
    EXPECT_GT(zeroRolls, 0) << "the sample never rolled 0";
}

TEST(GameState, TreasureDistanceUsesTheSharedEngine) {
    // The distance comes from the shared engine, not from lrand48, so it needs a seed of its own.
    // A draw of 0.5 would place the chest at 500 + 4500 * 0.5 = 2750.
    engine::Random::seed(7);
    const float u = engine::Random::real01();
    engine::Random::seed(7);
    GameState state;
    EXPECT_FLOAT_EQ(state.getTreasureDistance(), 500.0f + 4500.0f * u);
}

TEST(GameState, TreasureSpawnAndPickUp) {
    auto stats = std::make_shared<GameStats>();
    // Luck 1000 is above any roll, so the chest is there whatever the seed. The state shares the
    // statistics object, which is how a pick-up becomes visible through stats.
    GameState state(1000.0f, stats);
    ASSERT_TRUE(state.hasTreasure());

    state.setDistance(state.getTreasureDistance() - 1.0f);
    EXPECT_FALSE(state.shouldSpawnTreasure());
    // Unlike the level thresholds, reaching the exact distance is enough here.
    state.setDistance(state.getTreasureDistance());
    EXPECT_TRUE(state.shouldSpawnTreasure());

    state.setTreasureSpawned(true);
    EXPECT_FALSE(state.hasTreasure());
    EXPECT_FALSE(state.shouldSpawnTreasure());
    state.setTreasureSpawned(false);
    EXPECT_TRUE(state.hasTreasure()) << "false puts the chest back to pending";

    state.setTreasureCollected(true);
    EXPECT_TRUE(state.isTreasureCollected());
    EXPECT_EQ(stats->getTreasureFounds(), 1);
    state.setTreasureCollected(false);
    EXPECT_EQ(stats->getTreasureFounds(), 1) << "clearing the flag is not a pick-up";
}

TEST(GameState, DeathType) {
    GameState state;
    state.setDeathType(2);
    EXPECT_EQ(state.getDeathType(), 2);
}

} // namespace
} // namespace tavelorn
