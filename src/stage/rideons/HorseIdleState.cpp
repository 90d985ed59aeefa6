/*
 * Holds the free horse in place: a motor speed of zero with a high torque limit works as a brake.
 */
#include "stage/rideons/HorseIdleState.h"

#include "stage/rideons/HorseMoveState.h"
#include "stage/rideons/TroyHorse.h"

namespace tavelorn::horsestates {

void HorseIdleState::updateWithDeltaTime(float dt) {
    (void)dt;
    getHorse()->move(0.0f, holding_torque);
}

bool HorseIdleState::isValidNextState(State* next) {
    return next->getStateType() == HorseMoveState::CODE;
}

} // namespace tavelorn::horsestates
