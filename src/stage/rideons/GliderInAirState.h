#pragma once

#include "stage/rideons/GliderState.h"

namespace tavelorn::gliderstates {

/// Flying with the hero under it. The first second is a forced climb, and until it is over
/// nothing (the ground included) ends the flight.
class GliderInAirState : public GliderState {
public:
    static constexpr int CODE = 2;
    static constexpr float boost_seconds = 1.0f;
    /// The launch velocity change when the hero gets on.
    static constexpr float launch_x = 30.0f;
    static constexpr float launch_y = 30.0f;
    using GliderState::GliderState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override;
    void willExitWithNextState(State* next) override;
    bool isValidNextState(State* next) override;
    int getStateType() const override { return CODE; }

    bool mayLeave() const { return mayLeave_; }
    float getBoostTime() const { return boostTime_; }

private:
    bool mayLeave_ = false;
    float boostTime_ = 0.0f;
};

} // namespace tavelorn::gliderstates
