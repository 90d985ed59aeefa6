/*
 * Checks the content of the game's missions.json rather than the loader's code. Before each test
 * the fixture reads the file afresh, loads it into its own loader and requires that nothing was
 * logged. The tests then look at the events offered per difficulty, at each mission on its own,
 * and at how goals and rewards rise from one difficulty to the next.
 */
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "progression/MissionLoader.h"
#include "support/LogCapture.h"

namespace tavelorn::missions {
namespace {

// The game's own table, checked for what a player needs of it.
class MissionTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = std::string(TAVELORN_ASSETS_DIR) + "/missions.json";
        std::ifstream in(path, std::ios::binary);
        // A fatal failure in SetUp keeps the test body from running, so an unreadable file is
        // reported with its path instead of as a string of failed counts.
        ASSERT_TRUE(in) << path;
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // Capturing has to start before the load. The first captured line is read for the message
        // only when the check below fails, so front() is not called on an empty list.
        testsupport::LogCapture log;
        loader.loadMissions(text, path);
        // Every member of every mission is present and of its type.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }

    MissionLoader loader{"{\"missions\":[]}", "empty"};
};

TEST_F(MissionTableTest, EveryDifficultyOffersEveryEvent) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        const auto& list = loader.getMissions(difficulty);
        EXPECT_GE(list.size(), 15u) << difficulty;
        std::set<MissionEventType> events;
        for (const auto& mission : list) {
            events.insert(mission->event);
        }
        // Thirteen counts the real events, without None.
        EXPECT_EQ(events.size(), 13u) << difficulty;
        EXPECT_FALSE(events.count(MissionEventType::None));
    }
    EXPECT_EQ(loader.getMissions().size(), loader.getMissions(0).size() +
                                               loader.getMissions(1).size() +
                                               loader.getMissions(2).size());
}

TEST_F(MissionTableTest, MissionsAreWellFormed) {
    std::set<int> ids;
    for (const auto& mission : loader.getMissions()) {
        EXPECT_TRUE(ids.insert(mission->id).second) << "duplicate id " << mission->id;
        EXPECT_FALSE(mission->description.empty()) << mission->id;
        EXPECT_LE(mission->description.size(), 45u) << mission->description;
        EXPECT_GT(mission->goal, 0) << mission->id;
        EXPECT_GT(mission->reward, 0) << mission->id;
        // What each event's payload means decides the kind of mission that makes sense for it:
        // distances are positions (reached, not summed), pick-ups are counted, tricks are tricks.
        switch (mission->event) {
        case MissionEventType::Distance:
        case MissionEventType::Crash:
            EXPECT_EQ(mission->type, MissionType::Reach) << mission->description;
            break;
        case MissionEventType::Thunder:
        case MissionEventType::Adrenaline:
        case MissionEventType::Treasure:
            EXPECT_EQ(mission->type, MissionType::Collect) << mission->description;
            break;
        case MissionEventType::Score:
            EXPECT_NE(mission->type, MissionType::Trick) << mission->description;
            break;
        default:
            EXPECT_EQ(mission->type, MissionType::Trick) << mission->description;
            break;
        }
    }
}

TEST_F(MissionTableTest, GoalsAndRewardsGrowWithDifficulty) {
    double previousMeanReward = 0.0;
    std::map<std::pair<MissionEventType, MissionType>, int> previousBestGoal;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        std::map<std::pair<MissionEventType, MissionType>, int> bestGoal;
        double rewards = 0.0;
        for (const auto& mission : loader.getMissions(difficulty)) {
            // A new key starts at 0, and the reference lets the next line raise it to the largest
            // goal of this event and type.
            int& best = bestGoal[{mission->event, mission->type}];
            best = std::max(best, mission->goal);
            rewards += mission->reward;
        }
        for (const auto& [key, goal] : bestGoal) {
            const auto previous = previousBestGoal.find(key);
            // A pair that the previous difficulty lacks is not compared. Only that one difficulty
            // is remembered, so a gap is not bridged.
            if (previous != previousBestGoal.end()) {
                EXPECT_GE(goal, previous->second)
                    << "event " << static_cast<int>(key.first) << " difficulty " << difficulty;
            }
        }
        const double meanReward =
            rewards / static_cast<double>(loader.getMissions(difficulty).size());
        // A mean of 100 asks for more than 150 at the next difficulty. The first pass compares
        // with 0, so it only asks for a positive mean.
        EXPECT_GT(meanReward, previousMeanReward * 1.5) << difficulty;
        previousMeanReward = meanReward;
        previousBestGoal = bestGoal;
    }
}

} // namespace
} // namespace tavelorn::missions
