/*
 * Feeds the progress through easing::bounceOut, four arcs that touch 1.
 */
#include "engine/base/actions/EaseBounceOut.h"

#include "engine/base/actions/Easing.h"

namespace engine {

float EaseBounceOut::ease(float t) const {
    return easing::bounceOut(t);
}

} // namespace engine
