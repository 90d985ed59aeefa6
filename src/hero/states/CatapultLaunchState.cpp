/*
 * Throws the hero with the catapult's own forces and asks for Fly in the same entry, the one state
 * its check accepts.
 */
#include "hero/states/CatapultLaunchState.h"

#include "audio/AudioSystem.h"
#include "hero/Hero.h"
#include "hero/StateMachine.h"
#include "hero/states/FlyState.h"
#include "progression/HeroStats.h"

namespace tavelorn {

void CatapultLaunchState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    Hero* hero = getHero();
    hero->showAnimation(kAnimationJump, true);
    hero->jump(hero->getHeroModel()->CATAPULT_FORCE_X, hero->getHeroModel()->CATAPULT_FORCE_Y);
    // Asked for after the jump, so the throw is already applied when Fly is requested.
    getStateMachine()->changeState<FlyState>();
    hero->getAudio().playCatapultSound();
}

bool CatapultLaunchState::isValidNextState(State* next) {
    return next->getStateType() == FlyState::CODE;
}

} // namespace tavelorn
