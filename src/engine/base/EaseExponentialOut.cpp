/*
 * Maps a progress value t through the shared easing::exponentialOut curve.
 */
#include "engine/base/EaseExponentialOut.h"

#include "engine/base/Easing.h"

namespace engine {

float EaseExponentialOut::ease(float t) const {
    return easing::exponentialOut(t);
}

} // namespace engine
