/*
 * Maps a progress value t through the shared easing::sineOut curve.
 */
#include "engine/base/EaseSineOut.h"

#include "engine/base/Easing.h"

namespace engine {

float EaseSineOut::ease(float t) const {
    return easing::sineOut(t);
}

} // namespace engine
