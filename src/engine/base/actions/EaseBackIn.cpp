/*
 * Feeds the progress through easing::backIn, which dips below 0 early.
 */
#include "engine/base/actions/EaseBackIn.h"

#include "engine/base/actions/Easing.h"

namespace engine {

float EaseBackIn::ease(float t) const {
    return easing::backIn(t);
}

} // namespace engine
