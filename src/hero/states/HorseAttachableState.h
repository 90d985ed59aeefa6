#pragma once

#include "hero/HeroState.h"

namespace tavelorn {

/// Riding the wooden horse; the horse drives, and only a forced change ends it. Getting off
/// into the air throws him forward.
class HorseAttachableState : public HeroState {
public:
    static constexpr int CODE = 17;
    /// Forward speed he is thrown off with.
    static constexpr float throw_speed = 30.0f;
    using HeroState::HeroState;

    void didEnterWithPreviousState(State* previous) override;
    void willExitWithNextState(State* next) override;
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn
