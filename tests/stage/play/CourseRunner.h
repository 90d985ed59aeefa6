#pragma once

#include <string>
#include <vector>

#include <json/value.h>

namespace playcheck {

/// One input of a run: a jump or slide tap given when the hero's body reaches x (scene
/// coordinates, metres), as a player taps at a spot on the way rather than at a clock time.
struct Tap {
    float x = 0.0f;
    char action = 'J'; // 'J' jump, 'S' slide

    friend bool operator==(const Tap&, const Tap&) = default;
};

struct RunResult {
    bool passed = false;
    /// When it failed: the frame, the hero's x and what happened.
    int frame = 0;
    float x = 0.0f;
    std::string why;
    int thunders = 0;
    int treasures = 0;
    bool catapultFired = false;
    /// With tracing on: one line per frame (x, y, state, and what happened).
    std::vector<std::string> trace;
};

/// Puts one obstacle scene on the ground the world generator lays under it (a descending run-in,
/// the 10 m flat approach, the cosine drop to the scene's distance and height, then more
/// hillside) and plays a list of taps through the game's own hero: his bodies, states and
/// figures, the game's contact listener, the terrain's and the obstacle handler's game objects.
/// The hero stands on the run-in, the run starts, and 1.5 s later he runs; the taps reach him
/// as touches (CoursePlayer). The run passes when he is well past the scene's end, on his feet
/// (or riding) for a third of a second, without a crash and with the run not lost.
///
/// Each run is a world and a scene of its own; the engine's Director is reset around it, so
/// this must not run beside a fixture that holds a scene of its own. Main thread only.
class CourseRunner {
public:
    /// speed: the hero's motor speed for a hero level (heroSpeed).
    static RunResult run(const Json::Value& scene, float speed, const std::vector<Tap>& taps,
                         bool tracing = false);

    /// Lets go of the sprite sheet and the textures the runs loaded, for a test that shares its
    /// process with others that count the engine's live objects.
    static void releaseCaches();

    /// The hero speed of a hero level, 1 to 3.
    static float heroSpeed(int level) { return -(18.0f + 2.5f * static_cast<float>(level - 1)); }
};

} // namespace playcheck
