#pragma once

#include <optional>

namespace tavelorn {

class GameLayer;

/// What a player sees of a run at one moment, read from the stage without touching it: the
/// hero, the boulder behind him, the adrenaline bar, and the nearest thing ahead on screen
/// that must be jumped over or slid under. World units (the physics world's).
struct RunSight {
    enum class Threat { JUMP, SLIDE };
    struct Ahead {
        Threat threat = Threat::JUMP;
        /// From the hero's front to the thing's near edge.
        float distance = 0.0f;
        /// Its top and bottom above the hero's feet.
        float top = 0.0f;
        float bottom = 0.0f;
        bool killer = false;
    };
    enum class Ride { NONE, GLIDER, HORSE };

    bool started = false;
    int pushesLeft = 0;
    bool crashed = false;
    bool inAir = false;
    bool launched = false; // thrown by a catapult
    /// A catapult within reach: a flight that starts now is its throw.
    bool catapultNear = false;
    Ride ride = Ride::NONE;
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
    float verticalSpeed = 0.0f;
    /// Height above the ground below (a ray straight down), 0 on the ground.
    float height = 0.0f;
    /// The figure's turn in degrees, as shown, and the slope's under him.
    float rotation = 0.0f;
    float groundAngle = 0.0f;
    int adrenaline = 0;
    int boulderDistance = 0;
    bool ended = false;
    std::optional<Ahead> ahead;

    /// Looks ahead up to `range` units (what fits on screen in front of the hero).
    static RunSight look(GameLayer& layer, float range);
};

} // namespace tavelorn
