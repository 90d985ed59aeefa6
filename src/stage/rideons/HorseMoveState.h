#pragma once

#include "stage/rideons/HorseState.h"

namespace tavelorn::horsestates {

/// Rolling on the ground: each tap adds to the driven wheel's speed, which dies away slowly.
class HorseMoveState : public HorseState {
public:
    static constexpr int CODE = 3;
    static constexpr float tap_speed = 10.0f;
    static constexpr float max_speed = 50.0f;
    /// Speed lost per second without taps.
    static constexpr float decay = 3.0f;
    static constexpr float drive_torque = 500.0f;
    using HorseState::HorseState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override;
    bool isValidNextState(State* next) override;
    int getStateType() const override { return CODE; }

    /// One tap: faster, up to the cap.
    void accelerate();
    float getMotorSpeed() const { return motorSpeed_; }

private:
    float motorSpeed_ = 0.0f;
};

} // namespace tavelorn::horsestates
