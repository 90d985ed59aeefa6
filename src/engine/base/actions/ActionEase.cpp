/*
 * Drives an inner interval action: start and stop are forwarded to it, and progress reaches it
 * through ease().
 */
#include "engine/base/actions/ActionEase.h"

#include "engine/base/log/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (action == nullptr) {
        log("ERROR ActionEase: no action to ease");
        return false;
    }
    // Keeps the inner action alive until the destructor releases it.
    action->retain();
    inner_ = action;
    ActionInterval::initWithDuration(action->getDuration());
    return true;
}

ActionEase::~ActionEase() {
    if (inner_ != nullptr) {
        inner_->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The inner action gets update() from here but no step(), so its own elapsed time stays at
    // zero.
    inner_->update(t == 0.0f || t == 1.0f ? t : ease(t));
}

} // namespace engine
