#pragma once

#include "stage/rideons/HorseState.h"

namespace tavelorn::horsestates {

/// Off the ground: jump and slide tilt it forwards and backwards while the touch is held.
class HorseAirState : public HorseState {
public:
    static constexpr int CODE = 2;
    using HorseState::HorseState;

    void updateWithDeltaTime(float dt) override;
    bool isValidNextState(State* next) override;
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn::horsestates
