#pragma once

#include "stage/rideons/GliderState.h"

namespace tavelorn::gliderstates {

/// The flight is over: the hero, if still under it, is let go into the air.
class GliderCrashState : public GliderState {
public:
    static constexpr int CODE = 3;
    using GliderState::GliderState;

    void didEnterWithPreviousState(State* previous) override;
    int getStateType() const override { return CODE; }
};

} // namespace tavelorn::gliderstates
