/*
 * Maps a progress value t through the shared easing::backInOut curve.
 */
#include "engine/base/EaseBackInOut.h"

#include "engine/base/Easing.h"

namespace engine {

float EaseBackInOut::ease(float t) const {
    return easing::backInOut(t);
}

} // namespace engine
