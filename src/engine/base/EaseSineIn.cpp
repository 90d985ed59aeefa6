/*
 * Maps a progress value t through the shared easing::sineIn curve.
 */
#include "engine/base/EaseSineIn.h"

#include "engine/base/Easing.h"

namespace engine {

float EaseSineIn::ease(float t) const {
    return easing::sineIn(t);
}

} // namespace engine
