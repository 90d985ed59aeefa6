#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "app/shared/Constants.h"
#include "engine/base/math/Random.h"
#include "modules/BackgroundSystem.h"
#include "modules/PresizedLists.h"
#include "modules/SegmentBuilder.h"
#include "modules/SystemWorker.h"
#include "modules/TerrainSystem.h"
#include "rules/GameState.h"
#include "rules/ObstacleLibrary.h"

namespace {

using copperleaf::modules::BackgroundSystem;
using copperleaf::modules::Entity;
using copperleaf::modules::PresizedLists;
using copperleaf::modules::SegmentBuilder;
using copperleaf::modules::SystemWorker;
using copperleaf::modules::TerrainSystem;

// Shaped like the shipped obstacle scenes: complex obstacles 20 to 50 long at world level 1,
// 40 to 90 at level 2 and 40 to 110 beyond, simple ones flat and 1 to 20 long. The picks draw
// from the producer's engine, as the real library's do.
class ShapedObstacles final : public tavelorn::ObstacleLibrary {
public:
    tavelorn::ObstacleChoice randomObstacle(int level, std::mt19937& random) override {
        const float shortest = level == 1 ? 20.0f : 40.0f;
        const float longest = level == 1 ? 50.0f : level == 2 ? 90.0f : 110.0f;
        return {engine::Random::intRange(random, 0, 56),
                engine::Random::realRange(random, shortest, longest),
                engine::Random::realRange(random, 0.0f, 14.0f)};
    }
    tavelorn::ObstacleChoice randomSimpleObstacle(std::mt19937& random) override {
        return simpleObstacle(engine::Random::intRange(random, 0, 19));
    }
    tavelorn::ObstacleChoice simpleObstacle(int id) override {
        return {id, 1.0f + static_cast<float>(id), 0.0f};
    }
};

// A fresh run is started this often, so that the world stays at distances a run reaches (a
// hundred segments is some 30 km, well past the last world level).
constexpr int64_t segments_per_run = 100;

// The producer's three streams and run state, without its thread.
struct Streams {
    explicit Streams(uint32_t seed)
        : rules(std::make_shared<tavelorn::GameState>()),
          terrain(std::make_shared<TerrainSystem>(false)),
          near(std::make_shared<BackgroundSystem>(0.4f)),
          far(std::make_shared<BackgroundSystem>(1.0f)), random(seed) {
        rules->setObstacleLibrary(&obstacles);
        terrain->prototype = SegmentBuilder::terrainPrototype();
        near->prototype = SegmentBuilder::backgroundPrototype();
        far->prototype = SegmentBuilder::backgroundPrototype();
    }

    ShapedObstacles obstacles;
    std::shared_ptr<tavelorn::GameState> rules;
    std::shared_ptr<TerrainSystem> terrain;
    std::shared_ptr<BackgroundSystem> near;
    std::shared_ptr<BackgroundSystem> far;
    std::mt19937 random;
};

double percentile(std::vector<double>& values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// One production pass as the producer runs it: a terrain segment and its two background
// segments with all their components. Counting the outgrown lists and releasing the segments
// (which the main thread does in the game) are left out of the time. The passes are also timed
// one by one, for the percentiles: a ride-on's long downhill makes some passes much longer.
void BM_WorldGenSegmentSet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    uint32_t seed = 1;
    auto streams = std::make_unique<Streams>(seed);
    int64_t inRun = 0;
    double reallocations = 0;
    double samples = 0;
    std::vector<double> passes;
    passes.reserve(1 << 16);
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        auto terrain =
            SegmentBuilder::buildTerrain(streams->terrain, *streams->rules, streams->random);
        auto first = SegmentBuilder::buildBackground(streams->near, terrain, streams->random);
        auto second = SegmentBuilder::buildBackground(streams->far, terrain, streams->random);
        benchmark::DoNotOptimize(second.get());
        passes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());

        state.PauseTiming();
        for (const Entity* entity : {terrain.get(), first.get(), second.get()}) {
            reallocations += static_cast<double>(PresizedLists::countOutgrown(*entity));
        }
        samples += static_cast<double>(terrain->vector->outline.size());
        terrain.reset();
        first.reset();
        second.reset();
        if (++inRun == segments_per_run) {
            streams = std::make_unique<Streams>(++seed);
            inRun = 0;
        }
        state.ResumeTiming();
    }
    state.counters["reallocations"] =
        benchmark::Counter(reallocations, benchmark::Counter::kAvgIterations);
    state.counters["outline_samples"] =
        benchmark::Counter(samples, benchmark::Counter::kAvgIterations);
    state.counters["p50_us"] = percentile(passes, 0.50);
    state.counters["p99_us"] = percentile(passes, 0.99);
    state.counters["max_us"] = percentile(passes, 1.0);
}
BENCHMARK(BM_WorldGenSegmentSet)->Unit(benchmark::kMicrosecond);

// The main thread's side of a refill: one segment of each stream taken, the producer woken,
// and the next take waiting for its pass; so the time includes the thread hand-over.
void BM_WorldGenProducerRefill(benchmark::State& state) {
    ShapedObstacles obstacles;
    uint32_t seed = 1;
    auto startRun = [&obstacles, &seed] {
        auto rules = std::make_shared<tavelorn::GameState>();
        rules->setObstacleLibrary(&obstacles);
        return std::make_unique<SystemWorker>(rules, false, seed++);
    };
    auto worker = startRun();
    int64_t inRun = 0;
    for (auto _ : state) {
        for (const std::string* stream : {&tavelorn::terrain_system, &tavelorn::first_layer_system,
                                          &tavelorn::second_layer_system}) {
            benchmark::DoNotOptimize(worker->consume(*stream).get());
        }
        worker->notifyProducer();
        if (++inRun == segments_per_run) {
            state.PauseTiming();
            worker = startRun();
            inRun = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_WorldGenProducerRefill)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
