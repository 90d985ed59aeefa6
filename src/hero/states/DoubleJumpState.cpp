#include "hero/states/DoubleJumpState.h"

#include "audio/AudioSystem.h"
#include "hero/Hero.h"
#include "progression/HeroStats.h"

namespace tavelorn {

void DoubleJumpState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    Hero* hero = getHero();
    // Jump counts as on the ground: the double jump may follow the take-off at once.
    if (dynamic_cast<OnGroundState*>(hero->getState()) == nullptr) {
        return;
    }
    hero->jump(hero->getHeroModel()->doubleJumpForceX, hero->getHeroModel()->doubleJumpForceY);
    hero->getAudio().playJumpSound();
}

} // namespace tavelorn
