/*
 * Checks how a mission table in JSON text becomes mission objects and how these are then listed,
 * looked up and drawn. Each test hands the text straight to a MissionLoader together with a source
 * name, so no file is read. The first and last tests share one small table, while the broken
 * inputs are built in place and judged by mission counts and captured log lines. The random test
 * changes process-wide state, the reseeding switch and the drand48 generator, and turns reseeding
 * on again at its end.
 */
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "progression/CollectMission.h"
#include "progression/MissionLoader.h"
#include "progression/ReachMission.h"
#include "progression/TrickMission.h"
#include "support/LogCapture.h"

namespace tavelorn::missions {
namespace {

// The last two rows are there for their edge cases. Difficulty 7 lies outside 0 to 2 and lands in
// the hardest list, and the second id 1 shows that a lookup returns the first row with that id
// while both rows stay in the lists. The counts expected below depend on these rows.
const char* const table = R"({"missions":[
  {"id":1,"description":"Collect 50 thunders","event":"thunder","type":"collect",
   "difficulty":0,"duration":"multi-run","goal":50,"reward":100},
  {"id":2,"description":"Run 1000 m","event":"distance","type":"reach","difficulty":1,
   "duration":"single-run","goal":1000,"reward":200},
  {"id":3,"description":"Do 5 backflips","event":"backflip","type":"trick","difficulty":2,
   "duration":"single-run","goal":5,"reward":300},
  {"id":4,"description":"Odd one","event":"backflip","type":"trick","difficulty":7,
   "duration":"x","goal":1,"reward":1},
  {"id":1,"description":"Duplicate id","event":"jump","type":"trick","difficulty":0,
   "duration":"x","goal":1,"reward":1}
]})";

TEST(MissionLoader, ReadsTheTableAndSplitsItByDifficulty) {
    MissionLoader loader(table, "table");
    ASSERT_EQ(loader.getMissions().size(), 5u);
    EXPECT_EQ(loader.getMissions(0).size(), 2u);
    EXPECT_EQ(loader.getMissions(1).size(), 1u);
    EXPECT_EQ(loader.getMissions(2).size(), 2u);
    // Addresses are compared, so an out-of-range difficulty has to give the very same list object
    // as 2, not merely an equal one.
    EXPECT_EQ(&loader.getMissions(-3), &loader.getMissions(2));

    const auto first = loader.findMission(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->description, "Collect 50 thunders");
    EXPECT_EQ(first->event, MissionEventType::Thunder);
    EXPECT_EQ(first->type, MissionType::Collect);
    EXPECT_NE(dynamic_cast<CollectMission*>(first.get()), nullptr);
    EXPECT_TRUE(first->multiRun);
    EXPECT_EQ(first->goal, 50);
    EXPECT_EQ(first->reward, 100);

    const auto reach = loader.findMission(2);
    EXPECT_NE(dynamic_cast<ReachMission*>(reach.get()), nullptr);
    EXPECT_FALSE(reach->multiRun);
    EXPECT_EQ(reach->difficulty, 1);
    EXPECT_NE(dynamic_cast<TrickMission*>(loader.findMission(3).get()), nullptr);
    EXPECT_FALSE(loader.findMission(99));
}

TEST(MissionLoader, TextsOutsideTheTablesParseAsScoreAndTrick) {
    // Matching is case-sensitive: "Thunder" falls back to Score although "thunder" is known.
    const std::pair<const char*, MissionEventType> events[] = {
        {"score", MissionEventType::Score},
        {"catapult", MissionEventType::Catapult},
        {"distance", MissionEventType::Distance},
        {"backflip", MissionEventType::Backflip},
        {"horse", MissionEventType::Horse},
        {"glider", MissionEventType::Glider},
        {"slide", MissionEventType::Slide},
        {"thunder", MissionEventType::Thunder},
        {"crash", MissionEventType::Crash},
        {"adrenaline", MissionEventType::Adrenaline},
        {"sprint", MissionEventType::Sprint},
        {"jump", MissionEventType::Jump},
        {"treasure", MissionEventType::Treasure},
        {"Thunder", MissionEventType::Score},
        {"", MissionEventType::Score},
    };
    for (const auto& [text, event] : events) {
        EXPECT_EQ(MissionLoader::parseMissionEventType(text), event) << text;
    }
    EXPECT_EQ(MissionLoader::parseMissionType("reach"), MissionType::Reach);
    EXPECT_EQ(MissionLoader::parseMissionType("collect"), MissionType::Collect);
    EXPECT_EQ(MissionLoader::parseMissionType("trick"), MissionType::Trick);
    EXPECT_EQ(MissionLoader::parseMissionType("Reach"), MissionType::Trick);
    // The result is true for multi-run, which is also the fallback for a text that is neither
    // word.
    EXPECT_FALSE(MissionLoader::parseMissionDuration("single-run"));
    EXPECT_TRUE(MissionLoader::parseMissionDuration("multi-run"));
    EXPECT_TRUE(MissionLoader::parseMissionDuration(""));
}

