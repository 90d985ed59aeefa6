/*
 * Turns the seconds an entry has played into a position inside its animation.
 */
#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float TrackEntry::getAnimationTime() const {
    const double duration = animation_->duration;
    // For 2 seconds, time 5 gives 1 looping, 2 otherwise. A zero duration avoids fmod, which would
    // return NaN.
    if (loop_ && duration > 0.0) {
        return float(std::fmod(trackTime_, duration));
    }
    return float(std::min(trackTime_, duration));
}

} // namespace engine
