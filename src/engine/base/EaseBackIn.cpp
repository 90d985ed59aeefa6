/*
 * Maps a progress value t through the shared easing::backIn curve.
 */
#include "engine/base/EaseBackIn.h"

#include "engine/base/Easing.h"

namespace engine {

float EaseBackIn::ease(float t) const {
    return easing::backIn(t);
}

} // namespace engine
