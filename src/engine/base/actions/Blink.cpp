/*
 * Toggles the target's visibility from progress t alone, so skipped frames cannot upset the
 * pattern. The visibility read at start comes back at both ends of the progress and on stop, even
 * in mid-blink.
 */
#include "engine/base/actions/Blink.h"

#include <cmath>

#include "engine/base/objects/CreateObject.h"
#include "engine/base/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, unsigned blinks) {
    return createObjectWith(new Blink(),
                            [&](Blink& b) { return b.initWithDuration(duration, blinks); });
}

bool Blink::initWithDuration(float duration, unsigned blinks) {
    ActionInterval::initWithDuration(duration);
    blinks_ = blinks;
    return true;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    if (target_ != nullptr) {
        // Runs before the base stop because it still needs target_.
        target_->setVisible(originalVisible_);
    }
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (target_ == nullptr || blinks_ == 0) {
        return;
    }
    if (t >= 1.0f || t <= 0.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // With 2 blinks a slice is 0.5: t = 0.1 hides the node and t = 0.3 shows it.
    const float slice = 1.0f / static_cast<float>(blinks_);
    target_->setVisible(std::fmod(t, slice) >= slice / 2.0f);
}

} // namespace engine
