/*
 * Applies the hero's air limits on each update, whatever the frame time.
 */
#include "hero/states/InAirState.h"

#include "hero/Hero.h"

namespace tavelorn {

void InAirState::updateWithDeltaTime(float dt) {
    (void)dt;
    getHero()->enforceAirLimits();
}

} // namespace tavelorn
