/*
 * Creates a FadeIn initialised with the caller's duration and a fixed value of 255.
 */
#include "engine/base/FadeIn.h"

#include "engine/base/CreateObject.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return createObjectWith(new FadeIn(),
                            [&](FadeIn& f) { return f.initWithDuration(duration, 255); });
}

} // namespace engine
