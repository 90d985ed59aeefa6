/*
 * Starts the landing roll's animation; the movement itself comes from RunState's runUpdate.
 */
#include "hero/states/RollState.h"

#include "hero/Hero.h"

namespace tavelorn {

void RollState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    getHero()->showAnimation(kAnimationRollLanding, true);
}

} // namespace tavelorn
