// The scenery of a run on the recording device (no GPU).
// - BM_SceneryFrame: CPU time per frame for a run's scenery standing still, 240 sprites along
//   a stretch three views wide (two thirds of them out of view), as plain sprites (each frame
//   transforms its rectangle to cull it) beside pooled Sprite2D (each keeps its world box).
// - BM_SceneryExchange: one segment exchange of the five scenery handlers (the terrain's
//   plants, and plants and temples on both hill layers) over generated streams: pop every
//   handler, push the next segments, end the frame; with the sprites made per exchange.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/render/pipeline/Camera.h"
#include "engine/render/pipeline/CameraFlag.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/sprites/Sprite2D.h"
#include "engine/render/sprites/SpriteFrame.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/render/textures/Texture2D.h"
#include "modules/BackgroundSystem.h"
#include "modules/SegmentBuilder.h"
#include "modules/TerrainSystem.h"
#include "rules/GameState.h"
#include "stage/ArchitectureHandler.h"
#include "stage/NatureHandler.h"

namespace {

// Set 0.44 apart from x = -53, the sprites end at 239 * 0.44 - 53 = 52.16, a stretch of about 105
// units. A change here alters its length too, and with it the share that is out of view.
constexpr int SPRITES = 240;
// The camera's flag and the masks of the sprites and handlers all come from this one value, so
// they cannot drift apart.
constexpr auto WORLD = engine::CameraFlag::USER2;
// From 15 units away a 67 degree view is 2 * 15 * tan(33.5°), about 19.9 units high, and at 16:9
// about 35 wide. The content at z = 0 and a little behind it lies beyond the near plane at 10.
constexpr float CAMERA_Z = 15.0f;

// A recording device, the fog shaders and every scenery frame (one shared texture).
void setUp() {
    // The static runs this block once per process, on the first call; later calls go straight to
    // the director below. The frames must be in the cache before a sprite or handler asks for one
    // by name.
    static const bool ready = [] {
        engine::setLogSink([](const std::string&) {});
        engine::FileUtils::getInstance().addSearchPath(TAVELORN_ASSETS_DIR "/common/shaders");
        auto* texture = new engine::Texture2D();
        // Four bytes for each pixel, to match the 128 by 128 size passed to initWithData.
        const std::vector<uint8_t> pixels(128 * 128 * 4, 200);
        texture->initWithData(pixels.data(), 128, 128);
        std::vector<std::string> names(tavelorn::NatureHandler::SPRITE_NAMES.begin(),
                                       tavelorn::NatureHandler::SPRITE_NAMES.end());
        // Both ends of the temple range are included.
        for (int n = tavelorn::ArchitectureHandler::first_temple;
             n <= tavelorn::ArchitectureHandler::last_temple; ++n) {
            names.push_back("temple_" + std::to_string(n) + ".png");
        }
        for (const std::string& name : names) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 128, 128)),
                name);
        }
        return true;
    }();
    (void)ready;
    // Kept outside the static block because each benchmark resets the director when it finishes,
    // so the next one has to prepare it again.
    BenchSetup::useRecordingDirector();
}

// Returns a scene that holds only the camera. The caller gives its content the WORLD mask, adds it
// and runs the scene.
engine::Scene* worldScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Camera* world = engine::Camera::createPerspective(67.0f, 16.0f / 9.0f, 10, 10000);
    world->setCameraFlag(WORLD);
    world->setPosition3D(engine::Vec3(0, 0, CAMERA_Z));
    scene->addChild(world);
    return scene;
}

// Both kinds go through the same calls with the same values, so the two results differ only by the
// sprite class. A new Kind has to offer all the setters used here.
template <typename Kind>
void BM_SceneryFrame(benchmark::State& state) {
    setUp();
    engine::Scene* scene = worldScene();
    // The view is some 35 units wide at the plants' distance: the stretch is three views.
    for (int i = 0; i < SPRITES; ++i) {
        // Cycles through the first six names, so SPRITE_NAMES must keep at least six entries.
        Kind* sprite = Kind::createWithSpriteFrameName(
            tavelorn::NatureHandler::SPRITE_NAMES[static_cast<size_t>(i) % 6]);
        // The 128 pixel frame becomes 128 * 0.03 = 3.84 units wide.
        sprite->setScale(0.03f);
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        // Nine tilts from -16 to 16 degrees in steps of 4, so the rectangles to cull are not all
        // upright.
        sprite->setRotation(static_cast<float>(i % 9) * 4.0f - 16.0f);
        // The cycles of 5 in height and 7 in depth differ in length, which keeps neighbours from
        // lining up: y goes from 0 to -4 and z from 0 to -0.6.
        sprite->setPosition3D(engine::Vec3(static_cast<float>(i) * 0.44f - 53.0f,
                                           -static_cast<float>(i % 5), -0.1f * (i % 7)));
        sprite->setCameraMask(static_cast<unsigned short>(WORLD));
        scene->addChild(sprite);
    }
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    // One pass before the timed loop, so that work done only on the first frame is not counted.
    director->mainLoop();
    for (auto _ : state) {
        director->mainLoop();
    }
    state.counters["sprites"] = SPRITES;
    director->reset();
}
BENCHMARK_TEMPLATE(BM_SceneryFrame, engine::Sprite)->Apply(BenchSetup::inFrames);
BENCHMARK_TEMPLATE(BM_SceneryFrame, engine::Sprite2D)->Apply(BenchSetup::inFrames);

