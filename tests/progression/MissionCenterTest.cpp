/*
 * Runs a MissionCenter against the real event dispatcher, a key-value store in a temporary folder
 * and mission tables written as JSON text. Posted game events or direct calls advance the active
 * missions, a finished mission is announced through the same event channel, and chooseMission then
 * replaces it and saves. The saved state outlives a single centre within a test, so a test can
 * restart on it, and one that wants a new selection clears key_missions first. Random draws are
 * seeded in the fixture.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/CrashEvent.h"
#include "app/events/DistanceEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/QuestCompletedEvent.h"
#include "app/events/ScoreEvent.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TreasureCollectedEvent.h"
#include "app/events/TrickEvent.h"
#include "app/shared/Constants.h"
#include "app/shared/PreferenceKeys.h"
#include "engine/base/events/EventDispatcher.h"
#include "engine/base/events/EventListenerCustom.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Director.h"
#include "engine/base/storage/KeyValueStore.h"
#include "progression/MissionCenter.h"
#include "progression/MissionLoader.h"
#include "progression/Prefs.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace tavelorn::missions {
namespace {

// The strings are inserted without escaping, so callers must pass plain words. The reward is
// fixed, as no test here depends on it.
std::string mission(int id, const char* event, const char* type, int difficulty, int goal,
                    const char* duration = "multi-run") {
    return "{\"id\":" + std::to_string(id) + ",\"description\":\"m" + std::to_string(id) +
           "\",\"event\":\"" + event + "\",\"type\":\"" + type +
           "\",\"difficulty\":" + std::to_string(difficulty) + ",\"duration\":\"" + duration +
           "\",\"goal\":" + std::to_string(goal) + ",\"reward\":10}";
}

std::string table(const std::vector<std::string>& missions) {
    std::string text = "{\"missions\":[";
    for (size_t i = 0; i < missions.size(); ++i) {
        // The comma goes in front of each mission but the first, so an empty list gives a valid
        // empty array.
        text += (i > 0 ? "," : "") + missions[i];
    }
    return text + "]}";
}

// Five events at each difficulty, ids 10.., 20.., 30.. by difficulty.
std::string fullTable() {
    const char* events[] = {"thunder", "distance", "backflip", "crash", "score"};
    const char* types[] = {"collect", "reach", "trick", "reach", "collect"};
    std::vector<std::string> missions;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        for (int i = 0; i < 5; ++i) {
            // With difficulty 1 and i = 2 this makes mission 22, a backflip mission with goal 10.
            // Easy goals are 5, medium ones 10 and hard ones 15.
            missions.push_back(mission(10 * (difficulty + 1) + i, events[i], types[i], difficulty,
                                       5 * (difficulty + 1)));
        }
    }
    return table(missions);
}

// Holds the store and the preferences for a whole test while centres come and go, so a second
// centre finds what the first one saved.
class MissionCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::Random::seed(99);
        // Reseeding from the clock would undo the fixed seeds. The switch is static and outlasts
        // this test, which is why TearDown turns it back on.
        MissionLoader::setReseedFromClock(false);
        srand48(17);
        completedListener =
            engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                game_event, [this](engine::EventCustom* e) {
                    // Every kind of game event arrives on this one channel; eventAs gives null for
                    // the other kinds, and those are ignored.
                    if (const auto* done = events::eventAs<events::QuestCompletedEvent>(e)) {
                        completed.push_back(done->mission);
                    }
                });
    }
    // The centre goes first, while the dispatcher it listens on has not yet been reset.
    void TearDown() override {
        center.reset();
        engine::Director::getInstance()->reset();
        MissionLoader::setReseedFromClock(true);
    }

    // The new centre is completely built, saved state included, before the assignment destroys the
    // old one. Whatever the new one should find must be saved before this call, and a test that
    // wants no overlap resets center first.
    MissionCenter& make(const std::string& text = fullTable()) {
        center =
            std::make_unique<MissionCenter>(std::make_shared<MissionLoader>(text, "test"), prefs);
        return *center;
    }

    // Returns null if no active mission has this event. The callers use the result without a
    // check, so their tables must make sure that the mission is active.
    std::shared_ptr<Mission> activeWith(MissionEventType event) const {
        for (const auto& m : center->getMissions()) {
            if (m->event == event) {
                return m;
            }
        }
        return nullptr;
    }

    // Two missions with the same event collapse into one entry, so a set smaller than the list
    // reveals a repeated event.
    static std::set<MissionEventType> eventsOf(const std::vector<std::shared_ptr<Mission>>& list) {
        std::set<MissionEventType> events;
        for (const auto& m : list) {
            events.insert(m->event);
        }
        return events;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The store needs the folder for its file, and prefs needs the store.
    testsupport::TempFolder folder;
    engine::KeyValueStore store{folder.file("prefs.db")};
    Prefs prefs{store};
    std::unique_ptr<MissionCenter> center;
    engine::EventListenerCustom* completedListener = nullptr;
    // Shared ownership keeps a finished mission readable here after the centre has replaced it.
    std::vector<std::shared_ptr<Mission>> completed;
};

TEST_F(MissionCenterTest, DifficultyFollowsTheSolvedCount) {
    // Counts below 10 mean easy, 10 to 19 medium and 20 to 44 hard. A negative count is treated
    // like 0.
    const std::pair<int, int> cases[] = {{-3, 0}, {0, 0},  {9, 0}, {10, 1},
                                         {19, 1}, {20, 2}, {44, 2}};
    for (const auto& [solved, difficulty] : cases) {
        prefs.saveData(key_solved_missions, solved);
        make();
        EXPECT_EQ(center->getDifficulty(), difficulty) << solved;
        for (const auto& active : center->getMissions()) {
            EXPECT_EQ(active->difficulty, difficulty) << solved;
        }
        // Without this the next centre would load the missions chosen for the previous count, and
        // their difficulty would not match.
        prefs.saveData(key_missions, std::string());
    }
    prefs.saveData(key_solved_missions, 45);
    make();
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // From 45 solved missions on, the difficulty is drawn again with each call, so the value
        // is stored once and then used for all three checks.
        const int difficulty = center->getDifficulty();
        ASSERT_GE(difficulty, 0);
        ASSERT_LE(difficulty, 2);
        seen.insert(difficulty);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MissionCenterTest, StartsWithThreeMissionsOfDifferentEventsAndSavesThem) {
    make();
    ASSERT_EQ(center->getMissions().size(), 3u);
    EXPECT_EQ(eventsOf(center->getMissions()).size(), 3u);
    const std::string saved = prefs.loadData<std::string>(key_missions, "");
    for (const auto& active : center->getMissions()) {
        // Searches for the exact text, which also fixes the order of the two members and a
        // progress of 0 for new missions.
        EXPECT_NE(
            saved.find("{\"missionId\":" + std::to_string(active->id) + ",\"missionProgress\":0}"),
            std::string::npos)
            << saved;
    }
}

TEST_F(MissionCenterTest, ACompletedMissionIsReplacedByAFittingOne) {
    make();
    // Fifty completions take the solved count past 10, 20 and 45, so the replacement is tried
    // under each difficulty rule. round % 3 moves through the slots.
    for (int round = 0; round < 50; ++round) {
        // Copies the shared pointer, because chooseMission removes the mission from the list and
        // it is still compared afterwards.
        const auto done = center->getMissions()[round % 3];
        // Far above the largest goal in the table, 15, so one call completes the mission whatever
        // its type.
        center->updateMissionProgress(done->event, 1000000);
        ASSERT_TRUE(done->completed);
        std::vector<std::shared_ptr<Mission>> rest;
        for (const auto& m : center->getMissions()) {
            if (m != done) {
                rest.push_back(m);
            }
        }
        center->chooseMission();
        const auto& now = center->getMissions();
        ASSERT_EQ(now.size(), 3u);
        // The two others stay in their order, the new one is appended.
        ASSERT_EQ(now[0], rest[0]);
        ASSERT_EQ(now[1], rest[1]);
        ASSERT_NE(now[2]->id, done->id);
        ASSERT_EQ(eventsOf(now).size(), 3u);
        ASSERT_FALSE(now[2]->completed);
    }
}

// Each row uses a table with a single mission, so the posted event can advance nothing else. The
// goals lie above the expected progress, which keeps the mission active and readable. Trick,
// thunder, treasure and adrenaline events count as 1, even with an adrenaline amount of 100, while
// crash, distance and score bring their own value.
TEST_F(MissionCenterTest, GameEventsAdvanceTheirMissions) {
    struct Case {
        const char* event;
        const char* type;
        int goal;
        std::function<void()> post;
        int progress;
    };
    // Taking the base class by reference keeps the derived event whole; passing it by value would
    // cut it down to its base.
    const auto post = [](const events::BaseEvent& e) { events::postGameEvent(e); };
    const Case cases[] = {
        {"backflip", "trick", 9, [&] { post(events::TrickEvent(events::TrickType::Backflip)); }, 1},
        {"catapult", "trick", 9,
         [&] { post(events::TrickEvent(events::TrickType::CatapultLaunch)); }, 1},
        {"slide", "trick", 9, [&] { post(events::TrickEvent(events::TrickType::SlideThru)); }, 1},
        {"sprint", "trick", 9, [&] { post(events::TrickEvent(events::TrickType::Sprint)); }, 1},
        {"jump", "trick", 9, [&] { post(events::TrickEvent(events::TrickType::DoubleJump)); }, 1},
        {"horse", "trick", 9, [&] { post(events::TrickEvent(events::TrickType::Horse)); }, 1},
        {"glider", "trick", 9, [&] { post(events::TrickEvent(events::TrickType::Glider)); }, 1},
        {"backflip", "trick", 9,
         [&] { post(events::TrickEvent(static_cast<events::TrickType>(7))); }, 0},
        {"crash", "reach", 999, [&] { post(events::CrashEvent(140)); }, 140},
        {"thunder", "collect", 9, [&] { post(events::ThunderCollectedEvent(1, {})); }, 1},
        {"distance", "reach", 9999, [&] { post(events::DistanceEvent(420)); }, 420},
        {"score", "collect", 9999, [&] { post(events::ScoreEvent(250)); }, 250},
        {"adrenaline", "collect", 9, [&] { post(events::AdrenalineCollectedEvent(100.0f, {})); },
         1},
        {"treasure", "collect", 9, [&] { post(events::TreasureCollectedEvent(Vec2{})); }, 1},
        {"thunder", "collect", 9,
         [] {
             // An event without data must be ignored, not dereferenced.
             engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(game_event,
                                                                                        nullptr);
         },
         0},
    };
    for (const Case& c : cases) {
        // The mission in each row has id 1, so state saved by the row before would be matched to
        // the new table.
        prefs.saveData(key_missions, std::string());
        make(table({mission(1, c.event, c.type, 0, c.goal)}));
        ASSERT_EQ(center->getMissions().size(), 1u);
        c.post();
        EXPECT_EQ(center->getMissions()[0]->progress(), c.progress) << c.event;
        center.reset();
    }
}

// The thunder mission needs two events, so the first must stay silent and the second must announce
// it. Until chooseMission runs, the new solved count exists only in the centre.
TEST_F(MissionCenterTest, CompletionIsAnnouncedAndCountedButSavedOnlyByTheNextChoice) {
    make(table({mission(1, "thunder", "collect", 0, 2), mission(2, "distance", "reach", 0, 1000),
                mission(3, "score", "collect", 0, 50)}));
    events::postGameEvent(events::ThunderCollectedEvent(1, {}));
    EXPECT_TRUE(completed.empty());
    events::postGameEvent(events::ThunderCollectedEvent(1, {}));
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0]->id, 1);
    EXPECT_TRUE(center->isAnyMissionCompleted());
    // Further thunders change nothing.
    events::postGameEvent(events::ThunderCollectedEvent(1, {}));
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0]->progress(), 2);

    // One short of the goal of 1000, so this sets the progress but must not complete the mission.
    events::postGameEvent(events::DistanceEvent(999));
    EXPECT_EQ(activeWith(MissionEventType::Distance)->progress(), 999);
    events::postGameEvent(events::DistanceEvent(1000));
    EXPECT_EQ(completed.size(), 2u);
    EXPECT_EQ(center->getSolvedMissions(), 2);
    // The centre already counts 2, while the stored value is still 0. The default is passed as
    // text, even for an int.
    EXPECT_EQ(prefs.loadData<int>(key_solved_missions, "0"), 0);
    center->chooseMission();
    EXPECT_EQ(prefs.loadData<int>(key_solved_missions, "0"), 2);
}

TEST_F(MissionCenterTest, WhileATutorialRunsNoMissionAdvancesSoNoneIsCountedTwice) {
    make(table({mission(1, "thunder", "collect", 0, 2), mission(2, "distance", "reach", 0, 100),
                mission(3, "score", "collect", 0, 50)}));
    // The HUD takes back a completion announced during the tutorial.
    bool tutorial = true;
    // This listener runs next to the fixture's own and only clears the completed flag. It cannot
    // undo the solved count, so a mission finished in the tutorial would be counted again later;
    // the centre must therefore ignore the events from the start.
    auto* hud = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        game_event, [&](engine::EventCustom* e) {
            if (const auto* done = events::eventAs<events::QuestCompletedEvent>(e)) {
                if (tutorial) {
                    done->mission->completed = false;
                }
            }
        });
    center->setTutorialRunning(true);
    // Three thunders against a goal of 2, and below a distance of 150 against 100: both missions
    // would finish if the centre were counting.
    for (int i = 0; i < 3; ++i) {
        events::postGameEvent(events::ThunderCollectedEvent(1, {}));
    }
    events::postGameEvent(events::DistanceEvent(150));
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(center->getSolvedMissions(), 0);
    // Events during the tutorial are dropped, not held back for later, so both missions still
    // stand at 0.
    EXPECT_EQ(activeWith(MissionEventType::Thunder)->progress(), 0);
    EXPECT_EQ(activeWith(MissionEventType::Distance)->progress(), 0);

    tutorial = false;
    center->setTutorialRunning(false);
    for (int i = 0; i < 3; ++i) {
        events::postGameEvent(events::ThunderCollectedEvent(1, {}));
    }
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(center->getSolvedMissions(), 1);
    EXPECT_TRUE(completed[0]->completed);
    // The listener refers to the local variable tutorial, so it has to be removed before this
    // function returns.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(hud);
}

TEST_F(MissionCenterTest, RunStartRestartsSingleRunMissionsOnly) {
    make(table({mission(1, "thunder", "collect", 0, 50, "single-run"),
                mission(2, "score", "collect", 0, 50, "multi-run")}));
    center->updateMissionProgress(MissionEventType::Thunder, 30);
    center->updateMissionProgress(MissionEventType::Score, 30);
    // Both missions stand at 30 of 50. The start of a run sets the single-run mission back to 0
    // and leaves the other at 30.
    events::postGameEvent(events::GameStartedEvent());
    EXPECT_EQ(activeWith(MissionEventType::Thunder)->progress(), 0);
    EXPECT_EQ(activeWith(MissionEventType::Score)->progress(), 30);
}

// Active missions must have different events, so the number of usable events limits the slots, not
// the number of missions. The search for a candidate must also end when nothing fits. Text that is
// not JSON acts like an empty table.
TEST_F(MissionCenterTest, ChoosingEndsWhenTheTableCannotFillThreeSlots) {
    struct Case {
        std::string table;
        size_t active;
    };
    const Case cases[] = {
        {table({}), 0},
        {"not json", 0},
        // Two events only: the third slot stays empty.
        {table({mission(1, "thunder", "collect", 0, 5), mission(2, "thunder", "collect", 0, 9),
                mission(3, "score", "collect", 1, 5)}),
         2},
        // An empty easy list moves on to the medium one.
        {table({mission(1, "thunder", "collect", 1, 5), mission(2, "score", "collect", 1, 9),
                mission(3, "jump", "trick", 1, 5)}),
         3},
        // Hard only, seen from difficulty 0: 0 goes to 1, then back to 0, never to 2.
        {table({mission(1, "thunder", "collect", 2, 5)}), 0},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        prefs.saveData(key_missions, std::string());
        make(c.table);
        EXPECT_EQ(center->getMissions().size(), c.active) << c.table;
        // The message is expected only when slots stay empty; the row that fills all three does
        // not check the log.
        if (c.active < 3) {
            EXPECT_TRUE(log.contains("no fitting mission left")) << c.table;
        }
        center.reset();
    }
}

TEST_F(MissionCenterTest, ProgressSurvivesARestartAndMissingIdsAreSkipped) {
    make();
    std::vector<int> ids;
    for (const auto& m : center->getMissions()) {
        ids.push_back(m->id);
        // With no solved missions the active ones are easy and have goal 5, so 3 is progress
        // without completion.
        center->updateMissionProgress(m->event, 3);
    }
    center->save();
    make();
    ASSERT_EQ(center->getMissions().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(center->getMissions()[i]->id, ids[i]);
        EXPECT_EQ(center->getMissions()[i]->progress(), 3);
    }

    // Id 999 does not exist in the table. Id 10 is the easy thunder mission with goal 5, so its
    // saved progress of 5 already completes it.
    prefs.saveData(key_missions,
                   std::string("{\"missions\":[{\"missionId\":999,\"missionProgress\":1},"
                               "{\"missionId\":10,\"missionProgress\":5}]}"));
    testsupport::LogCapture log;
    make();
    EXPECT_TRUE(log.contains("saved mission 999 is not in the table"));
    // A saved progress at the goal completes the mission again, and the choice that follows
    // the load replaces it.
    ASSERT_EQ(center->getMissions().size(), 3u);
    for (const auto& m : center->getMissions()) {
        EXPECT_NE(m->id, 10);
        EXPECT_FALSE(m->completed);
    }
}

TEST_F(MissionCenterTest, DamagedStateIsLoggedKeptAsideAndReplaced) {
    // The array and the outer object are never closed, so the text cannot be parsed.
    prefs.saveData(key_missions, std::string("{\"missions\":[{\"missionId\":\"10\"}"));
    // Taken from the store itself and not through prefs, so the check below compares exactly what
    // was stored.
    const auto damaged = store.getDataForKey(key_missions);
    testsupport::LogCapture log;
    make();
    EXPECT_TRUE(log.contains("\"missions\" is not valid JSON"));
    EXPECT_EQ(store.getDataForKey(key_missions + ".damaged"), damaged);
    EXPECT_EQ(center->getMissions().size(), 3u);
}

TEST_F(MissionCenterTest, AMissionChosenAgainStartsAfresh) {
    // Four missions with different events leave one spare next to the three active ones. Call them
    // A, B, C and spare D: finishing A gives B, C, D, and finishing B then gives C, D, A, so A
    // returns at the end of the list.
    make(table({mission(1, "thunder", "collect", 0, 5), mission(2, "score", "collect", 0, 5),
                mission(3, "jump", "trick", 0, 5), mission(4, "crash", "reach", 0, 5)}));
    const auto first = center->getMissions()[0];
    center->updateMissionProgress(first->event, 5);
    center->chooseMission();
    // The second choice can only bring the first mission back.
    const auto second = center->getMissions()[0];
    center->updateMissionProgress(second->event, 5);
    center->chooseMission();
    const auto again = center->getMissions().back();
    ASSERT_EQ(again->id, first->id);
    // If the old state were kept, the mission would come back already finished, with 5 of 5.
    EXPECT_FALSE(again->completed);
    EXPECT_EQ(again->progress(), 0);
}

// The goal is 1, so a single thunder would finish the mission if the centre were still subscribed,
// and the fixture's listener would record it. A subscription left behind would also call into a
// destroyed object.
TEST_F(MissionCenterTest, ADestroyedCentreHearsNothing) {
    make(table({mission(1, "thunder", "collect", 0, 1)}));
    center.reset();
    events::postGameEvent(events::ThunderCollectedEvent(1, {}));
    EXPECT_TRUE(completed.empty());
}

} // namespace
} // namespace tavelorn::missions
