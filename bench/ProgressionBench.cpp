// What the progression code costs on the threads that run it: a restock runs on the main
// thread inside one frame; saving the owned items runs on the shop's save thread and loading
// them at start-up.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"
#include "engine/base/storage/KeyValueStore.h"
#include "progression/ItemGenerator.h"
#include "progression/Prefs.h"

namespace {

void BM_Restock(benchmark::State& state) {
    engine::Random::seed(1);
    srand48(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tavelorn::items::ItemGenerator::generateItems(static_cast<float>(state.range(0))));
    }
}
BENCHMARK(BM_Restock)->Arg(0)->Arg(60)->Arg(98);

// An in-memory store: the cost of the text, cipher and JSON, not of the disk.
void BM_SaveAndLoadOwnedItems(benchmark::State& state) {
    engine::setLogSink([](const std::string&) {});
    engine::Random::seed(2);
    srand48(2);
    std::vector<std::shared_ptr<tavelorn::items::Item>> items;
    items.reserve(static_cast<size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) {
        items.push_back(tavelorn::items::ItemGenerator::createItem(80.0f));
    }
    engine::KeyValueStore store;
    tavelorn::Prefs prefs(store);
    for (auto _ : state) {
        prefs.saveOwnedItems(items);
        benchmark::DoNotOptimize(prefs.loadOwnedItems());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveAndLoadOwnedItems)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