// Three generated streams feed five handlers: the terrain goes to the foreground, and each hill
// layer goes to both a nature and an architecture handler. Each handler starts with two segments,
// and each iteration pops one and pushes one, so the load stays level however long the benchmark
// runs.
void BM_SceneryExchange(benchmark::State& state) {
    setUp();
    // The peak is kept by the class, not by this benchmark, so without the reset an earlier run's
    // peak could show up in pool_peak.
    engine::Sprite2D::resetPoolPeak();
    using copperleaf::modules::BackgroundSystem;
    using copperleaf::modules::SegmentBuilder;
    using copperleaf::modules::TerrainSystem;
    engine::Scene* scene = worldScene();
    tavelorn::NatureHandler* foreground = tavelorn::NatureHandler::create();
    tavelorn::NatureHandler* nearNature = tavelorn::NatureHandler::create();
    tavelorn::ArchitectureHandler* nearArchitecture = tavelorn::ArchitectureHandler::create();
    tavelorn::NatureHandler* farNature = tavelorn::NatureHandler::create();
    tavelorn::ArchitectureHandler* farArchitecture = tavelorn::ArchitectureHandler::create();
    // Checked before any handler is used, since create can give null.
    if (!foreground || !nearNature || !nearArchitecture || !farNature || !farArchitecture) {
        state.SkipWithError("the scenery handlers could not be made (fog shader missing?)");
        return;
    }
    for (engine::Node* handler : std::vector<engine::Node*>{
             foreground, nearNature, nearArchitecture, farNature, farArchitecture}) {
        handler->setCameraMask(static_cast<unsigned short>(WORLD));
        scene->addChild(handler);
    }
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop();

    tavelorn::GameState rules;
    auto terrain = std::make_shared<TerrainSystem>(false);
    terrain->prototype = SegmentBuilder::terrainPrototype();
    auto nearLayer = std::make_shared<BackgroundSystem>(0.4f);
    nearLayer->prototype = SegmentBuilder::backgroundPrototype();
    auto farLayer = std::make_shared<BackgroundSystem>(1.0f);
    farLayer->prototype = SegmentBuilder::backgroundPrototype();
    // A fixed seed, so each call of this benchmark starts from the same sequence of numbers.
    std::mt19937 random(7);
    struct Segments {
        std::shared_ptr<copperleaf::modules::Entity> terrain, nearLayer, farLayer;
    };
    // Generated ahead, as the producer does on its own thread: only the stage work is timed.
    std::vector<Segments> ready;
    // Refills the list with 64 sets. The systems, rules and random engine are captured by
    // reference, so a new batch carries on with them instead of starting over.
    auto generate = [&] {
        ready.clear();
        for (int i = 0; i < 64; ++i) {
            Segments s;
            // The terrain comes first because both background segments are built from it.
            s.terrain = SegmentBuilder::buildTerrain(terrain, rules, random);
            s.nearLayer = SegmentBuilder::buildBackground(nearLayer, s.terrain, random);
            s.farLayer = SegmentBuilder::buildBackground(farLayer, s.terrain, random);
            ready.push_back(s);
        }
    };
    size_t next = 0;
    auto push = [&] {
        // There is no bounds check here: the caller must make sure that next is below
        // ready.size().
        const Segments& s = ready[next++];
        foreground->push(s.terrain);
        nearNature->push(s.nearLayer);
        nearArchitecture->push(s.nearLayer);
        farNature->push(s.farLayer);
        farArchitecture->push(s.farLayer);
    };
    generate();
    // Two segments per handler before timing starts, so the first pop still leaves one behind.
    // They use up two of the first 64 sets, so the first refill comes after 62 exchanges and later
    // ones after 64.
    push();
    push();
    size_t made = 0;
    size_t exchanges = 0;
    for (auto _ : state) {
        // Has to come before push, which would otherwise read past the end of the list. Generation
        // is kept out of the measured time.
        if (next == ready.size()) {
            state.PauseTiming();
            generate();
            next = 0;
            state.ResumeTiming();
        }
        foreground->pop();
        nearNature->pop();
        nearArchitecture->pop();
        farNature->pop();
        farArchitecture->pop();
        push();
        director->mainLoop();
        // Counts the last group of each handler after the push; the older group was counted when
        // it was last itself.
        made += foreground->getSpriteGroups().back().size() +
                nearNature->getSpriteGroups().back().size() +
                nearArchitecture->getSpriteGroups().back().size() +
                farNature->getSpriteGroups().back().size() +
                farArchitecture->getSpriteGroups().back().size();
        ++exchanges;
    }
    // The lower bound of 1 avoids a division by zero when no exchange ran.
    state.counters["sprites_per_exchange"] =
        static_cast<double>(made) / static_cast<double>(std::max<size_t>(exchanges, 1));
    state.counters["pool_peak"] = static_cast<double>(engine::Sprite2D::getPoolPeak());
    director->reset();
}
BENCHMARK(BM_SceneryExchange)->Apply(BenchSetup::inFrames);

} // namespace
