/*
 * Lays many world segments end to end with the game's generator and checks that the ground under
 * the placed scenes follows the cosine they were built on. generate() chains the segments and
 * merges their parts into one Stretch; groundAt() reads the merged outline back at a chosen x, and
 * cosineGround() gives the drop expected there. Generator and check take their scene data from the
 * same library(), so a scene's distance and height cannot differ between the two. A second test,
 * disabled by default, writes such a stretch as JSON for the preview tool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/base/storage/FileUtils.h"
#include "modules/ComponentFactory.h"
#include "modules/TerrainSystem.h"
#include "modules/VectorComponent.h"
#include "rules/GameState.h"
#include "stage/ObstaclesLoader.h"

// The scenes are built on the ground the world generator lays under them: from their
// placement (x, y), a cosine down to (x + distance, y - height). Checked here against the
// generator itself, over a long generated stretch.

namespace {

const std::string assets = TAVELORN_ASSETS_DIR;

tavelorn::ObstaclesLoader& library() {
    // Loaded by the first caller and never freed, so references into it stay valid until the
    // process ends. The FileUtils lives only inside the lambda and the read callback refers to it,
    // so the loader must not keep that callback after load() returns.
    static tavelorn::ObstaclesLoader* loaded = [] {
        engine::FileUtils files;
        files.setDefaultResourceRootPath(assets);
        for (const char* folder : {"common/complex_obstacles/", "common/simple_obstacles/",
                                   "common/attachables/", "common/"}) {
            files.addSearchPath(folder);
        }
        auto* result = new tavelorn::ObstaclesLoader();
        result->load([&](const std::string& name) { return files.getStringFromFile(name); });
        return result;
    }();
    return *loaded;
}

// The parts of consecutive segments, joined in world coordinates. In obstacles and simpleObstacles
// z is no depth: it carries the scene's id as a float, negative for a catapult. The outline has to
// stay sorted by x, because groundAt() searches it by bisection.
struct Stretch {
    std::vector<tavelorn::Vec2> outline;
    std::vector<tavelorn::Vec3> obstacles;
    std::vector<tavelorn::Vec3> simpleObstacles;
    std::vector<tavelorn::Vec3> attachables;
    std::vector<tavelorn::Vec3> collectibles;
    std::vector<tavelorn::Vec2> checkpoints;
    tavelorn::Vec2 heroStart;
};

// One random engine serves the whole loop, so the same seed, mode and segment count ask for the
// same stretch again. Each segment gets a fresh component, which keeps the parts of earlier
// segments from being appended twice.
Stretch generate(bool tutorial, uint32_t seed, int segments) {
    tavelorn::GameState rules;
    rules.setObstacleLibrary(&library());
    auto system = std::make_shared<copperleaf::modules::TerrainSystem>(tutorial);
    std::mt19937 random(seed);
    Stretch out;
    for (int i = 0; i < segments; ++i) {
        auto v = std::make_shared<copperleaf::modules::VectorComponent>();
        copperleaf::modules::ComponentFactory::generateBase(system, v, system->currentPoint, rules,
                                                            random);
        // The next segment starts where this one ended; without this step each segment would be
        // generated from the same point and the merged outline would run back over itself.
        system->currentPoint = v->end;
        out.outline.insert(out.outline.end(), v->outline.begin(), v->outline.end());
        out.obstacles.insert(out.obstacles.end(), v->obstacles.begin(), v->obstacles.end());
        out.simpleObstacles.insert(out.simpleObstacles.end(), v->simpleObstacles.begin(),
                                   v->simpleObstacles.end());
        out.attachables.insert(out.attachables.end(), v->attachables.begin(), v->attachables.end());
        for (const tavelorn::Vec3& c : v->collectibles) {
            // Collectibles are stored one unit higher than the generator lists them; the other
            // parts are copied unchanged.
            out.collectibles.push_back({c.x, c.y + 1.0f, c.z});
        }
        out.checkpoints.insert(out.checkpoints.end(), v->checkpoints.begin(), v->checkpoints.end());
    }
    out.heroStart = system->heroStart;
    return out;
}

// The outline's height at x (samples are 0.5 apart; between them the outline is straight).
float groundAt(const std::vector<tavelorn::Vec2>& outline, float x) {
    // Finds the first sample strictly right of x, so a.x <= x < b.x and the division below never
    // meets a zero width, even if a sample is repeated. With samples (10, 2) and (10.5, 1), x =
    // 10.25 gives 1.5. An x before the first sample, or at or after the last one, gives NAN.
    const auto after = std::upper_bound(
        outline.begin(), outline.end(), x,
        [](float value, const tavelorn::Vec2& sample) { return value < sample.x; });
    if (after == outline.begin() || after == outline.end()) {
        return NAN;
    }
    const tavelorn::Vec2& a = *(after - 1);
    const tavelorn::Vec2& b = *after;
    return a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
}

float cosineGround(float distance, float height, float x) {
    // Drop relative to the scene's placement, 0 at its start and -height at its end. For distance
    // 20 and height 4 it is 0 at x = 0, -2 at x = 10 and -4 at x = 20.
    return -height / 2.0f * (1.0f - std::cos(3.14159265f * x / distance));
}

// Compares the ground with the scene's own cosine every 0.5 units along its distance. A mismatch
// is reported without stopping, so one run shows each bad sample; the trace adds which scene it
// was and where. checked grows by one for each scene looked at, not for each sample.
void expectOnTheirGround(const Stretch& stretch, const std::vector<tavelorn::Vec3>& placed,
                         bool simple, int& checked) {
    for (const tavelorn::Vec3& p : placed) {
        if (p.z < 0.0f) {
            continue; // a catapult, not a scene
        }
        // The id went through a float, so it is rounded to the nearest integer rather than cut
        // off.
        const int id = static_cast<int>(std::lround(p.z));
        const tavelorn::ObstacleValue& value =
            simple ? library().getSimpleObstacle(id) : library().getObstacle(id);
        SCOPED_TRACE((simple ? "simple " : "complex ") + std::to_string(id) + " at x " +
                     std::to_string(p.x));
        // The tutorial puts its simple obstacles 20 units into a longer piece: they are flat.
        for (float dx = 0.0f; dx <= value.distance; dx += 0.5f) {
            const float ground = groundAt(stretch.outline, p.x + dx);
            if (std::isnan(ground)) {
                continue; // beyond the stretch
            }
            // Subtracting p.y makes the ground relative to the placement, as cosineGround() is.
            // The outline is straight between samples while the cosine bends, so the two are
            // compared with a tolerance.
            EXPECT_NEAR(ground - p.y, cosineGround(value.distance, value.height, dx), 0.06f)
                << "at " << dx;
        }
        ++checked;
    }
}

} // namespace

TEST(WorldStretchTest, PlacedObstaclesLieOnTheGroundTheyWereMadeFor) {
    int checked = 0;
    for (bool tutorial : {true, false}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            const Stretch stretch = generate(tutorial, seed, 60);
            // With an empty outline groundAt() would give NAN everywhere and each sample would be
            // skipped, leaving nothing compared.
            ASSERT_FALSE(stretch.outline.empty());
            expectOnTheirGround(stretch, stretch.obstacles, false, checked);
            expectOnTheirGround(stretch, stretch.simpleObstacles, true, checked);
        }
    }
    // Counted over both modes and the three seeds together. It keeps the test from passing merely
    // because the generator placed few or no scenes.
    EXPECT_GT(checked, 100);
}

// Writes a generated stretch for tools/obstaclegen/preview.py stretch:
//   TAVELORN_STRETCH_OUT=stretch.json [TAVELORN_STRETCH_SEED=7] [TAVELORN_STRETCH_SEGMENTS=12]
//   [TAVELORN_STRETCH_TUTORIAL=1] stage_tests --gtest_also_run_disabled_tests
//   --gtest_filter='*DumpWorldStretch*'
TEST(WorldStretchTest, DISABLED_DumpWorldStretch) {
    const char* out = std::getenv("TAVELORN_STRETCH_OUT");
    ASSERT_NE(out, nullptr) << "set TAVELORN_STRETCH_OUT";
    const char* seed = std::getenv("TAVELORN_STRETCH_SEED");
    const char* segments = std::getenv("TAVELORN_STRETCH_SEGMENTS");
    const char* tutorial = std::getenv("TAVELORN_STRETCH_TUTORIAL");
    // Only the exact text "1" turns the tutorial on. Text that is not a number reads as 0 for the
    // seed and for the segments, and 0 segments give an empty outline and empty lists.
    const Stretch stretch =
        generate(tutorial && std::string(tutorial) == "1",
                 seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 1u,
                 segments ? std::atoi(segments) : 12);
    Json::Value root;
    root["version"] = 1;
    // Points are written as bare arrays, so a reader goes by position: x, y, then z. Catapults are
    // kept here with their negative z, unlike in the check above.
    auto list3 = [](const std::vector<tavelorn::Vec3>& items) {
        Json::Value list(Json::arrayValue);
        for (const tavelorn::Vec3& v : items) {
            Json::Value item(Json::arrayValue);
            item.append(v.x);
            item.append(v.y);
            item.append(v.z);
            list.append(item);
        }
        return list;
    };
    Json::Value outline(Json::arrayValue);
    for (const tavelorn::Vec2& v : stretch.outline) {
        Json::Value item(Json::arrayValue);
        item.append(v.x);
        item.append(v.y);
        outline.append(item);
    }
    root["outline"] = outline;
    root["obstacles"] = list3(stretch.obstacles);
    root["simpleObstacles"] = list3(stretch.simpleObstacles);
    root["attachables"] = list3(stretch.attachables);
    root["collectibles"] = list3(stretch.collectibles);
    Json::Value checkpoints(Json::arrayValue);
    for (const tavelorn::Vec2& v : stretch.checkpoints) {
        Json::Value item(Json::arrayValue);
        item.append(v.x);
        item.append(v.y);
        checkpoints.append(item);
    }
    root["checkpoints"] = checkpoints;
    Json::Value hero(Json::arrayValue);
    hero.append(stretch.heroStart.x);
    hero.append(stretch.heroStart.y);
    root["heroStart"] = hero;
    std::ofstream file(out);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    file << Json::writeString(writer, root) << "\n";
}
