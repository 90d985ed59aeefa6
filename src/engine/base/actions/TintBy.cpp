/*
 * Computes the colour from the one captured at the start plus a share of the signed deltas.
 * Working from that fixed colour, not the node's current one, keeps rounding and clamping from
 * building up between updates.
 */
#include "engine/base/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {
namespace {

uint8_t channel(uint8_t from, int16_t delta, float t) {
    // Clamping precedes the narrowing cast, which would otherwise wrap: 200 with a delta of 100
    // gives 250 halfway and 300 at the end, stored as 255 and not 44.
    const long value = t == 1.0f ? from + delta : std::lround(from + delta * t);
    return static_cast<uint8_t>(std::clamp(value, 0L, 255L));
}

} // namespace

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return createObjectWith(new TintBy(), [&](TintBy& a) {
        return a.initWithDuration(duration, deltaRed, deltaGreen, deltaBlue);
    });
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen,
                              int16_t deltaBlue) {
    ActionInterval::initWithDuration(duration);
    delta_[0] = deltaRed;
    delta_[1] = deltaGreen;
    delta_[2] = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const {
    return create(getDuration(), delta_[0], delta_[1], delta_[2]);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (target_ != nullptr) {
        target_->setColor(Color3B(channel(from_.r, delta_[0], t), channel(from_.g, delta_[1], t),
                                  channel(from_.b, delta_[2], t)));
    }
}

} // namespace engine
