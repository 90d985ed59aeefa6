/*
 * Maps a progress value t through the shared easing::bounceOut curve.
 */
#include "engine/base/EaseBounceOut.h"

#include "engine/base/Easing.h"

namespace engine {

float EaseBounceOut::ease(float t) const {
    return easing::bounceOut(t);
}

} // namespace engine
