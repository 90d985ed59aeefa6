/*
 * Creates a DelayTime by handing createObjectWith a new object and an initialiser that sets its
 * duration.
 */
#include "engine/base/DelayTime.h"

#include "engine/base/CreateObject.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return createObjectWith(new DelayTime(),
                            [&](DelayTime& d) { return d.initWithDuration(duration); });
}

} // namespace engine
