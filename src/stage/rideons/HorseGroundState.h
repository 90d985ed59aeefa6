#pragma once

#include "stage/rideons/HorseState.h"

namespace tavelorn::horsestates {

/// Registered with the others; no ride enters it.
class HorseGroundState : public HorseState {
public:
    static constexpr int CODE = 1;
    using HorseState::HorseState;

    int getStateType() const override { return CODE; }
};

} // namespace tavelorn::horsestates
