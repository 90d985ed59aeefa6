#pragma once

#include "hero/states/RunState.h"

namespace tavelorn {

/// Rolling out of a landing from high up, running on meanwhile.
class RollState : public RunState {
public:
    static constexpr int CODE = 11;
    using RunState::RunState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override { runUpdate(dt); }
    void willExitWithNextState(State* next) override { (void)next; }
    bool isValidNextState(State* next) override { return next->getStateType() != CODE; }
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn
