/*
 * Maps a progress value t through the shared easing::backOut curve.
 */
#include "engine/base/EaseBackOut.h"

#include "engine/base/Easing.h"

namespace engine {

float EaseBackOut::ease(float t) const {
    return easing::backOut(t);
}

} // namespace engine
