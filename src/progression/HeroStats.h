#pragma once

#include <string>

namespace tavelorn {

/// The hero's attributes for a run: the base values, raised by the properties of the worn items
/// (Player::addStats). A plain record.
struct HeroStats {
    float JUMP_FORCE_X = 15.0f;
    float JUMP_FORCE_Y = 13.0f;
    float runningSpeed = -20.0f;
    float sprintSpeed = -30.0f;
    float SLIDE_DURATION = 1.0f;
    float immunity = 2.0f;
    float magnetField = 8.0f;
    float CATAPULT_FORCE_X = 25.0f;
    float CATAPULT_FORCE_Y = 35.0f;
    float SPRINT_DURATION = 1.0f;
    float doubleJumpForceX = 15.0f;
    float doubleJumpForceY = 20.0f;
    float adrenalineRegeneration = 2.0f;
    float rotation = 3.0f;
    float magnetForce = 0.0f;
    float luck = 50.0f;
    float slowMotionDuration = 3.0f;
    float gliderDuration = 10.0f;
    /// The wooden horse's ride time, seconds.
    float horseDuration = 10.0f;
    /// Spare lives.
    int lives = 0;
    /// Taps fewer needed to stand up after a crash.
    int taps = 0;

    /// The base values.
    HeroStats() = default;

    /// A framed multi-line dump for diagnostics (the horse ride time is not in it).
    std::string toString() const;
};

} // namespace tavelorn
