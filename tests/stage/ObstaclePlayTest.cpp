#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "play/CourseRunner.h"
#include "play/CourseSolver.h"
#include "stage/ObstaclesLoader.h"

// Every obstacle scene can be passed by a skilled player: the game's own hero gets through each
// one at the speeds it is met at with the taps recorded in data/obstacle_solutions.json.
// A tap is given when the hero reaches its x. The recorded taps come from the (slow, disabled)
// solver test below, which keeps the taps that still pass; rerun it after changing a scene:
//   stage_tests --gtest_also_run_disabled_tests --gtest_filter='*SolveEveryScene*'
// with TAVELORN_SOLUTIONS_OUT set to the file to write, and TAVELORN_SOLVE_ONLY to words of the
// courses to look at ("obstacle_2.9 obstacle_3.1.json@3"; the others are copied).

namespace {

const std::string assets = TAVELORN_ASSETS_DIR;
const std::string solutionsFile = TAVELORN_STAGE_TEST_DATA "/obstacle_solutions.json";

Json::Value readJson(const std::string& path) {
    std::ifstream in(path);
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    if (!Json::parseFromStream(builder, in, &value, &errors)) {
        ADD_FAILURE() << path << ": " << errors;
    }
    return value;
}

struct Course {
    std::string file; // under assets/common/
    int level;        // hero level whose speed it is run at
    // One course of each scene, at the speed it is met at most, is played in every test run;
    // the others, and the taps played a little early and late, in the full sweep.
    bool quick = false;
};

// TAVELORN_PLAY_SWEEP=1 (scripts/play-sweep.sh) plays every course with its nudged taps.
bool fullSweep() {
    const char* sweep = std::getenv("TAVELORN_PLAY_SWEEP");
    return sweep != nullptr && std::string(sweep) == "1";
}

// Complex obstacles of world level n are met at hero level n, at n - 1 where the two levels
// change close together, at n + 1 when one lies across the change, and every scene at hero
// level 3 once world level 4 picks from them all.
std::vector<Course> courses() {
    std::vector<Course> out;
    const std::vector<std::string> complex = tavelorn::ObstaclesLoader::complexFileNames();
    for (size_t i = 0; i < complex.size(); ++i) {
        const int level = i < 17 ? 1 : (i < 32 ? 2 : 3);
        for (int hero = std::max(1, level - 1); hero <= 3; ++hero) {
            out.push_back({complex[i], hero, hero == level});
        }
    }
    const std::vector<std::string> simple = tavelorn::ObstaclesLoader::simpleFileNames();
    for (size_t i = 0; i < simple.size(); ++i) {
        // Met at every level: the quick check takes the speeds in turn.
        for (int hero = 1; hero <= 3; ++hero) {
            out.push_back({"simple_obstacles/" + simple[i], hero, hero == int(i % 3) + 1});
        }
    }
    return out;
}

std::string key(const Course& course) {
    return course.file + "@" + std::to_string(course.level);
}

std::map<std::string, std::vector<playcheck::Tap>> recordedTaps() {
    std::map<std::string, std::vector<playcheck::Tap>> out;
    const Json::Value root = readJson(solutionsFile);
    for (const Json::Value& run : root["runs"]) {
        std::vector<playcheck::Tap> taps;
        for (const Json::Value& tap : run["taps"]) {
            taps.push_back({tap[0].asFloat(), tap[1].asString()[0]});
        }
        out[run["scene"].asString() + "@" + std::to_string(run["level"].asInt())] = taps;
    }
    return out;
}

std::string describe(const std::vector<playcheck::Tap>& taps) {
    std::ostringstream out;
    for (const playcheck::Tap& tap : taps) {
        out << tap.action << "@" << tap.x << " ";
    }
    return out.str();
}

// Whether the key holds one of the space-separated words.
bool matchesAny(const std::string& key, const std::string& words) {
    std::istringstream in(words);
    std::string word;
    while (in >> word) {
        if (key.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool passesNudged(const Json::Value& scene, float speed, const std::vector<playcheck::Tap>& taps) {
    if (!playcheck::CourseRunner::run(scene, speed, taps).passed) {
        return false;
    }
    for (size_t i = 0; i < taps.size(); ++i) {
        for (float off : {-0.5f, 0.5f}) {
            std::vector<playcheck::Tap> moved = taps;
            moved[i].x += off;
            if (!playcheck::CourseRunner::run(scene, speed, moved).passed) {
                return false;
            }
        }
    }
    return true;
}

// Courses that pass only with a tap on the very frame, so their taps are not played early and
// late in the sweep; each says why.
const std::map<std::string, std::string> exact_courses = {
    {"complex_obstacles/obstacle_3.19.json@2",
     "the wooden horse throws him off at x 14 at 30 m/s, and he lands at x 72, four frames "
     "before the destructible piece at 73.6: only a jump on the landing frame clears it"},
};

// TAVELORN_PLAY_SHARD=i/n: this process plays every n-th scene from the i-th (the sweep runs
// several side by side).
bool inShard(size_t scene) {
    const char* shard = std::getenv("TAVELORN_PLAY_SHARD");
    int index = 0;
    int count = 1;
    if (shard == nullptr || std::sscanf(shard, "%d/%d", &index, &count) != 2 || count < 1) {
        return true;
    }
    return static_cast<int>(scene % static_cast<size_t>(count)) == index;
}

} // namespace

TEST(ObstaclePlayTest, EverySceneIsPassedWithItsRecordedTaps) {
    const auto recorded = recordedTaps();
    const bool sweep = fullSweep();
    std::string file;
    Json::Value scene;
    size_t scenes = 0;
    for (const Course& course : courses()) {
        if (course.file != file) {
            file = course.file;
            ++scenes;
            scene = Json::Value();
        }
        if (!(sweep || course.quick) || !inShard(scenes - 1)) {
            continue;
        }
        SCOPED_TRACE(key(course));
        const auto it = recorded.find(key(course));
        if (it == recorded.end()) {
            ADD_FAILURE() << "no recorded taps; run the solver";
            continue;
        }
        if (scene.isNull()) {
            scene = readJson(assets + "/common/" + course.file);
        }
        const float speed = playcheck::CourseRunner::heroSpeed(course.level);
        const playcheck::RunResult result = playcheck::CourseRunner::run(scene, speed, it->second);
        EXPECT_TRUE(result.passed) << result.why << " at x " << result.x << ", frame "
                                   << result.frame << " with taps " << describe(it->second);
        // A player is a little early or late: each tap still works half a metre (30 to 40 ms)
        // off.
        const auto exact = exact_courses.find(key(course));
        if (sweep && exact != exact_courses.end()) {
            std::printf("%s: taps not moved: %s\n", key(course).c_str(), exact->second.c_str());
            continue;
        }
        for (size_t i = 0; i < it->second.size() && result.passed && sweep; ++i) {
            for (float off : {-0.5f, 0.5f}) {
                std::vector<playcheck::Tap> moved = it->second;
                moved[i].x += off;
                const playcheck::RunResult nudged =
                    playcheck::CourseRunner::run(scene, speed, moved);
                EXPECT_TRUE(nudged.passed) << "tap " << i << " moved by " << off << ": "
                                           << nudged.why << " at x " << nudged.x;
            }
        }
    }
    EXPECT_EQ(scenes, 77u);
    playcheck::CourseRunner::releaseCaches();
}

TEST(ObstacleSolver, DISABLED_SolveEveryScene) {
    const char* only = std::getenv("TAVELORN_SOLVE_ONLY");
    const char* out = std::getenv("TAVELORN_SOLUTIONS_OUT");
    Json::Value root;
    root["version"] = 1;
    root["about"] = "Taps (the x the hero's body reaches, metres; J jump or S slide) that carry "
                    "the game's hero "
                    "through each obstacle scene at a hero level's speed; written by "
                    "ObstacleSolver.DISABLED_SolveEveryScene.";
    Json::Value runs(Json::arrayValue);
    const auto recorded = recordedTaps();
    for (const Course& course : courses()) {
        if (only && !matchesAny(key(course), only)) {
            if (auto it = recorded.find(key(course)); it != recorded.end()) {
                Json::Value run;
                run["scene"] = course.file;
                run["level"] = course.level;
                run["taps"] = Json::Value(Json::arrayValue);
                for (const playcheck::Tap& tap : it->second) {
                    Json::Value t(Json::arrayValue);
                    t.append(tap.x);
                    t.append(std::string(1, tap.action));
                    run["taps"].append(t);
                }
                runs.append(run);
            }
            continue;
        }
        const Json::Value scene = readJson(assets + "/common/" + course.file);
        const float speed = playcheck::CourseRunner::heroSpeed(course.level);
        playcheck::CourseSolver::Solution solution;
        // Taps that still pass, half a metre off either way too, are kept as they are.
        if (auto it = recorded.find(key(course));
            it != recorded.end() && passesNudged(scene, speed, it->second)) {
            solution.found = true;
            solution.taps = it->second;
            solution.result = playcheck::CourseRunner::run(scene, speed, it->second);
        } else {
            solution = playcheck::CourseSolver::solve(scene, speed);
        }
        std::ostringstream slack;
        for (float s : solution.slack) {
            slack << s << " ";
        }
        std::printf(
            "%-40s level %d  %s  taps %-28s slack %-14s thunders %d runs %d %s\n",
            course.file.c_str(), course.level, solution.found ? "passed" : "FAILED",
            describe(solution.taps).c_str(), slack.str().c_str(), solution.result.thunders,
            solution.runs,
            solution.found
                ? ""
                : (solution.result.why + " at x " + std::to_string(solution.result.x)).c_str());
        EXPECT_TRUE(solution.found) << key(course);
        if (solution.found) {
            Json::Value run;
            run["scene"] = course.file;
            run["level"] = course.level;
            run["taps"] = Json::Value(Json::arrayValue);
            for (const playcheck::Tap& tap : solution.taps) {
                Json::Value t(Json::arrayValue);
                t.append(tap.x);
                t.append(std::string(1, tap.action));
                run["taps"].append(t);
            }
            runs.append(run);
        }
    }
    root["runs"] = runs;
    playcheck::CourseRunner::releaseCaches();
    if (out) {
        std::ofstream file(out);
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        file << Json::writeString(writer, root) << "\n";
    }
}

// Plays one list of taps through one scene and prints the hero's path, for tuning a scene:
//   TAVELORN_TRY_SCENE=complex_obstacles/obstacle_2.3.json TAVELORN_TRY_LEVEL=2
//   TAVELORN_TRY_TAPS="S@-2 J@26" stage_tests --gtest_also_run_disabled_tests
//   --gtest_filter='*TryTaps*'
TEST(ObstacleSolver, DISABLED_TryTaps) {
    const char* file = std::getenv("TAVELORN_TRY_SCENE");
    const char* level = std::getenv("TAVELORN_TRY_LEVEL");
    const char* text = std::getenv("TAVELORN_TRY_TAPS");
    ASSERT_NE(file, nullptr);
    std::vector<playcheck::Tap> taps;
    std::istringstream in(text ? text : "");
    std::string word;
    while (in >> word) {
        taps.push_back({std::stof(word.substr(2)), word[0]});
    }
    const Json::Value scene = readJson(assets + "/common/" + file);
    const playcheck::RunResult result = playcheck::CourseRunner::run(
        scene, playcheck::CourseRunner::heroSpeed(level ? std::atoi(level) : 1), taps, true);
    const char* every = std::getenv("TAVELORN_TRY_EVERY");
    const size_t step = every ? static_cast<size_t>(std::max(1, std::atoi(every))) : 5;
    for (size_t i = 0; i < result.trace.size(); i += step) {
        std::printf("%s\n", result.trace[i].c_str());
    }
    std::printf("%s: %s at x %.2f frame %d, thunders %d\n", file,
                result.passed ? "passed" : "failed", result.x, result.frame, result.thunders);
    if (!result.passed) {
        std::printf("%s\n", result.why.c_str());
    }
    playcheck::CourseRunner::releaseCaches();
}
