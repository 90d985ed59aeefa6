/*
 * Runs Game together with a real player, mission center and in-memory store, replacing just the
 * platform host, the music and the obstacle library. Starting a run swaps in new statistics and a
 * new state that are linked to each other. Completing it pays the player, updates the highscore,
 * saves and reports the score to the host. The fixture also changes process-wide settings, so it
 * sets them on entry and puts them back on exit.
 */
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/scene/Director.h"
#include "engine/base/storage/KeyValueStore.h"
#include "platform/Host.h"
#include "platform/Platform.h"
#include "progression/MissionCenter.h"
#include "progression/MissionLoader.h"
#include "progression/Player.h"
#include "progression/Prefs.h"
#include "rules/Game.h"

namespace tavelorn {
namespace {

// Turns each void call into text, so a test can compare the method name and argument in one
// string. Returning nullopt from callBool means the host has no answer to give.
class RecordingHost : public platform::Host {
public:
    bool callVoid(const platform::HostMethod& method,
                  const std::vector<platform::HostArgument>& arguments) override {
        calls.push_back(platform::describeCall(method, arguments));
        return true;
    }
    std::optional<bool> callBool(const platform::HostMethod&,
                                 const std::vector<platform::HostArgument>&) override {
        return std::nullopt;
    }
    std::vector<std::string> calls;
};

class CountingMusic final : public LevelMusic {
public:
    void playLevel2Music() override { ++changes; }
    void playLevel3Music() override { ++changes; }
    int changes = 0;
};

class FixedLibrary final : public ObstacleLibrary {
public:
    ObstacleChoice randomObstacle(int, std::mt19937&) override { return {3, 40.0f, 12.0f}; }
    ObstacleChoice randomSimpleObstacle(std::mt19937&) override { return {4, 1.0f, 1.0f}; }
    ObstacleChoice simpleObstacle(int id) override { return {id, 1.0f, 1.0f}; }
};

// The table holds three missions, which is the number the mission center must report after a
// completed run. The money expected in the tests below includes none of these rewards of 10.
const char* const mission_table = R"({"missions":[
    {"id":1,"description":"a","event":"thunder","type":"collect","difficulty":0,
     "duration":"multi-run","goal":5,"reward":10},
    {"id":2,"description":"b","event":"distance","type":"reach","difficulty":0,
     "duration":"multi-run","goal":500,"reward":10},
    {"id":3,"description":"c","event":"crash","type":"reach","difficulty":0,
     "duration":"multi-run","goal":3,"reward":10}]})";

class GameTest : public ::testing::Test {
protected:
    // The host is installed before any of the objects are built, so a call made during their
    // construction would reach the recorder too. Reseeding from the clock is turned off so that
    // mission selection does not vary with the time of the run.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        missions::MissionLoader::setReseedFromClock(false);
        Platform::setHost(host);
        player = std::make_shared<Player>(prefs);
        missions = std::make_shared<missions::MissionCenter>(
            std::make_shared<missions::MissionLoader>(mission_table, "test"), prefs);
        game = std::make_unique<Game>(player, nullptr, missions);
    }
    // Game is released before the missions it was given, and the host is removed after both. The
    // static switches must be restored, or later tests in the same process would inherit them.
    void TearDown() override {
        game.reset();
        missions.reset();
        Platform::setHost(nullptr);
        missions::MissionLoader::setReseedFromClock(true);
        engine::Director::getInstance()->reset();
    }

    engine::KeyValueStore store; // in memory
    // Must stay declared after store: members are initialized in declaration order and this one is
    // built from store.
    Prefs prefs{store};
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    std::shared_ptr<Player> player;
    std::shared_ptr<missions::MissionCenter> missions;
    std::unique_ptr<Game> game;
};

TEST_F(GameTest, RunObjectsExistBeforeTheFirstRun) {
    ASSERT_TRUE(game->getGamePlayStats());
    EXPECT_EQ(game->getGamePlayStats()->getTotalScore(), 0);
    ASSERT_TRUE(game->getGameState());
    EXPECT_EQ(game->getGameState()->currentLevel(), 1);
    EXPECT_EQ(game->getPlayer(), player);
    EXPECT_EQ(game->getMissionCenter(), missions);
}

TEST_F(GameTest, StartGameReplacesStatsAndStateAndLeavesOldOnesValid) {
    // Holding shared pointers to the old objects keeps them alive across startGame, as a screen
    // still showing the last run would need. Their values must not change: 9 thunders, and level 2
    // from a distance of 3000.
    auto oldStats = game->getGamePlayStats();
    auto oldState = game->getGameState();
    oldStats->setThundersCollected(9);
    oldState->setDistance(3000.0f);

    game->startGame();

    EXPECT_NE(game->getGamePlayStats(), oldStats);
    EXPECT_NE(game->getGameState(), oldState);
    EXPECT_EQ(game->getGamePlayStats()->getThunderCollected(), 0);
    EXPECT_EQ(game->getGameState()->currentLevel(), 1);
    EXPECT_EQ(oldStats->getThunderCollected(), 9);
    EXPECT_EQ(oldState->currentLevel(), 2);

    // The new state counts its chest into the new statistics.
    game->getGameState()->setTreasureCollected(true);
    EXPECT_EQ(game->getGamePlayStats()->getTreasureFounds(), 1);
    EXPECT_EQ(oldStats->getTreasureFounds(), 0);
}

TEST_F(GameTest, TreasureRollUsesThePlayersLuck) {
    // The same luck applies to every run here, so only the seed varies. Seeding again right before
    // startGame makes the new state draw the roll just computed, which fails if startGame uses up
    // an lrand48 number earlier.
    const float luck = player->getHeroStats()->luck;
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        const long roll = lrand48() % 100;
        srand48(seed);
        game->startGame();
        EXPECT_EQ(game->getGameState()->hasTreasure(), static_cast<float>(roll) <= luck)
            << "roll " << roll;
    }
}

TEST_F(GameTest, SeamsReachTheCurrentAndLaterRunStates) {
    CountingMusic music;
    FixedLibrary library;
    std::mt19937 random(1);
    // This state was created before the seams were set, so it shows that the setters forward to a
    // running state and do not just store the pointer for the next run.
    auto before = game->getGameState();
    game->setLevelMusic(&music);
    game->setObstacleLibrary(&library);
    float length = 0.0f;
    float drop = 0.0f;
    EXPECT_EQ(before->getObstacle(&length, &drop, random), 3);
    before->setHeroDistance(2500.0f);
    EXPECT_EQ(music.changes, 1);

    game->startGame();
    EXPECT_EQ(game->getGameState()->getObstacle(&length, &drop, random), 3);
    // The new state begins again at hero level 1, so passing 2000 changes the music a second time.
    game->getGameState()->setHeroDistance(2500.0f);
    EXPECT_EQ(music.changes, 2);
    // Game lives until TearDown, but music and library are locals that end with this body.
    // Clearing the raw pointers keeps Game from holding dangling ones.
    game->setLevelMusic(nullptr);
    game->setObstacleLibrary(nullptr);
}

TEST_F(GameTest, CompleteGamePaysKeepsTheBestScoreSavesAndSubmits) {
    game->startGame();
    auto stats = game->getGamePlayStats();
    stats->setThundersCollected(30);
    stats->setDistanceTraveled(400);

    game->completeGame();

    EXPECT_EQ(player->getMoney(), 30);
    // Distance counts once and each thunder 20 times, so 400 + 600 gives 1000, the value sent to
    // the host.
    EXPECT_EQ(player->getHighScore(), 400 + 20 * 30);
    EXPECT_EQ(missions->getMissions().size(), 3u) << "missions chosen";
    ASSERT_FALSE(host->calls.empty());
    EXPECT_EQ(host->calls.back(), "sumbitHighscore(1000)");
    // A second Player built on the same prefs sees just what was stored, so 30 here proves the
    // save and not merely the value in memory.
    Player reloaded(prefs);
    EXPECT_EQ(reloaded.getMoney(), 30) << "the player was saved";

    // A weaker run pays its thunders but keeps the old highscore.
    game->startGame();
    // This run scores only 5 * 20 = 100. Money still grows from 30 to 35, while the highscore and
    // the last submission stay at 1000.
    game->getGamePlayStats()->setThundersCollected(5);
    game->completeGame();
    EXPECT_EQ(player->getMoney(), 35);
    EXPECT_EQ(player->getHighScore(), 1000);
    EXPECT_EQ(host->calls.back(), "sumbitHighscore(1000)");
}

TEST_F(GameTest, CompleteGamePaysMissionRewardsAndKeepsTheTotalShownAsHighscore) {
    game->startGame();
    auto stats = game->getGamePlayStats();
    stats->setThundersCollected(30);
    stats->setDistanceTraveled(400);
    const int shown = stats->getTotalScore();
    // Set after the total is read, as rewards arrive once the score is already shown. The payout
    // becomes 30 + 800 = 830, but the highscore remains 1000.
    stats->setMissionRewards(800);

    game->completeGame();

    EXPECT_EQ(player->getMoney(), 830);
    EXPECT_EQ(player->getHighScore(), shown);
    EXPECT_EQ(host->calls.back(), "sumbitHighscore(" + std::to_string(shown) + ")");
}

} // namespace
} // namespace tavelorn
