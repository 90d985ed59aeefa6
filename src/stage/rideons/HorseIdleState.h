#pragma once

#include "stage/rideons/HorseState.h"

namespace tavelorn::horsestates {

/// Standing free with its wheels held; only the ride (HorseMove) follows.
class HorseIdleState : public HorseState {
public:
    static constexpr int CODE = 0;
    static constexpr float holding_torque = 2000.0f;
    using HorseState::HorseState;

    void updateWithDeltaTime(float dt) override;
    bool isValidNextState(State* next) override;
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn::horsestates
