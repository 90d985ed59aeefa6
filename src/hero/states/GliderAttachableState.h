#pragma once

#include "hero/HeroState.h"

namespace tavelorn {

/// Hanging from a glider; the glider steers, and only a forced change ends it.
class GliderAttachableState : public HeroState {
public:
    /// Shared by both riding states.
    static constexpr int CODE = 17;
    using HeroState::HeroState;

    void didEnterWithPreviousState(State* previous) override;
    void willExitWithNextState(State* next) override;
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn
