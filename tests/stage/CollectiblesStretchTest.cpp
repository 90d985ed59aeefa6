// The fixed pools against long generated stretches of the real world (the game's obstacle
// scenes, several seeds): segments go through the collectibles handler as the gameplay layer
// sends them (two on stage, a pop before each push). The pools must hold what two segments
// on stage need at once: the handler's own coins, hands and halos, and the ones the
// obstacles handler makes from the scenes' "collectible" and "strength" bodies (and a chest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <string>

#include <json/json.h>

#include "CollectiblesFixture.h"
#include "engine/base/objects/AutoreleasePool.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "modules/CollectibleComponent.h"
#include "modules/ObstaclesComponent.h"
#include "modules/SegmentBuilder.h"
#include "modules/TerrainSystem.h"
#include "rules/GameState.h"
#include "stage/CollectiblesHandler.h"
#include "stage/ObstacleValue.h"
#include "stage/ObstaclesHandler.h"
#include "stage/ObstaclesLoader.h"
#include "stage/PooledSprite.h"
#include "stage/PooledSprite3D.h"

namespace collectiblestest {
namespace {

// Loaded on the first call and kept for the rest of the process, because the game states and the
// obstacles handler are given a plain pointer to it. It reads through a FileUtils of its own, so
// these search paths do not reach the shared instance that other tests use.
tavelorn::ObstaclesLoader& library() {
    static tavelorn::ObstaclesLoader* loaded = [] {
        engine::FileUtils files;
        files.setDefaultResourceRootPath(TAVELORN_ASSETS_DIR);
        for (const char* folder : {"common/complex_obstacles/", "common/simple_obstacles/",
                                   "common/attachables/", "common/"}) {
            files.addSearchPath(folder);
        }
        auto* result = new tavelorn::ObstaclesLoader();
        // The callback holds files by reference, and files ends with this lambda, so the loading
        // has to be finished when load returns.
        result->load([&](const std::string& name) { return files.getStringFromFile(name); });
        return result;
    }();
    return *loaded;
}

// Pool slots wanted, one count for each pool. A hand needs a slot in both, a coin only a model,
// and the chest only a halo.
struct Need {
    size_t models = 0; // coins and hands
    size_t halos = 0;  // behind hands and the chest
};

// What one obstacle scene puts on stage.
Need sceneNeed(const tavelorn::ObstacleValue& scene) {
    Need need;
    for (const Json::Value& body : scene.json["body"]) {
        // A body without custom properties gives a JSON null here, which the loop walks zero
        // times.
        for (const Json::Value& property : body["customProperties"]) {
            if (property["name"].asString() != "obstacle_type") {
                continue;
            }
            const std::string type = property["string"].asString();
            // "strength" is matched on both lines because a hand takes a model and a halo. A scene
            // with three "collectible" bodies, one "strength" and one "treasure" comes to 4 models
            // and 2 halos.
            need.models += type == "collectible" || type == "strength" ? 1 : 0;
            need.halos += type == "strength" || type == "treasure" ? 1 : 0;
        }
    }
    return need;
}

// Adds the segment's own items to what its obstacle scenes bring. A component the segment lacks
// adds nothing.
Need segmentNeed(const copperleaf::modules::Entity& segment) {
    Need need;
    if (auto items = segment.findComponent<copperleaf::modules::CollectibleComponent>()) {
        for (const tavelorn::Vec3& item : items->items) {
            // An item's z is its kind and not a depth: 0 is a coin, 1 a hand. Both take a model,
            // and any other value is left out of the count.
            need.models += item.z == 0.0f || item.z == 1.0f ? 1 : 0;
            need.halos += item.z == 1.0f ? 1 : 0;
        }
    }
    if (auto obstacles = segment.findComponent<copperleaf::modules::ObstaclesComponent>()) {
        for (const tavelorn::Vec3& o : obstacles->obstacles) {
            // An obstacle's z carries the scene's number as a float. Rounding keeps a value such
            // as 2.9999 at scene 3, where a plain cast would cut it to 2.
            const Need scene = sceneNeed(library().getObstacle(static_cast<int>(std::lround(o.z))));
            need.models += scene.models;
            need.halos += scene.halos;
        }
        for (const tavelorn::Vec3& o : obstacles->simpleObstacles) {
            // A negative z names no scene, so it must be skipped before the lookup below.
            if (o.z < 0.0f) {
                continue; // a catapult
            }
            const Need scene =
                sceneNeed(library().getSimpleObstacle(static_cast<int>(std::lround(o.z))));
            need.models += scene.models;
            need.halos += scene.halos;
        }
    }
    return need;
}

using CollectiblesStretchTest = CollectiblesFixture;

// Computes the need from the segment data, since only the collectibles handler runs here and the
// pools never see the obstacle scenes' share. Two modes, five seeds and 200 segments make 2000
// segments in all.
TEST_F(CollectiblesStretchTest, ThePoolsHoldEverythingTwoSegmentsOnStageNeed) {
    ASSERT_FALSE(library().allObstacles().empty());
    constexpr int segments_per_run = 200;
    tavelorn::PooledSprite3D::Pool::resetCounts();
    tavelorn::PooledSprite::Pool::resetCounts();
    // Slots may already be taken when the test starts, so the check after each stretch compares
    // with this number and not with zero.
    const size_t modelsBefore = tavelorn::PooledSprite3D::Pool::inUse();
    Need most;
    for (const bool tutorial : {true, false}) {
        for (const uint32_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
            tavelorn::GameState rules;
            rules.setObstacleLibrary(&library());
            auto system = std::make_shared<copperleaf::modules::TerrainSystem>(tutorial);
            system->prototype = copperleaf::modules::SegmentBuilder::terrainPrototype();
            std::mt19937 random(seed);
            std::deque<Need> onStage;
            for (int i = 0; i < segments_per_run; ++i) {
                auto segment =
                    copperleaf::modules::SegmentBuilder::buildTerrain(system, rules, random);
                ASSERT_TRUE(segment);
                // From the third segment on, the oldest goes before the new one comes, so onStage
                // mirrors the handler's groups and never holds more than two.
                if (onStage.size() == 2) {
                    handler_->pop();
                    onStage.pop_front();
                }
                handler_->push(segment);
                onStage.push_back(segmentNeed(*segment));
                Need now;
                for (const Need& n : onStage) {
                    now.models += n.models;
                    now.halos += n.halos;
                }
                // The two maxima are kept apart and may come from different moments: pairs needing
                // 10 models with 1 halo and 6 models with 3 halos give 10 and 3. That is right for
                // pools that fill independently.
                most.models = std::max(most.models, now.models);
                most.halos = std::max(most.halos, now.halos);
            }
            while (!handler_->getBodyGroups().empty()) {
                handler_->pop();
            }
            // A pop alone need not free the slots; the frame lets the popped nodes go before the
            // count is read.
            frames(1);
            EXPECT_EQ(tavelorn::PooledSprite3D::Pool::inUse(), modelsBefore);
        }
    }
    std::printf("most on stage at once: %zu models (pool of %zu), %zu halos (pool of %zu)\n",
                most.models, tavelorn::PooledSprite3D::pool_size, most.halos,
                tavelorn::PooledSprite::pool_size);
    RecordProperty("most_models_on_stage", static_cast<int>(most.models));
    RecordProperty("most_halos_on_stage", static_cast<int>(most.halos));
    // Without this, a generator that made no pick-ups would pass the limits below with nothing
    // tested.
    EXPECT_GT(most.models, 0u) << "the stretches hold pick-ups";
    EXPECT_LE(most.models, tavelorn::PooledSprite3D::pool_size);
    EXPECT_LE(most.halos, tavelorn::PooledSprite::pool_size);
    EXPECT_EQ(tavelorn::PooledSprite3D::Pool::overflows(), 0u);
    EXPECT_EQ(tavelorn::PooledSprite::Pool::overflows(), 0u);
}

// The same stretches with the obstacles handler beside the collectibles handler, as in a run:
// the scenes' coins, hands and halos come from the same pools, and a segment's pop gives its
// slots back once the frame lets its nodes go. What the pools held at most is measured, not
// counted from the scenes.
TEST_F(CollectiblesStretchTest, ThePoolsHoldTheObstacleScenesPickUpsToo) {
    ASSERT_FALSE(library().allObstacles().empty());
    engine::FileUtils::getInstance().addSearchPath(TAVELORN_ASSET_DIR "/common/sheets");
    ASSERT_TRUE(
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("gameplay_sheets_0.plist"));
    tavelorn::ObstaclesHandler* obstacles =
        tavelorn::ObstaclesHandler::createWithWorld(&world_, nullptr, state_, &library());
    ASSERT_NE(obstacles, nullptr);
    scene_->addChild(obstacles);
    // Taken before any segment is pushed: the baselines are subtracted from the peaks and must be
    // met again at the end. With 2 slots in use here and a peak of 30, the stretches took 28.
    const size_t modelsBefore = tavelorn::PooledSprite3D::Pool::inUse();
    const size_t halosBefore = tavelorn::PooledSprite::Pool::inUse();
    tavelorn::PooledSprite3D::Pool::resetCounts();
    tavelorn::PooledSprite::Pool::resetCounts();
    for (const uint32_t seed : {1u, 7u, 42u}) {
        tavelorn::GameState rules;
        rules.setObstacleLibrary(&library());
        auto system = std::make_shared<copperleaf::modules::TerrainSystem>(false);
        system->prototype = copperleaf::modules::SegmentBuilder::terrainPrototype();
        std::mt19937 random(seed);
        for (int i = 0; i < 200; ++i) {
            auto segment = copperleaf::modules::SegmentBuilder::buildTerrain(system, rules, random);
            ASSERT_TRUE(segment);
            // Both handlers are pushed and popped together, so the size of one stands for both.
            if (handler_->getBodyGroups().size() == 2) {
                handler_->pop();
                obstacles->pop();
                // No frame runs inside this loop, so the pool is cleared by hand to let the popped
                // nodes go. Otherwise they would still hold slots during the next push, and the
                // peak would count more than two segments.
                engine::AutoreleasePool::getInstance().clear();
            }
            handler_->push(segment);
            obstacles->push(segment);
        }
        while (!handler_->getBodyGroups().empty()) {
            handler_->pop();
            obstacles->pop();
        }
        engine::AutoreleasePool::getInstance().clear();
    }
    // The handler leaves the scene and a frame passes before the final counts, so that a slot
    // still taken then is one that was not given back.
    obstacles->removeFromParent();
    frames(1);
    const size_t models = tavelorn::PooledSprite3D::Pool::peak() - modelsBefore;
    const size_t halos = tavelorn::PooledSprite::Pool::peak() - halosBefore;
    std::printf("both handlers, most taken at once: %zu models (pool of %zu), %zu halos (pool "
                "of %zu)\n",
                models, tavelorn::PooledSprite3D::pool_size, halos,
                tavelorn::PooledSprite::pool_size);
    RecordProperty("most_models_taken", static_cast<int>(models));
    RecordProperty("most_halos_taken", static_cast<int>(halos));
    EXPECT_GT(models, 0u);
    EXPECT_EQ(tavelorn::PooledSprite3D::Pool::overflows(), 0u);
    EXPECT_EQ(tavelorn::PooledSprite::Pool::overflows(), 0u);
    EXPECT_EQ(tavelorn::PooledSprite3D::Pool::inUse(), modelsBefore);
    EXPECT_EQ(tavelorn::PooledSprite::Pool::inUse(), halosBefore);
}

} // namespace
} // namespace collectiblestest
