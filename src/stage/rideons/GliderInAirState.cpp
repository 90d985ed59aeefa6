/*
 * Flies the glider: entry launches it and starts the air sound, each update steers it, and exit
 * stops the sound. For the first second the press is held down in the player's place and no next
 * state is accepted.
 */
#include "stage/rideons/GliderInAirState.h"

#include "audio/AudioSystem.h"
#include "stage/rideons/Glider.h"

namespace tavelorn::gliderstates {

void GliderInAirState::didEnterWithPreviousState(State* previous) {
    (void)previous;
    getGlider()->jump(launch_x, launch_y);
    boostTime_ = boost_seconds;
    mayLeave_ = false;
    if (AudioSystem* audio = getGlider()->getAudio()) {
        audio->playAirSound();
    }
}

void GliderInAirState::updateWithDeltaTime(float dt) {
    getGlider()->move(0.0f, 0.0f);
    if (boostTime_ > 0.0f) {
        getGlider()->onPressed(true);
        boostTime_ -= dt;
        if (boostTime_ <= 0.0f) {
            // Lets go of the held press, so that from here the climb follows the player's own
            // input.
            getGlider()->onPressed(false);
            mayLeave_ = true;
        }
    }
}

void GliderInAirState::willExitWithNextState(State* next) {
    (void)next;
    if (AudioSystem* audio = getGlider()->getAudio()) {
        audio->stopAirSound();
    }
}

bool GliderInAirState::isValidNextState(State* next) {
    (void)next;
    return mayLeave_;
}

} // namespace tavelorn::gliderstates
