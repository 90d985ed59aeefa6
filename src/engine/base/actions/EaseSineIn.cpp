/*
 * Feeds the progress through easing::sineIn, a quarter wave that speeds up.
 */
#include "engine/base/actions/EaseSineIn.h"

#include "engine/base/actions/Easing.h"

namespace engine {

float EaseSineIn::ease(float t) const {
    return easing::sineIn(t);
}

} // namespace engine
