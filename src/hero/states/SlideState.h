#pragma once

#include "hero/states/RunState.h"

namespace tavelorn {

/// Sliding on his back under low obstacles for the slide duration, raising dust; a jump, a
/// catapult or falling off an edge ends it early.
class SlideState : public RunState {
public:
    static constexpr int CODE = 5;
    using RunState::RunState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override;
    void willExitWithNextState(State* next) override;
    bool isValidNextState(State* next) override;
    int getStateType() const override { return CODE; }

    bool isFinished() const { return finished_; }

private:
    float elapsed_ = 0.0f;
    bool finished_ = false;
};

} // namespace tavelorn
