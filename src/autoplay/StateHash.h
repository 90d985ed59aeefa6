#pragma once

#include <cstdint>

namespace engine {
class Scene;
} // namespace engine

namespace tavelorn {

class GameLayer;

/// A fingerprint of everything a session's future depends on: the frame, the running scene,
/// every body of a run's world (position, angle, velocities, awake), the run's counters, and
/// the state of the shared random sources. Two sessions that agree on it at every frame play
/// the same game. Main thread.
class StateHash {
public:
    static uint64_t of(unsigned frame, engine::Scene* scene);

    /// The gameplay layer of a scene, when it runs one.
    static GameLayer* findGameLayer(engine::Scene* scene);

    /// Folds `value` into `hash` (FNV-1a over its bytes).
    static uint64_t mix(uint64_t hash, uint64_t value);
};

} // namespace tavelorn
