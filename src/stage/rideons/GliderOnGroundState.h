#pragma once

#include "stage/rideons/GliderState.h"

namespace tavelorn::gliderstates {

/// Registered with the others; no flight enters it.
class GliderOnGroundState : public GliderState {
public:
    static constexpr int CODE = 1;
    using GliderState::GliderState;

    int getStateType() const override { return CODE; }
};

} // namespace tavelorn::gliderstates
