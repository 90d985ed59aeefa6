/*
 * Slows the hero's animation to a fifth while he hangs from the glider; exit must set it back to
 * 1, as the timescale belongs to the hero.
 */
#include "hero/states/GliderAttachableState.h"

#include "audio/AudioSystem.h"
#include "hero/Hero.h"

namespace tavelorn {

void GliderAttachableState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    getHero()->setAnimationTimescale(0.2f);
    getHero()->showAnimation(kAnimationGliding, false);
    getHero()->getAudio().playGliderSound();
}

void GliderAttachableState::willExitWithNextState(State* next) {
    (void)next;
    getHero()->setAnimationTimescale(1.0f);
}

} // namespace tavelorn
