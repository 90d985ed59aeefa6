#pragma once

#include "hero/states/InAirState.h"

namespace tavelorn {

/// In the air: he turns (backwards while the screen is held) for back-flips. After a catapult
/// or a ride-on his speed is not capped.
class FlyState : public InAirState {
public:
    static constexpr int CODE = 8;
    using InAirState::InAirState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override;
    bool isValidNextState(State* next) override;
    int getStateType() const override { return CODE; }

    bool hasAirLimits() const { return airLimits_; }

private:
    bool airLimits_ = true;
};

} // namespace tavelorn
