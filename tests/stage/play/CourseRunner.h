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
/// hillside), starts the stand-in hero on the run-in and plays a list of taps. The run passes
/// when the hero is well past the scene's end, on the ground, neither crashed nor dead.
class CourseRunner {
public:
    /// speed: the hero's motor speed for a hero level (-18, -20.5 or -23).
    static RunResult run(const Json::Value& scene, float speed, const std::vector<Tap>& taps,
                         bool tracing = false);

    /// The hero speed of a hero level, 1 to 3.
    static float heroSpeed(int level) { return -(18.0f + 2.5f * static_cast<float>(level - 1)); }
};

} // namespace playcheck
