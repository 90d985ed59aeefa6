/*
 * Drives a set of retained actions from one shared clock. A start launches them together, update
 * converts the overall progress to elapsed time and then to each action's own progress, and
 * finished_ records which have already had their last update and stop. That flag keeps update and
 * stop from ending an action twice.
 */
#include "engine/base/actions/Spawn.h"

#include <algorithm>

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObjectWith(new Spawn(), [&](Spawn& s) { return s.initWithActions(actions); });
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) {
            log("ERROR Spawn: null action skipped");
            continue;
        }
        action->retain();
        actions_.push_back(action);
        longest = std::max(longest, action->getDuration());
    }
    finished_.assign(actions_.size(), false);
    ActionInterval::initWithDuration(longest);
    return true;
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions_) {
        action->release();
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (const FiniteTimeAction* action : actions_) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clearing the flags lets the same spawn run again after it has finished or been stopped.
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Actions that ended during update were stopped there, so only those still running are
        // stopped here.
        if (!finished_[i]) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double total = getDuration();
    const double time = static_cast<double>(t) * total;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) {
            continue;
        }
        FiniteTimeAction* action = actions_[i];
        const double duration = action->getDuration();
        // The longest actions end only with the spawn (t == 1), so that an easing overshooting
        // past 1 still moves them; shorter ones end when their time is up.
        const bool longest = hasReached(duration, total);
        // Testing for a zero duration first also protects the division below. With durations 1 and
        // 4, progress 0.125 means 0.5 elapsed, so the actions get 0.5 and 0.125.
        const bool finishes = duration <= 0.0 || (longest ? t == 1.0f : hasReached(time, duration));
        if (finishes) {
            action->update(1.0f);
            action->stop();
            finished_[i] = true;
        } else {
            action->update(static_cast<float>(time / duration));
        }
    }
}

} // namespace engine
