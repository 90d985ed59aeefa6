/*
 * Feeds the progress through easing::sineInOut, a half cosine wave.
 */
#include "engine/base/actions/EaseSineInOut.h"

#include "engine/base/actions/Easing.h"

namespace engine {

float EaseSineInOut::ease(float t) const {
    return easing::sineInOut(t);
}

} // namespace engine
