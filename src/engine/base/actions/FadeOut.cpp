/*
 * Sets up a FadeTo with target 0; the inherited start and update do the fading.
 */
#include "engine/base/actions/FadeOut.h"

#include "engine/base/objects/CreateObject.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return createObjectWith(new FadeOut(),
                            [&](FadeOut& f) { return f.initWithDuration(duration, 0); });
}

} // namespace engine
