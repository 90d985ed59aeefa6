// A frame of a whole run as the player sees it: the run's scene (the gameplay layer with the
// obstacles, pick-ups, the terrain's plants and both hill layers with their plants, temples and
// fog, and the heads-up display over it) on the recording device (no GPU), over the game's
// built assets and obstacle scenes, with silent audio and no tutorial. A small bot keeps the
// hero going (a press every half second, taps to get him up after a crash, and a jump now and
// then); a run that ends is replaced by a fresh one outside the timing.
//
// BM_FullRunFrame times whole frames (3,600, a minute of play). The goals: the renderer's share
// under 2 ms at the 99th percentile with fewer than 50 draw calls, and no pool miss. Its
// counters:
// - render_p99_us, render_max_us: the scene renderer's share of a frame (the tree's visit, the
//   culling and batching, and the submission of every draw to the device), 99th percentile and
//   worst over the frames timed (the worst is a run's last frame, where the rewarded-video
//   offer is drawn for the first time);
// - draw_calls_max: the most draw calls of one frame;
// - scenery_peak, models_peak: the most pooled scenery sprites (of 500) and pooled models (of
//   150) in use at once after the warm-up;
// - pool_misses: objects that found their pool full after the warm-up (a heap allocation, or a
//   plant or temple not made): 0 when the pools hold everything;
// - runs, distance: the runs played while timing and how far the last one got.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "app/GameScene.h"
#include "app/shared/AssetFolders.h"
#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scene/SceneRenderer.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/sprites/Sprite2D.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "hero/Hero.h"
#include "hero/states/CrashState.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "stage/GameLayer.h"
#include "stage/ObstaclesLoader.h"
#include "stage/PooledSprite.h"
#include "stage/PooledSprite3D.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WARM_UP_FRAMES = 600;
constexpr int PRESS_EVERY = 30;
constexpr int JUMP_EVERY = 75;

int poolMisses = 0;

// Draws through the engine's renderer and keeps how long each frame's draw took.
class TimedRenderer : public engine::SceneRenderer {
public:
    void renderScene(engine::Scene* scene) override {
        const Clock::time_point start = Clock::now();
        engine::Renderer::getInstance()->renderScene(scene);
        if (timing) {
            micros.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            drawCallsMax = std::max(drawCallsMax,
                                    engine::Renderer::getInstance()->getLastFrameStats().drawCalls);
        }
    }

    bool timing = false;
    std::vector<double> micros;
    size_t drawCallsMax = 0;
};

TimedRenderer& timedRenderer() {
    static TimedRenderer renderer;
    return renderer;
}

// The game's assets and obstacle scenes, saved data in a folder of its own, silent audio, the
// run's sheets, no tutorial. Pool misses are counted from their log lines.
void setUpOnce() {
    static const bool ready = [] {
        engine::setLogSink([](const std::string& line) {
            if (line.find("pooled sprites are in use") != std::string::npos ||
                line.find("FixedPool") != std::string::npos) {
                ++poolMisses;
            }
        });
        tavelorn::AssetFolders::install(TAVELORN_ASSET_DIR);
        BenchSetup::useDataFolder("tavelorn_bench_full_run", false);
        for (const char* sheet : {"gameplay_sheets_0.plist", "gameplay_sheets_nature_0.plist",
                                  "gameplay_sheets_architecture_0.plist"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
        tavelorn::ObstaclesLoader::sharedInstance()->load();
        tavelorn::Game::instance().setObstacleLibrary(tavelorn::ObstaclesLoader::sharedInstance());
        tavelorn::Prefs::instance().setShowTutorial(false);
        BenchSetup::useRecordingDevice();
        return true;
    }();
    (void)ready;
}

// The gameplay layer of the run's scene now running, or null.
tavelorn::GameLayer* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr || scene->getChildren().empty()) {
        return nullptr;
    }
    for (engine::Node* node : scene->getChildren().front()->getChildren()) {
        if (auto* layer = dynamic_cast<tavelorn::GameLayer*>(node)) {
            return layer;
        }
    }
    return nullptr;
}

// One frame, with the bot's touch on the frames it acts on: after a crash it taps every other
// frame until he is up.
void frame(tavelorn::GameLayer* layer, int n) {
    const bool crashed = layer->getHero()->getState()->getStateType() == tavelorn::CrashState::CODE;
    const int every = crashed ? 2 : PRESS_EVERY;
    if (n % every == 0) {
        layer->rotate(true);
    } else if (n % every == 1) {
        layer->rotate(false);
    }
    if (n % JUMP_EVERY == 0) {
        layer->jump();
    }
    engine::Director::getInstance()->runHeadless(1);
}

// A fresh run's scene, WARM_UP_FRAMES in.
tavelorn::GameLayer* startRun() {
    setUpOnce();
    engine::Random::seed(7);
    srand48(7);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setSceneRenderer(&timedRenderer());
    director->runWithScene(tavelorn::GameScene::createScene());
    director->runHeadless(1);
    tavelorn::GameLayer* layer = runningLayer();
    for (int n = 0; layer != nullptr && n < WARM_UP_FRAMES; ++n) {
        frame(layer, n);
    }
    return layer;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

void BM_FullRunFrame(benchmark::State& state) {
    tavelorn::GameLayer* layer = startRun();
    if (layer == nullptr) {
        state.SkipWithError("no run");
        return;
    }
    TimedRenderer& renderer = timedRenderer();
    renderer.micros.clear();
    renderer.drawCallsMax = 0;
    engine::Sprite2D::resetPoolPeak();
    tavelorn::PooledSprite3D::Pool::resetCounts();
    tavelorn::PooledSprite::Pool::resetCounts();
    poolMisses = 0;
    int runs = 1;
    int n = 0;
    for (auto _ : state) {
        // Over, or waiting for the player to take or refuse a revival.
        if (layer->isGameOver() || layer->getHero()->isGameEnded()) {
            state.PauseTiming();
            renderer.timing = false;
            layer = startRun();
            ++runs;
            state.ResumeTiming();
            if (layer == nullptr) {
                state.SkipWithError("no run");
                break;
            }
        }
        renderer.timing = true;
        frame(layer, n++);
        renderer.timing = false;
    }
    state.counters["render_p99_us"] = percentile(renderer.micros, 0.99);
    state.counters["render_max_us"] = percentile(renderer.micros, 1.0);
    state.counters["draw_calls_max"] = static_cast<double>(renderer.drawCallsMax);
    state.counters["scenery_peak"] = static_cast<double>(engine::Sprite2D::getPoolPeak());
    state.counters["models_peak"] = static_cast<double>(tavelorn::PooledSprite3D::Pool::peak());
    state.counters["pool_misses"] =
        static_cast<double>(poolMisses + tavelorn::PooledSprite3D::Pool::overflows() +
                            tavelorn::PooledSprite::Pool::overflows());
    state.counters["runs"] = runs;
    state.counters["distance"] = layer != nullptr ? layer->distance() : 0;
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_FullRunFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

} // namespace
