/*
 * Drives the wheel at a speed that taps raise and time lowers. Each entry, a landing included,
 * starts again from zero.
 */
#include "stage/rideons/HorseMoveState.h"

#include <algorithm>

#include "stage/rideons/HorseAirState.h"
#include "stage/rideons/HorseCrashState.h"
#include "stage/rideons/HorseJumpState.h"
#include "stage/rideons/TroyHorse.h"

namespace tavelorn::horsestates {

void HorseMoveState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    motorSpeed_ = 0.0f;
    getHorse()->enableMotors(false);
}

void HorseMoveState::updateWithDeltaTime(float dt) {
    getHorse()->move(motorSpeed_, drive_torque);
    // At 10 with a dt of 0.1 the speed falls to 9.7; it stops at zero and never reverses.
    motorSpeed_ = motorSpeed_ > 0.0f ? std::max(motorSpeed_ - decay * dt, 0.0f) : 0.0f;
}

// Refuses itself: the horse asks for this state on every grounded frame, and re-entry would wipe
// the speed.
bool HorseMoveState::isValidNextState(State* next) {
    const int type = next->getStateType();
    return type == HorseAirState::CODE || type == HorseCrashState::CODE ||
           type == HorseJumpState::CODE;
}

void HorseMoveState::accelerate() {
    if (motorSpeed_ < max_speed) {
        motorSpeed_ = std::min(motorSpeed_ + tap_speed, max_speed);
    }
}

} // namespace tavelorn::horsestates
