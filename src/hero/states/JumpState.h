#pragma once

#include "hero/states/RunState.h"

namespace tavelorn {

/// The take-off. It stays current until the first frame in the air asks for Fly; until it has
/// lasted a second, only Fly and a catapult launch may follow it.
class JumpState : public RunState {
public:
    static constexpr int CODE = 4;
    /// Seconds before a state other than Fly or a catapult launch may follow.
    static constexpr float leave_after_seconds = 1.0f;

    using RunState::RunState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override;
    void willExitWithNextState(State* next) override { (void)next; }
    bool isValidNextState(State* next) override;
    int getStateType() const override { return CODE; }

private:
    float elapsed_ = 0.0f;
    bool mayLeave_ = false;
};

} // namespace tavelorn
