/*
 * Turns the horse by its held tilts on each update. Only landing or crashing is accepted next, so
 * a jump asked for in mid-air is refused.
 */
#include "stage/rideons/HorseAirState.h"

#include "stage/rideons/HorseCrashState.h"
#include "stage/rideons/HorseMoveState.h"
#include "stage/rideons/TroyHorse.h"

namespace tavelorn::horsestates {

void HorseAirState::updateWithDeltaTime(float dt) {
    (void)dt;
    getHorse()->rotate();
}

bool HorseAirState::isValidNextState(State* next) {
    const int type = next->getStateType();
    return type == HorseMoveState::CODE || type == HorseCrashState::CODE;
}

} // namespace tavelorn::horsestates
