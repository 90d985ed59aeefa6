#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "progression/MissionLoader.h"

namespace tavelorn::missions {
namespace {

struct Step {
    // Either an amount, or a reset (start of a run).
    float amount;
    bool reset;
};

struct Case {
    MissionType type;
    bool multiRun;
    int goal;
    std::vector<Step> steps;
    int progress;
    bool completed;
};

TEST(Mission, ProgressByKind) {
    const Case cases[] = {
        // Collect: amounts add up; a completed mission stops counting.
        {MissionType::Collect, true, 50, {{20, false}, {29.9f, false}}, 49, false},
        {MissionType::Collect, true, 50, {{30, false}, {20, false}, {5, false}}, 50, true},
        // Single-run progress restarts at a run's start, multi-run progress stays.
        {MissionType::Collect, false, 50, {{30, false}, {0, true}}, 0, false},
        {MissionType::Collect, true, 50, {{30, false}, {0, true}}, 30, false},
        // A single-run mission completed in a run stays completed after the reset.
        {MissionType::Collect, false, 5, {{5, false}, {0, true}}, 0, true},
        // Tricks count like collections.
        {MissionType::Trick, true, 3, {{1, false}, {1, false}}, 2, false},
        {MissionType::Trick, false, 3, {{1, false}, {1, false}, {1, false}}, 3, true},
        // Reach: the last amount counts, not the sum.
        {MissionType::Reach, true, 1000, {{400, false}, {600, false}}, 600, false},
        {MissionType::Reach, true, 1000, {{999.9f, false}}, 999, false},
        {MissionType::Reach, true, 1000, {{1000, false}, {10, false}}, 1000, true},
        {MissionType::Reach, false, 1000, {{700, false}, {0, true}}, 0, false},
        // Payloads far beyond the int range saturate instead of overflowing.
        {MissionType::Collect, true, 10, {{3e10f, false}}, std::numeric_limits<int>::max(), true},
        {MissionType::Reach, true, 10, {{-3e10f, false}}, std::numeric_limits<int>::min(), false},
    };
    for (const Case& c : cases) {
        const auto mission = MissionLoader::createMission(c.type);
        mission->multiRun = c.multiRun;
        mission->goal = c.goal;
        for (const Step& step : c.steps) {
            if (step.reset) {
                mission->reset();
            } else {
                mission->update(step.amount);
            }
        }
        EXPECT_EQ(mission->progress(), c.progress) << static_cast<int>(c.type) << " " << c.goal;
        EXPECT_EQ(mission->completed, c.completed) << static_cast<int>(c.type) << " " << c.goal;
    }
}

TEST(Mission, FreshMissionHasNoEvent) {
    const auto mission = MissionLoader::createMission(MissionType::Collect);
    EXPECT_EQ(mission->event, MissionEventType::None);
    EXPECT_TRUE(mission->multiRun);
    EXPECT_FALSE(mission->completed);
    EXPECT_EQ(mission->progress(), 0);
}

} // namespace
} // namespace tavelorn::missions
