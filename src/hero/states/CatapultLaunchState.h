#pragma once

#include "hero/states/RunState.h"

namespace tavelorn {

/// Thrown by a catapult; only Fly may follow, once he is in the air.
class CatapultLaunchState : public RunState {
public:
    static constexpr int CODE = 16;
    using RunState::RunState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override { (void)dt; }
    void willExitWithNextState(State* next) override { (void)next; }
    bool isValidNextState(State* next) override;
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn
