/*
 * Makes the horse leap once, on entry, and has no update of its own. It does not accept itself, so
 * a second swipe cannot stack another leap before the horse has moved on.
 */
#include "stage/rideons/HorseJumpState.h"

#include "stage/rideons/HorseAirState.h"
#include "stage/rideons/HorseCrashState.h"
#include "stage/rideons/HorseMoveState.h"
#include "stage/rideons/TroyHorse.h"

namespace tavelorn::horsestates {

void HorseJumpState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    getHorse()->jump(force_x, force_y);
}

bool HorseJumpState::isValidNextState(State* next) {
    const int type = next->getStateType();
    return type == HorseAirState::CODE || type == HorseCrashState::CODE ||
           type == HorseMoveState::CODE;
}

} // namespace tavelorn::horsestates
