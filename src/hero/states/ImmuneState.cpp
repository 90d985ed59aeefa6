/*
 * Adds up frame times since entry and forces Idle once they exceed the model's immunity; an equal
 * sum waits another frame.
 */
#include "hero/states/ImmuneState.h"

#include "hero/Hero.h"
#include "hero/StateMachine.h"
#include "hero/states/IdleState.h"
#include "progression/HeroStats.h"

namespace tavelorn {

void ImmuneState::updateWithDeltaTime(float dt) {
    elapsed_ += dt;
    if (elapsed_ > getHero()->getHeroModel()->immunity) {
        getStateMachine()->forceState<IdleState>();
    }
}

} // namespace tavelorn
