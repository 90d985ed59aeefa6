#pragma once

#include "hero/states/RunState.h"

namespace tavelorn {

/// Abilities: running half as fast again for the sprint duration, with a streak behind him.
/// It runs after the navigation state each frame, so its motor speed wins.
class SprintState : public RunState {
public:
    static constexpr int CODE = 6;
    using RunState::RunState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override;
    void willExitWithNextState(State* next) override;
    bool isValidNextState(State* next) override {
        (void)next;
        return false;
    }
    int getStateType() const override { return CODE; }

private:
    float elapsed_ = 0.0f;
};

} // namespace tavelorn
