#pragma once

#include "hero/states/OnGroundState.h"

namespace tavelorn {

/// Nothing going on: before the run (pushing the boulder), or no ability or power active. Only
/// a forced change leaves it.
class IdleState : public OnGroundState {
public:
    static constexpr int CODE = 3;
    using OnGroundState::OnGroundState;

    void updateWithDeltaTime(float dt) override { (void)dt; }
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn
