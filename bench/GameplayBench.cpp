// A run's gameplay layer on the recording device (no GPU), over the game's built assets, with
// silent audio and no tutorial.
// - BM_RunFrame: one frame of a run under way (the world's step, contacts, camera, every
//   handler's and the hero's update and the draw), without a segment exchange.
// - BM_RunExchange: one frame in which the hero has passed the middle of the newest segment:
//   every handler pops its oldest segment and takes the next from the producer, which is woken
//   to refill (the frame waits for it when it has not caught up).
// - BM_RunPlayed: frames of a run as it is played: the opening pushes, then a bot that presses
//   every half second (which also gets him up after a crash) and jumps now and then; a run that
//   ends is replaced outside the timing. Each frame is timed in two parts, as the frame loop
//   runs them: the simulation (the scheduler's update: the world's step with its contacts, the
//   contact update, camera, segment exchanges, the hero, the boulder, every handler) and the
//   render submission (the scene renderer's visit, culling, batching and device calls).
//   Counters: sim_p50_us, sim_p99_us, sim_max_us, render_p50_us, render_p99_us,
//   draw_calls_max, exchanges, producer_waits (exchanges that found the producer behind: the
//   terrain stream empty when the segment was taken), exchange_max_us, runs, distance.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchSetup.h"
#include "app/shared/AssetFolders.h"
#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"
#include "engine/base/objects/AutoreleasePool.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/scheduling/MainThreadQueue.h"
#include "engine/base/scheduling/Scheduler.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "hero/Hero.h"
#include "modules/SystemWorker.h"
#include "progression/Prefs.h"
#include "stage/GameLayer.h"

namespace {

// The game's assets, saved data in a folder of its own, silent audio, the run's sheets.
void setUpOnce() {
    static const bool ready = [] {
        engine::setLogSink([](const std::string&) {});
        tavelorn::AssetFolders::install(TAVELORN_ASSET_DIR);
        BenchSetup::useDataFolder("tavelorn_bench_gameplay", false);
        for (const char* sheet : {"gameplay_sheets_0.plist", "gameplay_sheets_nature_0.plist",
                                  "gameplay_sheets_architecture_0.plist"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
        tavelorn::Prefs::instance().setShowTutorial(false);
        return true;
    }();
    (void)ready;
}

// A fresh run in a running scene, one second in.
tavelorn::GameLayer* startRun() {
    setUpOnce();
    engine::Random::seed(7);
    BenchSetup::useRecordingDirector();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    tavelorn::GameLayer* layer = tavelorn::GameLayer::create();
    if (layer != nullptr) {
        scene->addChild(layer);
    }
    director->runWithScene(scene);
    director->runHeadless(60);
    return layer;
}

void BM_RunFrame(benchmark::State& state) {
    tavelorn::GameLayer* layer = startRun();
    if (layer == nullptr) {
        state.SkipWithError("no run");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->runHeadless(1);
    }
    director->reset();
}
BENCHMARK(BM_RunFrame)->Apply(BenchSetup::inFrames);

void BM_RunExchange(benchmark::State& state) {
    tavelorn::GameLayer* layer = startRun();
    if (layer == nullptr) {
        state.SkipWithError("no run");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        const engine::Vec2 threshold = layer->getNextThreshold();
        layer->getHero()->setPosition(engine::Vec2(threshold.x + 1.0f, threshold.y + 2.0f));
        state.ResumeTiming();
        director->runHeadless(1);
    }
    director->reset();
}
BENCHMARK(BM_RunExchange)->Apply(BenchSetup::inFrames);

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[at];
}

// A run past its opening pushes and a second into running.
tavelorn::GameLayer* startPlayedRun() {
    tavelorn::GameLayer* layer = startRun();
    if (layer == nullptr) {
        return nullptr;
    }
    engine::Director* director = engine::Director::getInstance();
    for (int frame = 0; frame < 600 && !layer->getHero()->hasStartedRunning(); frame += 70) {
        layer->rotate(true);
        layer->rotate(false);
        director->runHeadless(70);
    }
    director->runHeadless(60);
    return layer;
}

void BM_RunPlayed(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    tavelorn::GameLayer* layer = startPlayedRun();
    if (layer == nullptr) {
        state.SkipWithError("no run");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = engine::Renderer::getInstance();
    const float dt = 1.0f / 60.0f;
    std::vector<double> sim;
    std::vector<double> render;
    sim.reserve(1 << 14);
    render.reserve(1 << 14);
    std::size_t drawCallsMax = 0;
    int exchanges = 0;
    int waits = 0;
    double exchangeMax = 0.0;
    int runs = 1;
    int frame = 0;
    for (auto _ : state) {
        if (layer->isGameOver() || layer->getHero()->isGameEnded()) {
            state.PauseTiming();
            layer = startPlayedRun();
            ++runs;
            state.ResumeTiming();
            if (layer == nullptr) {
                state.SkipWithError("no run");
                return;
            }
        }
        // The bot, through the HUD's face of the layer.
        ++frame;
        if (frame % 30 == 0) {
            layer->rotate(true);
            layer->rotate(false);
        }
        if (frame % 97 == 0) {
            layer->jump();
        }
        const float threshold = layer->getNextThreshold().x;
        const bool producerBehind = layer->getWorker()->queuedSegments("terrain") == 0;

        // The frame loop's work, in its order, timed in its two parts.
        engine::MainThreadQueue::instance().drain();
        const Clock::time_point begin = Clock::now();
        director->getScheduler()->update(dt);
        const Clock::time_point simulated = Clock::now();
        renderer->renderScene(director->getRunningScene());
        const Clock::time_point drawn = Clock::now();
        engine::AutoreleasePool::getInstance().clear();

        const double simUs = std::chrono::duration<double, std::micro>(simulated - begin).count();
        sim.push_back(simUs);
        render.push_back(std::chrono::duration<double, std::micro>(drawn - simulated).count());
        drawCallsMax = std::max(drawCallsMax, renderer->getLastFrameStats().drawCalls);
        if (layer->getNextThreshold().x != threshold) {
            ++exchanges;
            waits += producerBehind ? 1 : 0;
            exchangeMax = std::max(exchangeMax, simUs);
        }
    }
    state.counters["sim_p50_us"] = percentile(sim, 0.50);
    state.counters["sim_p99_us"] = percentile(sim, 0.99);
    state.counters["sim_max_us"] = percentile(sim, 1.0);
    state.counters["render_p50_us"] = percentile(render, 0.50);
    state.counters["render_p99_us"] = percentile(render, 0.99);
    state.counters["draw_calls_max"] = static_cast<double>(drawCallsMax);
    state.counters["exchanges"] = exchanges;
    state.counters["producer_waits"] = waits;
    state.counters["exchange_max_us"] = exchangeMax;
    state.counters["runs"] = runs;
    state.counters["distance"] = layer->distance();
    director->reset();
}
// A few thousand frames: enough for a 99th percentile and a few segment exchanges.
void inPlayedFrames(benchmark::internal::Benchmark* benchmark) {
    const char* count = std::getenv("BENCH_ITERATIONS");
    benchmark->Iterations(count != nullptr ? std::max(1, std::atoi(count)) : 4000);
    benchmark->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_RunPlayed)->Apply(inPlayedFrames);

} // namespace
