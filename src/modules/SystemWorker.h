#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "modules/BackgroundSystem.h"
#include "modules/Entity.h"
#include "modules/SandboxCourse.h"
#include "modules/TerrainSystem.h"

namespace tavelorn {
class GameState;
class Prefs;
} // namespace tavelorn

namespace copperleaf::modules {

/// Builds world segments on a thread of its own, ahead of the hero: the terrain stream
/// ("terrain") and two background hill layers ("first_layer" with height factor 0.4,
/// "second_layer" with 1.0), each kept filled to two ready segments. One worker per run.
///
/// Protocol (main thread): after construction every queue fills to two segments; consume each
/// stream once per threshold, then call notifyProducer() to refill. consume() blocks while a
/// production pass is requested or running.
class SystemWorker {
public:
    /// Builds the three streams and starts the producer, which fills every queue right away.
    /// rules is the run state the generator reports distances to and takes obstacle choices
    /// from; seed seeds the producer's own random engine. A failure to start the thread
    /// propagates std::system_error.
    SystemWorker(std::shared_ptr<tavelorn::GameState> rules, bool showTutorial, uint32_t seed);
    /// With a sandbox course set, the terrain is that course instead of the tutorial's.
    SystemWorker(std::shared_ptr<tavelorn::GameState> rules, bool showTutorial, uint32_t seed,
                 const SandboxCourse& sandbox);

    /// The worker of a run as the game makes it: the tutorial course when the stored "show
    /// tutorial" preference is set, and a seed drawn from the shared random engine (main
    /// thread), so that --seed reproduces the world. The only place modules reads preferences.
    static std::unique_ptr<SystemWorker> createForRun(std::shared_ptr<tavelorn::GameState> rules);
    static std::unique_ptr<SystemWorker> createForRun(std::shared_ptr<tavelorn::GameState> rules,
                                                      tavelorn::Prefs& prefs);
    /// Developer option: the sandbox course of the runs createForRun makes from now on (none
    /// by default). Main thread, between runs.
    static void setSandbox(const SandboxCourse& sandbox);
    static const SandboxCourse& getSandbox();
    /// Developer option: every production pass first waits this long, holding the lock, so
    /// the main thread waits on it. What a run plays must not change (--producer-delay).
    static void setProducerDelay(std::chrono::milliseconds delay);

    /// Stops the producer (promptly, also mid-wait), joins it, then releases the streams.
    ~SystemWorker();

    SystemWorker(const SystemWorker&) = delete;
    SystemWorker& operator=(const SystemWorker&) = delete;

    /// Asks for a refill after consuming. Main thread.
    void notifyProducer();

    /// Takes the oldest segment of a stream, waiting for a requested pass to finish first. An
    /// unknown name gives null at once, without waiting.
    std::shared_ptr<Entity> consume(const std::string& name);

    /// The stream's system, or null; no locking (the map is fixed after construction). Read its
    /// data only while the producer is idle (before the first notifyProducer).
    std::shared_ptr<BaseSystem> getSystem(const std::string& name) const;

    /// Segments queued in a stream (0 for an unknown name), read under the lock.
    std::size_t queuedSegments(const std::string& name);

private:
    void work();
    std::shared_ptr<Entity> produceSystem(const std::shared_ptr<TerrainSystem>& system);
    void produceBackground(const std::shared_ptr<BackgroundSystem>& system,
                           const std::shared_ptr<Entity>& segment);

    std::unordered_map<std::string, std::shared_ptr<BaseSystem>> systems;
    std::mutex lock;
    std::condition_variable producerWakeUp;
    std::condition_variable consumerWakeUp;
    bool running = true;
    bool productionRequested = true;
    std::thread thread;

    std::shared_ptr<tavelorn::GameState> rules;
    std::shared_ptr<TerrainSystem> terrain;
    /// The background streams in a fixed order, so a seed reproduces them.
    std::vector<std::shared_ptr<BackgroundSystem>> backgrounds;
    /// Drawn from only by the producer thread, under the lock.
    std::mt19937 random;
};

} // namespace copperleaf::modules
