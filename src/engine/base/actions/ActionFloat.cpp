/*
 * Sends a linear blend of two values to a setter on each update; init refuses an empty setter, so
 * update() calls it unchecked.
 */
#include "engine/base/actions/ActionFloat.h"

#include <utility>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"

namespace engine {

ActionFloat* ActionFloat::create(float duration, float from, float to, Setter setter) {
    return createObjectWith(new ActionFloat(), [&](ActionFloat& a) {
        return a.initWithDuration(duration, from, to, std::move(setter));
    });
}

bool ActionFloat::initWithDuration(float duration, float from, float to, Setter setter) {
    if (!setter) {
        log("ERROR ActionFloat: no setter");
        return false;
    }
    ActionInterval::initWithDuration(duration);
    from_ = from;
    to_ = to;
    setter_ = std::move(setter);
    return true;
}

void ActionFloat::update(float t) {
    // From 10 to 20, t = 0.25 gives 12.5; at t = 1 the sum could miss to_ by rounding, so to_ is
    // passed itself.
    setter_(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
}

} // namespace engine
