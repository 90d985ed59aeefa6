/*
 * Checks how ObstaclesLoader reads its scene files, looks entries up by id and picks random ones.
 * Most tests feed it made-up JSON through a reader callback, which load() calls with a file name
 * and whose returned text becomes the entry. The results are read back through the getters, and
 * random picks take a seeded std::mt19937, so runs repeat. The last test calls load() without a
 * callback and reads the game's real assets through the shared FileUtils instead.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "engine/base/math/Random.h"
#include "engine/base/storage/FileUtils.h"
#include "stage/ObstaclesLoader.h"
#include "support/LogCapture.h"

namespace {

std::string sceneWith(float distance, float height) {
    return R"({"customProperties": [{"name": "distance", "float": )" + std::to_string(distance) +
           R"(}, {"name": "height", "float": )" + std::to_string(height) +
           R"(}, {"name": "level", "int": 2}], "body": [{"type": 0}]})";
}

// A library whose every file is a small valid scene, its distance telling which file it is.
tavelorn::ObstaclesLoader makeLibrary(std::map<std::string, std::string> overrides = {}) {
    tavelorn::ObstaclesLoader library;
    // Counts only the files that are not overridden, in the order the loader asks for them.
    // Without overrides the first complex file gets distance 100 and simple obstacle 12 gets 100 +
    // 57 + 12 = 169; an override lowers the distances after it by one.
    int n = 0;
    library.load([&](const std::string& name) {
        if (auto it = overrides.find(name); it != overrides.end()) {
            return it->second;
        }
        return sceneWith(static_cast<float>(100 + n++), 1.0f);
    });
    return library;
}

// A seed whose first draw for the range is `value`.
uint32_t seedDrawing(int lo, int hi, int value) {
    // Tries seeds from 1 upwards until one fits, so `value` must lie between lo and hi inclusive;
    // otherwise the loop would not end.
    for (uint32_t seed = 1;; ++seed) {
        std::mt19937 random(seed);
        if (engine::Random::intRange(random, lo, hi) == value) {
            return seed;
        }
    }
}

} // namespace

TEST(ObstaclesLoaderTest, ReadsEveryFileUnderItsId) {
    std::vector<std::string> asked;
    tavelorn::ObstaclesLoader library;
    library.load([&](const std::string& name) {
        asked.push_back(name);
        return sceneWith(40.0f, 12.0f);
    });
    ASSERT_EQ(library.allObstacles().size(), 57u);
    ASSERT_EQ(library.allSimpleObstacles().size(), 20u);
    EXPECT_EQ(asked.front(), "complex_obstacles/obstacle_1.1.json");
    EXPECT_EQ(asked[16], "complex_obstacles/obstacle_1.17.json");
    EXPECT_EQ(asked[17], "complex_obstacles/obstacle_2.1.json");
    EXPECT_EQ(asked[56], "complex_obstacles/obstacle_3.25.json");
    EXPECT_EQ(asked[57], "simple_obstacle_1.json");
    EXPECT_EQ(asked[76], "simple_obstacle_20.json");
    EXPECT_EQ(asked.back(), "troy_horse.json");
    // Ids count from 0 across all levels while file names count from 1 within a level, so
    // obstacle_2.1 is id 17 and id 31 below is obstacle_2.15.
    for (size_t i = 0; i < 57; ++i) {
        EXPECT_EQ(library.allObstacles()[i].id, static_cast<int>(i));
    }
    const tavelorn::ObstacleValue& value = library.getObstacle(31);
    EXPECT_EQ(value.id, 31);
    EXPECT_FLOAT_EQ(value.distance, 40.0f);
    EXPECT_FLOAT_EQ(value.height, 12.0f);
    EXPECT_EQ(value.intValue, 2);
    EXPECT_TRUE(value.json.isObject());
    EXPECT_TRUE(library.getAttachable(0).isObject());
}

TEST(ObstaclesLoaderTest, SceneProperties) {
    struct Case {
        const char* what;
        const char* json;
        int intValue;
        float distance;
        float height;
    };
    // A float given as a string holds the hex bits of an IEEE 754 single: 42220000 has exponent
    // 132 - 127 = 5 and significand 1.265625, so 32 * 1.265625 = 40.5. A plain number such as 12
    // is taken as it is. Of the ints 4 and 9 the later one stays.
    const Case cases[] = {
        {"no properties", R"({"body": []})", 0, 0.0f, 0.0f},
        {"hex floats, last int wins whatever its name",
         R"({"customProperties": [{"name": "a", "int": 4}, {"name": "distance", "float": "42220000"},
             {"name": "height", "float": 12}, {"name": "b", "int": 9}, {"name": "other", "float": 3}]})",
         9, 40.5f, 12.0f},
        {"a distance that is not a float is ignored",
         R"({"customProperties": [{"name": "distance", "string": "40"}]})", 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        tavelorn::ObstaclesLoader library;
        std::vector<tavelorn::ObstacleValue> list;
        library.readObstacle(list, c.json, 3, "case");
        ASSERT_EQ(list.size(), 1u) << c.what;
        EXPECT_EQ(list[0].id, 3) << c.what;
        EXPECT_EQ(list[0].intValue, c.intValue) << c.what;
        EXPECT_FLOAT_EQ(list[0].distance, c.distance) << c.what;
        EXPECT_FLOAT_EQ(list[0].height, c.height) << c.what;
    }
}

TEST(ObstaclesLoaderTest, BrokenFilesBecomeEmptyEntriesAndAreLogged) {
    // Has to exist before the library is made, because the messages checked at the end are logged
    // during the load.
    testsupport::LogCapture log;
    const tavelorn::ObstaclesLoader library = makeLibrary({
        {"complex_obstacles/obstacle_1.2.json", ""},
        {"complex_obstacles/obstacle_1.3.json", "{\"body\": [ {"},
        {"complex_obstacles/obstacle_2.4.json",
         R"({"customProperties": [{"name": "distance", "float": 40}],
             "body": [{"type": 2, "fixture": [{"polygon": {"vertices": {"x": [0, 1, 2], "y": [0, 0, 0]}}}]}]})"},
        {"troy_horse.json", "nonsense"},
    });
    // A broken file still takes its slot, so the ids after it do not shift: obstacle_2.4 stays 17
    // + 3 = 20.
    ASSERT_EQ(library.allObstacles().size(), 57u);
    for (int id : {1, 2, 20}) {
        const tavelorn::ObstacleValue& value = library.getObstacle(id);
        EXPECT_EQ(value.id, id);
        EXPECT_TRUE(value.json.isNull()) << id;
        // The scene of id 20 does give a distance of 40, but its polygon (0,0), (1,0), (2,0) lies
        // on one line and has no area. That rejects the whole scene, so its properties go too.
        EXPECT_EQ(value.distance, 0.0f) << id;
    }
    EXPECT_TRUE(library.getObstacle(3).json.isObject());
    EXPECT_TRUE(library.getAttachable(0).isNull());
    EXPECT_TRUE(log.contains("obstacle scene complex_obstacles/obstacle_1.2.json: missing"));
    EXPECT_TRUE(log.contains("complex_obstacles/obstacle_1.3.json: not valid JSON"));
    EXPECT_TRUE(log.contains("complex_obstacles/obstacle_2.4.json: body 0: fixture 0: degenerate"));
    EXPECT_TRUE(log.contains("troy_horse.json: not valid JSON"));
}

TEST(ObstaclesLoaderTest, LookupsFallBackToTheFirstEntry) {
    const tavelorn::ObstaclesLoader library = makeLibrary();
    EXPECT_EQ(library.getObstacle(57).id, 0);
    EXPECT_EQ(library.getObstacle(-1).id, 0);
    EXPECT_EQ(library.getSimpleObstacle(19).id, 19);
    EXPECT_EQ(library.getSimpleObstacle(20).id, 0);
    EXPECT_EQ(&library.getAttachable(5), &library.getAttachable(0));

    // Before loading there is nothing to fall back on: an empty entry, never a crash.
    tavelorn::ObstaclesLoader empty;
    std::mt19937 random(1);
    EXPECT_TRUE(empty.getObstacle(3).json.isNull());
    EXPECT_TRUE(empty.getRandomObstacle(2, random).json.isNull());
    EXPECT_TRUE(empty.getRandomObstacle(4, random).json.isNull());
    EXPECT_TRUE(empty.getRandomSimpleObstacle(random).json.isNull());
    EXPECT_TRUE(empty.getAttachable(0).isNull());
}

TEST(ObstaclesLoaderTest, RandomPicksStayInTheirLevelAndNeverRepeat) {
    tavelorn::ObstaclesLoader library = makeLibrary();
    std::mt19937 random(7);
    const struct {
        int level;
        int first;
        int last;
    } ranges[] = {{1, 0, 16}, {2, 17, 31}, {3, 32, 56}};
    for (const auto& range : ranges) {
        int previous = -1;
        std::vector<int> seen(57, 0);
        for (int i = 0; i < 2000; ++i) {
            const int id = library.getRandomObstacle(range.level, random).id;
            // The range checks are ASSERTs because a failure has to leave the test before `id` is
            // used as an index into `seen`.
            ASSERT_GE(id, range.first);
            ASSERT_LE(id, range.last);
            ASSERT_NE(id, previous);
            previous = id;
            ++seen[static_cast<size_t>(id)];
        }
        // 2000 picks over at most 25 ids average 80 or more each, so an id with no hits points to
        // a pick that cannot reach it.
        for (int id = range.first; id <= range.last; ++id) {
            EXPECT_GT(seen[static_cast<size_t>(id)], 0) << id;
        }
    }
    // Level 4 (and anything else) picks over the whole list.
    std::vector<int> seen(57, 0);
    for (int i = 0; i < 5000; ++i) {
        ++seen[static_cast<size_t>(library.getRandomObstacle(4, random).id)];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[56], 0);

    int previous = -1;
    for (int i = 0; i < 2000; ++i) {
        const int id = library.getRandomSimpleObstacle(random).id;
        ASSERT_GE(id, 0);
        ASSERT_LE(id, 19);
        ASSERT_NE(id, previous);
        previous = id;
    }
}

TEST(ObstaclesLoaderTest, ARepeatedPickMovesToItsNeighbour) {
    struct Case {
        int level;
        int lo;
        int hi;
        int drawn;
        int expected;
    };
    // The top of a range steps down, anything else steps up.
    const Case cases[] = {{1, 0, 16, 16, 15}, {1, 0, 16, 4, 5}, {3, 32, 56, 56, 55}};
    for (const Case& c : cases) {
        // A fresh library for each case, since the loader remembers its last pick and one left
        // from an earlier case could change the first pick here.
        tavelorn::ObstaclesLoader library = makeLibrary();
        const uint32_t seed = seedDrawing(c.lo, c.hi, c.drawn);
        std::mt19937 first(seed);
        EXPECT_EQ(library.getRandomObstacle(c.level, first).id, c.drawn);
        // The same seed draws the same number again, which now repeats the last pick. The limit is
        // the top of the level's own range: 16 in level 1 becomes 15, not 17, which belongs to
        // level 2.
        std::mt19937 again(seed);
        EXPECT_EQ(library.getRandomObstacle(c.level, again).id, c.expected);
    }
}

TEST(ObstaclesLoaderTest, TheRunRulesSeeIdLengthAndDrop) {
    tavelorn::ObstaclesLoader library = makeLibrary();
    std::mt19937 random(3);
    tavelorn::ObstacleLibrary& rules = library;
    const tavelorn::ObstacleChoice choice = rules.randomObstacle(2, random);
    EXPECT_EQ(choice.distance, library.getObstacle(choice.id).distance);
    EXPECT_EQ(choice.height, 1.0f);
    EXPECT_EQ(rules.simpleObstacle(12).id, 12);
    EXPECT_EQ(rules.simpleObstacle(12).distance, library.getSimpleObstacle(12).distance);
}

TEST(ObstaclesLoaderTest, LoadReadsThroughTheEngineSearchPaths) {
    // FileUtils is one shared instance, so its root and search paths are saved and put back for
    // tests that run later in the process.
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string previousRoot = files.getDefaultResourceRootPath();
    const std::vector<std::string> previousPaths = files.getSearchPaths();
    files.setDefaultResourceRootPath(TAVELORN_ASSETS_DIR);
    files.setSearchPaths({"common/complex_obstacles/", "common/simple_obstacles/",
                          "common/attachables/", "common/"});
    tavelorn::ObstaclesLoader library;
    library.load();
    // Restored before the first ASSERT, which could otherwise leave the test with the changed
    // paths still set.
    files.setDefaultResourceRootPath(previousRoot);
    files.setSearchPaths(previousPaths);
    ASSERT_EQ(library.allObstacles().size(), 57u);
    for (const tavelorn::ObstacleValue& value : library.allObstacles()) {
        // A broken file leaves a distance of 0, so this also shows that real scenes were read.
        EXPECT_GT(value.distance, 0.0f) << value.id;
    }
    EXPECT_GT(library.getSimpleObstacle(19).distance, 0.0f);
    EXPECT_TRUE(library.getAttachable(0).isObject());
}
