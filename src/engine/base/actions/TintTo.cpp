/*
 * Blends the colour captured at the start towards a stored goal, one channel at a time. The goal
 * is not changed by running, so a clone can be made from it at any moment, and at progress 1 it is
 * set directly without blending.
 */
#include "engine/base/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {
namespace {

uint8_t channel(uint8_t from, uint8_t to, float t) {
    // The difference may be negative: 200 to 100 at 0.5 gives 150. Progress above 1 can leave the
    // byte range, as 0 to 255 at 1.2 gives 306, which the clamp brings back to 255.
    const float value = from + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createObjectWith(new TintTo(),
                            [&](TintTo& a) { return a.initWithDuration(duration, color); });
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    ActionInterval::initWithDuration(duration);
    to_ = color;
    return true;
}

TintTo* TintTo::clone() const {
    return create(getDuration(), to_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    if (t == 1.0f) {
        target_->setColor(to_);
        return;
    }
    target_->setColor(Color3B(channel(from_.r, to_.r, t), channel(from_.g, to_.g, t),
                              channel(from_.b, to_.b, t)));
}

} // namespace engine
