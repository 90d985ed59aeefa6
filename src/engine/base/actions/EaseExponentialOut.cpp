/*
 * Feeds the progress through easing::exponentialOut, which covers most distance early.
 */
#include "engine/base/actions/EaseExponentialOut.h"

#include "engine/base/actions/Easing.h"

namespace engine {

float EaseExponentialOut::ease(float t) const {
    return easing::exponentialOut(t);
}

} // namespace engine
