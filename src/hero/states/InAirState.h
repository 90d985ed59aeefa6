#pragma once

#include "hero/HeroState.h"

namespace tavelorn {

/// The hero is off the ground: his forward speed is capped.
class InAirState : public HeroState {
public:
    static constexpr int CODE = 1;
    using HeroState::HeroState;

    void updateWithDeltaTime(float dt) override;
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn
