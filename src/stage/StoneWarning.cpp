/*
 * Turns the boulder's distance to the hero into warning flags, a looped sound and a camera shake,
 * with hysteresis: from 30 to 59 shown_ keeps the value it had.
 */
#include "stage/StoneWarning.h"

#include "audio/AudioSystem.h"
#include "stage/StoneHandler.h"

namespace tavelorn {

void StoneWarning::update(int distance, bool runStarted) {
    if (distance < close_distance) {
        shown_ = true;
        shaking_ = true;
        if (runStarted) {
            audio_.playStoneCloseSound();
        }
        return;
    }
    // Also past 60: a hero thrown clear in one frame must not leave the loop running.
    audio_.stopStoneCloseSound();
    shaking_ = false;
    if (distance >= clear_distance) {
        shown_ = false;
    }
}

bool StoneWarning::shakesCamera(int distance) {
    // Exactly 30 neither arms nor shakes. Starting unarmed, the distances 20, 31, 29 return false,
    // false, true.
    if (distance > close_distance) {
        shakeArmed_ = true;
    }
    return distance < close_distance && shakeArmed_;
}

bool StoneWarning::checkOvertake(const StoneHandler& stone, const engine::Vec2& heroPosition) {
    if (!stone.overtakes(heroPosition)) {
        return false;
    }
    audio_.playStoneTakesOverSound();
    return true;
}

} // namespace tavelorn
