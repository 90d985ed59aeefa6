#pragma once

#include "stage/rideons/GliderState.h"

namespace tavelorn::gliderstates {

/// Lying on the slope, free; only a forced change (the hero getting on) leaves it.
class GliderIdleState : public GliderState {
public:
    static constexpr int CODE = 0;
    using GliderState::GliderState;

    int getStateType() const override { return CODE; }
};

} // namespace tavelorn::gliderstates
