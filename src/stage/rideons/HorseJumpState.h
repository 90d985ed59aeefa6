#pragma once

#include "stage/rideons/HorseState.h"

namespace tavelorn::horsestates {

/// A swipe up: the horse leaps forward and up.
class HorseJumpState : public HorseState {
public:
    static constexpr int CODE = 4;
    static constexpr float force_x = 20.0f;
    static constexpr float force_y = 20.0f;
    using HorseState::HorseState;

    void didEnterWithPreviousState(State* previous) override;
    bool isValidNextState(State* next) override;
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn::horsestates
