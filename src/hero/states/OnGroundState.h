#pragma once

#include "hero/HeroState.h"

namespace tavelorn {

/// The hero has his feet on something: the figure follows the slope.
class OnGroundState : public HeroState {
public:
    static constexpr int CODE = 0;
    using HeroState::HeroState;

    void updateWithDeltaTime(float dt) override;
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn
