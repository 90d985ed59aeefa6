#pragma once

#include "hero/states/RunState.h"

namespace tavelorn {

/// Down after a hit: the wheel brakes while he tumbles. Only forced changes leave it (the last
/// tap standing him up, recovery, a ride-on, a spent life).
class CrashState : public RunState {
public:
    static constexpr int CODE = 12;
    using RunState::RunState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override;
    void willExitWithNextState(State* next) override;
    bool isValidNextState(State* next) override {
        (void)next;
        return false;
    }
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn
