// A run's gameplay layer on the recording device (no GPU), over the game's built assets, with
// silent audio and no tutorial.
// - BM_RunFrame: one frame of a run under way (the world's step, contacts, camera, every
//   handler's and the hero's update and the draw), without a segment exchange.
// - BM_RunExchange: one frame in which the hero has passed the middle of the newest segment:
//   every handler pops its oldest segment and takes the next from the producer, which is woken
//   to refill (the frame waits for it when it has not caught up).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/shared/AssetFolders.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/base/storage/FileUtils.h"
#include "engine/base/storage/KeyValueStore.h"
#include "engine/render/device/recording/RecordingDevice.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "hero/Hero.h"
#include "progression/Prefs.h"
#include "stage/GameLayer.h"

namespace {

void inFrames(benchmark::internal::Benchmark* benchmark) {
    if (const char* count = std::getenv("BENCH_ITERATIONS")) {
        benchmark->Iterations(std::max(1, std::atoi(count)));
    }
    benchmark->Unit(benchmark::kMicrosecond);
}

// The game's assets, saved data in a folder of its own, silent audio, the run's sheets.
void setUpOnce() {
    static const bool ready = [] {
        engine::setLogSink([](const std::string&) {});
        tavelorn::AssetFolders::install(TAVELORN_ASSET_DIR);
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / "tavelorn_bench_gameplay";
        std::filesystem::create_directories(data);
        engine::FileUtils::getInstance().setWritablePath(data.string());
        engine::KeyValueStore::getInstance().open((data / "tavelorn.db").string());
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Silent);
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
    auto device = std::make_unique<engine::RecordingDevice>(1280, 720);
    device->setRecordDraws(false);
    engine::Renderer::getInstance()->setDevice(std::move(device));
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setSceneRenderer(engine::Renderer::getInstance());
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
BENCHMARK(BM_RunFrame)->Apply(inFrames);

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
BENCHMARK(BM_RunExchange)->Apply(inFrames);

} // namespace
