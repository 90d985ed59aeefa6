/*
 * Entering this state hands the glider to its hero's onDetach, which ends the ride; without a
 * hero, nothing happens.
 */
#include "stage/rideons/GliderCrashState.h"

#include "hero/Hero.h"
#include "stage/rideons/Glider.h"

namespace tavelorn::gliderstates {

void GliderCrashState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    if (Hero* hero = getGlider()->getHero()) {
        hero->onDetach(getGlider());
    }
}

} // namespace tavelorn::gliderstates
