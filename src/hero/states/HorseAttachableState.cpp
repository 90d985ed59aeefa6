/*
 * Shows the riding animation on entry and, on exit, may throw the hero off with a jump.
 */
#include "hero/states/HorseAttachableState.h"

#include "audio/AudioSystem.h"
#include "hero/Hero.h"
#include "hero/states/FlyState.h"
#include "progression/HeroStats.h"

namespace tavelorn {

void HorseAttachableState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    getHero()->showAnimation(kAnimationHorseRiding, false);
    getHero()->getAudio().playTroyHorseSound();
}

void HorseAttachableState::willExitWithNextState(State* next) {
    // Any other next state, such as a crash, gets no throw.
    if (next->getStateType() == FlyState::CODE) {
        getHero()->jump(throw_speed, getHero()->getHeroModel()->JUMP_FORCE_Y);
    }
}

} // namespace tavelorn
