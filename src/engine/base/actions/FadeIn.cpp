/*
 * Sets up a FadeTo with target 255; the inherited start and update do the fading.
 */
#include "engine/base/actions/FadeIn.h"

#include "engine/base/objects/CreateObject.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return createObjectWith(new FadeIn(),
                            [&](FadeIn& f) { return f.initWithDuration(duration, 255); });
}

} // namespace engine
