/*
 * Feeds the progress through easing::backOut, which exceeds 1 before settling.
 */
#include "engine/base/actions/EaseBackOut.h"

#include "engine/base/actions/Easing.h"

namespace engine {

float EaseBackOut::ease(float t) const {
    return easing::backOut(t);
}

} // namespace engine
