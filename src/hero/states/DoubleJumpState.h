#pragma once

#include "hero/states/RunState.h"

namespace tavelorn {

/// Abilities: a second, higher jump, only from the ground or right at take-off. It stays
/// current, doing nothing, until another ability is forced.
class DoubleJumpState : public RunState {
public:
    static constexpr int CODE = 7;
    using RunState::RunState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override { (void)dt; }
    void willExitWithNextState(State* next) override { (void)next; }
    bool isValidNextState(State* next) override {
        (void)next;
        return false;
    }
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn
