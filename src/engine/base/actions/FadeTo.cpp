/*
 * Interpolates opacity between the value read at start and a fixed end value.
 */
#include "engine/base/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createObjectWith(new FadeTo(),
                            [&](FadeTo& f) { return f.initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    to_ = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so the fade continues from whatever earlier actions left.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    const float value = from_ + (static_cast<float>(to_) - from_) * t;
    // An overshooting ease can pass t above 1: from 0 to 255, t = 1.1 gives 280.5, which would not
    // fit uint8_t without the clamp.
    target_->setOpacity(t == 1.0f ? to_
                                  : static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

} // namespace engine
