/*
 * Maps a progress value t through the shared easing::sineInOut curve.
 */
#include "engine/base/EaseSineInOut.h"

#include "engine/base/Easing.h"

namespace engine {

float EaseSineInOut::ease(float t) const {
    return easing::sineInOut(t);
}

} // namespace engine
