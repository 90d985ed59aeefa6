// The inventory scene with 200 owned items, on the recording device (no GPU) over the game's
// built assets.
// - BM_InventoryOpen: making the scene and its first frame (the grid of 200 tiles, the hero).
// - BM_InventoryScrollFrame: one frame while the grid scrolls from end to end and back, with
//   the frames' 99th percentile as the counter p99_us (60 frames a second leave 16.7 ms a frame;
//   the goal is a p99 under 2 ms).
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
#include "engine/base/scene/Director.h"
#include "engine/base/scene/Scene.h"
#include "engine/render/pipeline/Renderer.h"
#include "engine/render/sprites/SpriteFrameCache.h"
#include "engine/ui/ScrollView.h"
#include "progression/ItemGenerator.h"
#include "progression/Network.h"
#include "progression/Player.h"
#include "progression/Prefs.h"
#include "rules/Game.h"
#include "ui/InventoryScene.h"

namespace {

constexpr int owned_items = 200;

// The game's assets, saved data in a folder of its own, silent audio, no time server, the
// menu's and the run's sheets, and a player owning 200 items.
void setUpOnce() {
    static const bool ready = [] {
        engine::setLogSink([](const std::string&) {});
        tavelorn::AssetFolders::install(TAVELORN_ASSET_DIR);
        BenchSetup::useDataFolder("tavelorn_bench_inventory", true);
        tavelorn::Network::setTimeServer("time.invalid");
        for (const char* sheet : {"menu_sheets_large_0.plist", "gameplay_sheets_0.plist"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
        }
        engine::Random::seed(7);
        srand48(7);
        auto player = std::make_shared<tavelorn::Player>();
        for (int i = 0; i < owned_items; ++i) {
            auto item = tavelorn::items::ItemGenerator::createItem(static_cast<float>(i % 90));
            item->setOwned(true);
            player->addOwnedItem(item);
        }
        tavelorn::Game::instance().getPlayer() = player;
        return true;
    }();
    (void)ready;
}

tavelorn::InventoryScene* inventoryOf(engine::Scene* scene) {
    if (scene == nullptr || scene->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<tavelorn::InventoryScene*>(scene->getChildren().front());
}

void BM_InventoryOpen(benchmark::State& state) {
    setUpOnce();
    BenchSetup::useRecordingDirector();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        engine::Scene* scene = tavelorn::InventoryScene::createScene();
        director->runWithScene(scene);
        director->runHeadless(1);
        state.PauseTiming();
        if (inventoryOf(scene) == nullptr) {
            state.SkipWithError("no inventory");
            break;
        }
        director->reset();
        director->setSceneRenderer(engine::Renderer::getInstance());
        state.ResumeTiming();
    }
    director->reset();
}
BENCHMARK(BM_InventoryOpen)->Apply(BenchSetup::inFrames);

void BM_InventoryScrollFrame(benchmark::State& state) {
    setUpOnce();
    BenchSetup::useRecordingDirector();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = tavelorn::InventoryScene::createScene();
    director->runWithScene(scene);
    director->runHeadless(1);
    tavelorn::InventoryScene* inventory = inventoryOf(scene);
    if (inventory == nullptr || inventory->getTiles().size() != owned_items) {
        state.SkipWithError("no inventory of 200 items");
        return;
    }
    engine::ui::ScrollView* list = inventory->getScrollView();
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        // End to end in two seconds, then back.
        if (frame % 120 == 0) {
            list->scrollToPercentHorizontal((frame / 120) % 2 == 0 ? 100.0f : 0.0f, 2.0f, false);
        }
        ++frame;
        const auto start = std::chrono::steady_clock::now();
        director->runHeadless(1);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    if (!frames.empty()) {
        std::sort(frames.begin(), frames.end());
        state.counters["p99_us"] = frames[(frames.size() * 99) / 100];
    }
    director->reset();
}
BENCHMARK(BM_InventoryScrollFrame)->Apply(BenchSetup::inFrames);

} // namespace
