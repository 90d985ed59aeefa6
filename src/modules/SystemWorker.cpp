/*
 * Runs a producer thread that fills three segment queues, and hands the segments to the main
 * thread under a single mutex. The flag productionRequested is the handshake: while it is true the
 * producer makes passes and consume waits, and once the terrain queue holds two segments it turns
 * false and consumers go on. A pass builds one terrain segment and then each background over it,
 * so a background queue grows only together with the terrain. Taking from a queue does not restart
 * production; notifyProducer does.
 */
#include "modules/SystemWorker.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "app/shared/Constants.h"
#include "engine/base/log/Log.h"
#include "modules/SegmentBuilder.h"
#include "rules/GameState.h"

namespace copperleaf::modules {
namespace {

// A stream holds at most this many ready segments.
constexpr std::size_t queue_depth = 2;

// One delay for the whole process, shared by every worker. It is atomic because it can be set
// while a producer thread is reading it without a common lock.
std::atomic<long long>& producerDelayMs() {
    static std::atomic<long long> delay{0};
    return delay;
}

} // namespace

SystemWorker::SystemWorker(std::shared_ptr<tavelorn::GameState> runRules, bool showTutorial,
                           uint32_t seed)
    : SystemWorker(std::move(runRules), showTutorial, seed, SandboxCourse{}) {}

SystemWorker::SystemWorker(std::shared_ptr<tavelorn::GameState> runRules, bool showTutorial,
                           uint32_t seed, const SandboxCourse& sandbox)
    : rules(std::move(runRules)), random(seed) {
    // The producer dereferences the rules for each terrain segment, so a null pointer is replaced
    // here, before the thread exists.
    if (!rules) {
        engine::log("ERROR SystemWorker: no run state, generating without obstacles");
        rules = std::make_shared<tavelorn::GameState>();
    }
    terrain = std::make_shared<TerrainSystem>(showTutorial && !sandbox.isSet());
    terrain->sandbox = sandbox;
    terrain->prototype = SegmentBuilder::terrainPrototype();

    auto far = std::make_shared<BackgroundSystem>(1.0f);
    far->prototype = SegmentBuilder::backgroundPrototype();
    auto near = std::make_shared<BackgroundSystem>(0.4f);
    near->prototype = SegmentBuilder::backgroundPrototype();

    systems[tavelorn::terrain_system] = terrain;
    systems[tavelorn::first_layer_system] = near;
    systems[tavelorn::second_layer_system] = far;
    backgrounds = {near, far};

    // Started only after the streams are in place, since work() uses terrain and backgrounds
    // without checking them. The flag is initially true, so the first pass may begin before the
    // lock below is taken; if the queues are full by then, the extra request costs one pass that
    // adds nothing and clears the flag.
    thread = std::thread(&SystemWorker::work, this);

    std::lock_guard<std::mutex> guard(lock);
    productionRequested = true;
    producerWakeUp.notify_all();
}

SystemWorker::~SystemWorker() {
    {
        // The inner scope gives the mutex back before the join. Joining while holding it would
        // deadlock, because the producer must reacquire it to see that running is false.
        std::lock_guard<std::mutex> guard(lock);
        running = false;
        productionRequested = true;
        producerWakeUp.notify_all();
    }
    if (thread.joinable()) {
        thread.join();
    }
}

void SystemWorker::notifyProducer() {
    std::lock_guard<std::mutex> guard(lock);
    productionRequested = true;
    producerWakeUp.notify_all();
}

std::shared_ptr<Entity> SystemWorker::consume(const std::string& name) {
    auto found = systems.find(name);
    if (found == systems.end() || !found->second) {
        return nullptr;
    }
    std::unique_lock<std::mutex> guard(lock);
    // Testing running as well keeps a consumer from waiting for a pass that a stopped producer
    // will not make.
    consumerWakeUp.wait(guard, [this] { return !running || !productionRequested; });
    return found->second->pop();
}

std::shared_ptr<BaseSystem> SystemWorker::getSystem(const std::string& name) const {
    auto found = systems.find(name);
    return found == systems.end() ? nullptr : found->second;
}

std::size_t SystemWorker::queuedSegments(const std::string& name) {
    auto found = systems.find(name);
    if (found == systems.end() || !found->second) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(lock);
    return found->second->entities.size();
}

void SystemWorker::setProducerDelay(std::chrono::milliseconds delay) {
    producerDelayMs() = delay.count();
}

void SystemWorker::work() {
    for (;;) {
        std::unique_lock<std::mutex> guard(lock);
        producerWakeUp.wait(guard, [this] { return !running || productionRequested; });
        if (!running) {
            // Being destroyed: a last pass would only be thrown away.
            return;
        }
        if (const long long delay = producerDelayMs(); delay > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        }
        // Null when the terrain queue is already full; the backgrounds then add nothing either,
        // and the pass only clears the request.
        std::shared_ptr<Entity> segment = produceSystem(terrain);
        for (const auto& background : backgrounds) {
            produceBackground(background, segment);
        }
        if (segment) {
            terrain->entities.push_back(segment);
        }
        // The terrain queue decides; the backgrounds follow one segment per terrain segment.
        if (terrain->entities.size() >= queue_depth) {
            // From empty queues the first pass leaves one terrain segment and the flag stays set,
            // so the loop goes round again; the second leaves two and clears it. After one segment
            // is consumed, a single pass is enough.
            productionRequested = false;
        }
        consumerWakeUp.notify_all();
    }
}

std::shared_ptr<Entity> SystemWorker::produceSystem(const std::shared_ptr<TerrainSystem>& system) {
    if (system->entities.size() >= queue_depth) {
        return nullptr;
    }
    return SegmentBuilder::buildTerrain(system, *rules, random);
}

void SystemWorker::produceBackground(const std::shared_ptr<BackgroundSystem>& system,
                                     const std::shared_ptr<Entity>& segment) {
    if (!segment || system->entities.size() >= queue_depth) {
        return;
    }
    auto entity = SegmentBuilder::buildBackground(system, segment, random);
    if (!entity) {
        engine::log("ERROR SystemWorker: background entity failed to create!");
        return;
    }
    system->entities.push_back(entity);
}

} // namespace copperleaf::modules
