/*
 * Exercises SystemWorker as its consumer does: take segments with consume, then ask for more with
 * notifyProducer. The worker keeps three streams, terrain and two background layers, and its
 * producer thread tops each up to two segments. Since that thread runs beside the test, queue
 * lengths are polled through waitForQueues where a refill has to be seen, while consume is called
 * without waiting first. Other tests compare the threaded output with a second run, or with
 * segments built directly by SegmentBuilder, so the thread's timing must not change what is
 * produced.
 */
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GeneratorFixture.h"
#include "app/shared/Constants.h"
#include "engine/base/math/Random.h"
#include "engine/base/storage/KeyValueStore.h"
#include "modules/MeshComponent.h"
#include "modules/MeshLayerComponent.h"
#include "modules/PhysicsComponent.h"
#include "modules/SegmentBuilder.h"
#include "modules/SystemWorker.h"
#include "progression/Prefs.h"

namespace copperleaf::modules {
namespace {

using tavelorn::first_layer_system;
using tavelorn::second_layer_system;
using tavelorn::terrain_system;

// The order matters to the tests that index a consumed triple: 0 is terrain, 1 the first layer, 2
// the second.
const std::string* const all_streams[] = {&terrain_system, &first_layer_system,
                                          &second_layer_system};

// Waits (bounded) until every stream holds the given number of segments.
bool waitForQueues(SystemWorker& worker, size_t count) {
    // A steady clock keeps the ten second limit unaffected by changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        bool ready = true;
        for (const std::string* name : all_streams) {
            // Equality is required, so a stream that overshoots to 3 does not count as ready when
            // 2 is asked for. The counts are read one after another, not as one snapshot.
            ready = ready && worker.queuedSegments(*name) == count;
        }
        if (ready) {
            return true;
        }
        // The short sleep leaves the processor to the producer between polls.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(SystemWorker, FillsEveryStreamToTwoRightAway) {
    testing::GeneratorRules rules;
    SystemWorker worker(rules.state, false, 1);
    ASSERT_TRUE(waitForQueues(worker, 2));
    // Nothing more is produced without a request.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Checked again after the pause: a producer that kept running would by now have pushed a count
    // past 2.
    for (const std::string* name : all_streams) {
        EXPECT_EQ(worker.queuedSegments(*name), 2u) << *name;
    }
}

TEST(SystemWorker, OneConsumptionPerStreamIsRefilledByOneRequest) {
    testing::GeneratorRules rules;
    SystemWorker worker(rules.state, false, 2);
    // No wait comes before this, so consume has to deliver even when the thread has only just
    // started.
    for (const std::string* name : all_streams) {
        EXPECT_TRUE(worker.consume(*name)) << *name;
    }
    // Two minus the one consumed leaves 1, which holds only if consuming does not itself trigger a
    // refill.
    for (const std::string* name : all_streams) {
        EXPECT_EQ(worker.queuedSegments(*name), 1u) << *name;
    }
    // A single request covers all three streams and takes each from 1 back to 2.
    worker.notifyProducer();
    EXPECT_TRUE(waitForQueues(worker, 2));
}

TEST(SystemWorker, UnknownStreamGivesNothing) {
    testing::GeneratorRules rules;
    SystemWorker worker(rules.state, false, 3);
    // An unknown name has to come back at once with an empty result; waiting for a segment that no
    // producer makes would hang the test.
    EXPECT_FALSE(worker.consume("third_layer"));
    EXPECT_FALSE(worker.getSystem("third_layer"));
    EXPECT_EQ(worker.queuedSegments("third_layer"), 0u);
}

TEST(SystemWorker, StreamsAreTheNamedSystems) {
    testing::GeneratorRules rules;
    SystemWorker worker(rules.state, true, 4);
    // The cast gives null for a wrong type as well as for a missing system, so the asserts below
    // check both.
    auto terrain = std::dynamic_pointer_cast<TerrainSystem>(worker.getSystem(terrain_system));
    auto near = std::dynamic_pointer_cast<BackgroundSystem>(worker.getSystem(first_layer_system));
    auto far = std::dynamic_pointer_cast<BackgroundSystem>(worker.getSystem(second_layer_system));
    ASSERT_TRUE(terrain);
    ASSERT_TRUE(near);
    ASSERT_TRUE(far);
    // The height factor is what tells the two layers apart, as both are BackgroundSystem. The
    // comparison with SegmentBuilder further down uses the same 0.4 and 1.0.
    EXPECT_FLOAT_EQ(near->heightFactor, 0.4f);
    EXPECT_FLOAT_EQ(far->heightFactor, 1.0f);
}

// The gameplay layer's order: two segments of each stream on stage, the hero start read while
// the producer is idle, then one segment per stream at each threshold and a refill.
TEST(SystemWorker, GameplayProtocolKeepsStreamsAligned) {
    testing::GeneratorRules rules;
    SystemWorker worker(rules.state, true, 5);

    // Takes one segment from each stream, in the order of all_streams, so entries of one triple
    // belong together.
    auto consumeAll = [&worker] {
        std::vector<std::shared_ptr<Entity>> triple;
        for (const std::string* name : all_streams) {
            triple.push_back(worker.consume(*name));
        }
        return triple;
    };
    std::vector<std::vector<std::shared_ptr<Entity>>> consumed;
    consumed.push_back(consumeAll());
    consumed.push_back(consumeAll());
    // Has to stay before notifyProducer: both starting segments are used up but no refill is
    // requested yet, so the producer is not changing the terrain system during the read.
    const tavelorn::Vec2 heroStart = worker.getSystem(terrain_system)->heroStart;
    EXPECT_GT(heroStart.x, 100.0f);
    worker.notifyProducer();

    // With the two triples above this makes 32. Each round may overtake the producer, in which
    // case consume has to wait for the segment instead of returning null.
    for (int i = 0; i < 30; ++i) {
        consumed.push_back(consumeAll());
        worker.notifyProducer();
    }

    for (const auto& triple : consumed) {
        ASSERT_TRUE(triple[0] && triple[1] && triple[2]);
        const auto& terrain = *triple[0]->vector;
        for (size_t layer = 1; layer < 3; ++layer) {
            const auto& background = *triple[layer]->vector;
            // Compared exactly, without a tolerance: a layer whose edge differs from the terrain's
            // by a rounding error already fails.
            EXPECT_EQ(background.start, terrain.start);
            ASSERT_EQ(background.outline.size(), terrain.outline.size());
            EXPECT_EQ(background.outline.front().x, terrain.outline.front().x);
            EXPECT_EQ(background.outline.back().x, terrain.outline.back().x);
        }
        EXPECT_TRUE(triple[0]->findComponent<PhysicsComponent>());
        EXPECT_FALSE(triple[0]->findComponent<MeshComponent>()->vertices.empty());
        EXPECT_FALSE(triple[1]->findComponent<MeshLayerComponent>()->vertices.empty());
    }
    // Consecutive terrain segments continue each other.
    for (size_t i = 1; i < consumed.size(); ++i) {
        // The end of one segment must equal the start of the next, exactly, or the ground would
        // show a gap or a step where they meet.
        EXPECT_EQ(consumed[i][0]->vector->start, consumed[i - 1][0]->vector->end);
    }
}

TEST(SystemWorker, SameSeedSameSegments) {
    // Builds a fresh worker and fresh rules for every run, so nothing but the seed is carried in,
    // and joins all outlines into one list in stream order.
    auto firstOutlines = [](uint32_t seed) {
        testing::GeneratorRules rules;
        SystemWorker worker(rules.state, false, seed);
        std::vector<tavelorn::Vec2> samples;
        // Four rounds go beyond the two segments made at the start, so segments made on request
        // are compared too.
        for (int i = 0; i < 4; ++i) {
            for (const std::string* name : all_streams) {
                auto entity = worker.consume(*name);
                samples.insert(samples.end(), entity->vector->outline.begin(),
                               entity->vector->outline.end());
            }
            worker.notifyProducer();
        }
        return samples;
    };
    EXPECT_EQ(firstOutlines(77), firstOutlines(77));
}

// Benchmarks and capacity checks build segments without the thread; they must get what the
// producer makes.
TEST(SystemWorker, BuildsWhatTheSegmentBuilderBuilds) {
    constexpr uint32_t seed = 31;
    testing::GeneratorRules workerRules;
    SystemWorker worker(workerRules.state, true, seed);

    // The direct build gets its own rules: generating changes generator state, and sharing it with
    // the worker would let the two sides disturb each other.
    testing::GeneratorRules builderRules;
    auto terrain = std::make_shared<TerrainSystem>(true);
    terrain->prototype = SegmentBuilder::terrainPrototype();
    auto near = std::make_shared<BackgroundSystem>(0.4f);
    near->prototype = SegmentBuilder::backgroundPrototype();
    auto far = std::make_shared<BackgroundSystem>(1.0f);
    far->prototype = SegmentBuilder::backgroundPrototype();
    // One engine serves all three builders, seeded like the worker's.
    std::mt19937 random(seed);

    for (int i = 0; i < 6; ++i) {
        // Terrain, first layer, second layer is also the order in which random numbers are drawn.
        // Swapping two calls would hand each the other's numbers and break the match with the
        // worker.
        auto segment = SegmentBuilder::buildTerrain(terrain, *builderRules.state, random);
        auto first = SegmentBuilder::buildBackground(near, segment, random);
        auto second = SegmentBuilder::buildBackground(far, segment, random);
        auto produced = worker.consume(terrain_system);
        auto producedFirst = worker.consume(first_layer_system);
        auto producedSecond = worker.consume(second_layer_system);
        worker.notifyProducer();

        ASSERT_TRUE(produced && producedFirst && producedSecond);
        EXPECT_EQ(produced->vector->outline, segment->vector->outline) << i;
        EXPECT_EQ(producedFirst->vector->outline, first->vector->outline) << i;
        EXPECT_EQ(producedSecond->vector->outline, second->vector->outline) << i;
        EXPECT_EQ(produced->findComponent<MeshLayerComponent>()->vertices,
                  segment->findComponent<MeshLayerComponent>()->vertices)
            << i;
        EXPECT_EQ(produced->components.size(), segment->components.size());
        EXPECT_EQ(producedSecond->components.size(), second->components.size());
    }
}

TEST(SystemWorker, DestroyingWhileTheProducerWaitsEndsIt) {
    testing::GeneratorRules rules;
    for (int i = 0; i < 20; ++i) {
        auto worker = std::make_unique<SystemWorker>(rules.state, false, 6 + i);
        // Even rounds destroy a worker whose queues are full and whose thread is waiting; odd
        // rounds destroy it straight after construction, when it may still be building.
        if (i % 2 == 0) {
            ASSERT_TRUE(waitForQueues(*worker, 2));
        }
        worker.reset(); // must return, idle or mid-pass
    }
}

// The tutorial course comes from the stored preference; the seed from the shared engine.
TEST(SystemWorker, RunWorkerFollowsThePreferenceAndTheSharedSeed) {
    auto firstSegment = [](bool showTutorial, uint32_t sharedSeed) {
        engine::KeyValueStore store; // in memory
        tavelorn::Prefs prefs(store);
        prefs.setShowTutorial(showTutorial);
        testing::GeneratorRules rules;
        // Seeding has to come before createForRun, which takes the worker's seed from the shared
        // engine.
        engine::Random::seed(sharedSeed);
        auto worker = SystemWorker::createForRun(rules.state, prefs);
        return worker->consume(terrain_system)->vector;
    };
    EXPECT_EQ(firstSegment(true, 5)->tutorialTriggers.size(), 10u);
    EXPECT_TRUE(firstSegment(false, 5)->tutorialTriggers.empty());
    // The same shared seed gives the same outline, and a different one (5 against 6) a different
    // outline, so the seed really reaches the generator.
    EXPECT_EQ(firstSegment(false, 5)->outline, firstSegment(false, 5)->outline);
    EXPECT_NE(firstSegment(false, 5)->outline, firstSegment(false, 6)->outline);
}

} // namespace
} // namespace copperleaf::modules
