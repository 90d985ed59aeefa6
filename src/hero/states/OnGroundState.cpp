/*
 * Keeps the hero's angle fitted to the ground each frame.
 */
#include "hero/states/OnGroundState.h"

#include "hero/Hero.h"

namespace tavelorn {

void OnGroundState::updateWithDeltaTime(float dt) {
    (void)dt;
    getHero()->correctAngle();
}

} // namespace tavelorn
