/*
 * Creates a plain interval that adds no update of its own, so only time passes.
 */
#include "engine/base/actions/DelayTime.h"

#include "engine/base/objects/CreateObject.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return createObjectWith(new DelayTime(),
                            [&](DelayTime& d) { return d.initWithDuration(duration); });
}

} // namespace engine
