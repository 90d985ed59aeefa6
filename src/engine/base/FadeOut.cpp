/*
 * Creates a FadeOut initialised with the caller's duration and a fixed value of 0.
 */
#include "engine/base/FadeOut.h"

#include "engine/base/CreateObject.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return createObjectWith(new FadeOut(),
                            [&](FadeOut& f) { return f.initWithDuration(duration, 0); });
}

} // namespace engine
