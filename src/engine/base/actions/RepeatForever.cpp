/*
 * Loops an inner interval action by stepping it and restarting it whenever it is done. The inner
 * action keeps the time; this class only carries the excess into the next round and never reports
 * itself done.
 */
#include "engine/base/actions/RepeatForever.h"

#include <algorithm>

#include "engine/base/actions/ActionInterval.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createObjectWith(new RepeatForever(),
                            [&](RepeatForever& r) { return r.initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (action == nullptr) {
        log("ERROR RepeatForever: no action to repeat");
        return false;
    }
    // Held until the destructor releases it; a refused null leaves inner_ null, which the
    // destructor allows for.
    action->retain();
    inner_ = action;
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_ != nullptr) {
        inner_->release();
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // A frame longer than a round finishes several rounds; the bound keeps a zero-length
    // action from spinning.
    for (int rounds = 0; inner_->isDone() && rounds < 1000; ++rounds) {
        // Must be read before the restart below: a 1 s round with 1.25 s elapsed hands 0.25 s to
        // the next.
        const double leftover = std::max(0.0, inner_->getElapsed() - inner_->getDuration());
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length round is restarted at most once per step, and the new round waits for the
        // next step.
        if (inner_->getDuration() <= 0.0f) {
            break;
        }
        inner_->step(static_cast<float>(leftover));
    }
}

} // namespace engine
