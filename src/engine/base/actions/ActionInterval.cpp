#include "engine/base/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    setDuration(duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    // The dt of the first step counts, unlike engines that skip it: an action of one second
    // started before a frame ends exactly 60 frames of 1/60 s later.
    elapsed_ += dt;
    const double duration = getDuration();
    float t = 1.0f;
    if (duration <= 0.0 || hasReached(elapsed_, duration)) {
        done_ = true;
    } else {
        t = static_cast<float>(std::max(0.0, elapsed_ / duration));
    }
    update(t);
}

bool ActionInterval::hasReached(double time, double mark) {
    return time + 1e-6 * (1.0 + std::fabs(mark)) >= mark;
}

} // namespace engine
