#pragma once

#include "stage/rideons/HorseState.h"

namespace tavelorn::horsestates {

/// The rider is off and the wheels are gone; any state may follow, but without wheels nothing
/// drives it any more.
class HorseCrashState : public HorseState {
public:
    static constexpr int CODE = 5;
    using HorseState::HorseState;

    bool isValidNextState(State* next) override {
        (void)next;
        return true;
    }
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn::horsestates
