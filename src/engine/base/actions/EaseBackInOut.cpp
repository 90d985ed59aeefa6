/*
 * Feeds the progress through easing::backInOut, which leaves [0, 1] both ways.
 */
#include "engine/base/actions/EaseBackInOut.h"

#include "engine/base/actions/Easing.h"

namespace engine {

float EaseBackInOut::ease(float t) const {
    return easing::backInOut(t);
}

} // namespace engine
