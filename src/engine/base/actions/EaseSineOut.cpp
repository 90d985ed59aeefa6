/*
 * Feeds the progress through easing::sineOut, a quarter wave that slows down.
 */
#include "engine/base/actions/EaseSineOut.h"

#include "engine/base/actions/Easing.h"

namespace engine {

float EaseSineOut::ease(float t) const {
    return easing::sineOut(t);
}

} // namespace engine