TEST(MissionLoader, BrokenTablesAreLoggedAndReadAsDefaults) {
    struct Case {
        const char* text;
        size_t missions;
        const char* logged;
    };
    // An entry that is not an object is dropped, hence 0 missions for [3], but an object with
    // absent or mistyped members is kept with defaults, hence 1 for [{}].
    const Case cases[] = {
        {"", 0, "is missing or empty"},
        {"{\"missions\":[", 0, "is not valid JSON"},
        {"[1,2]", 0, "has no \"missions\" array"},
        {"{\"missions\":{}}", 0, "has no \"missions\" array"},
        {"{\"missions\":[3]}", 0, "mission 0 is not an object"},
        {"{\"missions\":[{}]}", 1, "mission 0: \"goal\" is missing or not an integer, using 0"},
        {"{\"missions\":[{\"id\":\"7\"}]}", 1, "\"id\" is missing or not an integer"},
        {"{\"missions\":[{\"description\":5}]}", 1, "\"description\" is missing or not a string"},
        {"{\"missions\":[{\"event\":\"thunders\"}]}", 1, "unknown event \"thunders\""},
        {"{\"missions\":[{\"type\":\"collecting\"}]}", 1, "unknown type \"collecting\""},
        {"{\"missions\":[{\"goal\":1.5}]}", 1, "\"goal\" is missing or not an integer"},
    };
    for (const Case& c : cases) {
        // The capture has to exist before the loader, because the messages are logged while the
        // constructor parses the text.
        testsupport::LogCapture log;
        MissionLoader loader(c.text, "broken.json");
        EXPECT_EQ(loader.getMissions().size(), c.missions) << c.text;
        EXPECT_TRUE(log.contains(c.logged)) << c.text;
        EXPECT_TRUE(log.contains("broken.json")) << c.text;
    }
    MissionLoader loader("{\"missions\":[{}]}", "defaults");
    const auto& mission = *loader.getMissions().at(0);
    EXPECT_EQ(mission.id, 0);
    EXPECT_EQ(mission.event, MissionEventType::Score);
    EXPECT_EQ(mission.type, MissionType::Trick);
    EXPECT_EQ(mission.difficulty, 0);
    EXPECT_TRUE(mission.multiRun);
    EXPECT_EQ(mission.goal, 0);
    EXPECT_EQ(mission.reward, 0);
}

TEST(MissionLoader, RandomPicksComeFromTheRightList) {
    MissionLoader loader(table, "table");
    MissionLoader::setReseedFromClock(false);
    // Reseeding is switched off first, since it would override this fixed seed and make the 200
    // draws differ from run to run.
    srand48(5);
    std::set<int> easy;
    for (int i = 0; i < 200; ++i) {
        const auto mission = loader.randomMission(0);
        ASSERT_TRUE(mission);
        ASSERT_EQ(mission->difficulty, 0);
        // Both missions of difficulty 0 have id 1, so the jump one is recorded as -1 to tell them
        // apart. The set reaches size 2 only when both have been drawn.
        easy.insert(mission->event == MissionEventType::Jump ? -1 : mission->id);
        ASSERT_NE(loader.randomMission(5)->difficulty, 1);
    }
    EXPECT_EQ(easy.size(), 2u);
    MissionLoader empty("{\"missions\":[]}", "empty");
    EXPECT_FALSE(empty.randomMission(1));
    // The filter refuses every mission, so the draw must come back empty rather than hand out a
    // refused one.
    EXPECT_FALSE(loader.drawMission(0, [](const Mission&) { return false; }));
    MissionLoader::setReseedFromClock(true);
}

} // namespace
} // namespace tavelorn::missions
