/*
 * Maps one progress value onto several consecutive rounds of an inner action. completed_ counts
 * finished rounds and also tells whether one is still running: below times_ the inner action is
 * started, otherwise it is not.
 */
#include "engine/base/actions/Repeat.h"

#include <algorithm>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createObjectWith(new Repeat(),
                            [&](Repeat& r) { return r.initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) {
        log("ERROR Repeat: no action to repeat");
        return false;
    }
    action->retain();
    inner_ = action;
    times_ = times;
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

Repeat::~Repeat() {
    if (inner_ != nullptr) {
        inner_->release();
    }
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (completed_ < times_) {
        inner_->stop();
        // Also ends the loop in update without a restart if the inner action stops this one from
        // its own update.
        completed_ = times_;
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double round = inner_->getDuration();
    const double time = static_cast<double>(t) * round * times_;
    while (completed_ < times_) {
        const bool lastRound = completed_ + 1 == times_;
        // The last round ends only at t == 1, so an easing that overshoots or falls back does not
        // finish it early. Zero-length rounds end at once.
        const bool finishes =
            lastRound ? t == 1.0f : round <= 0.0 || hasReached(time, round * (completed_ + 1));
        if (!finishes) {
            break;
        }
        inner_->update(1.0f);
        inner_->stop();
        ++completed_;
        if (completed_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    if (completed_ < times_ && round > 0.0) {
        // With 3 rounds of 2 s, t = 0.5 is time 3: one round is completed and local is 0.5.
        double local = (time - round * completed_) / round;
        // The first round lets negative progress through, as an ease that pulls back needs.
        if (completed_ > 0) {
            local = std::max(0.0, local); // rounding just past a round's end
        }
        inner_->update(static_cast<float>(local));
    }
}

} // namespace engine
