#include "engine/base/actions/Sequence.h"

#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObjectWith(new Sequence(),
                            [&](Sequence& s) { return s.initWithActions(actions); });
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (action == nullptr) {
            log("ERROR Sequence: null action skipped");
            continue;
        }
        action->retain();
        actions_.push_back(action);
        total += action->getDuration();
        ends_.push_back(total);
    }
    ActionInterval::initWithDuration(static_cast<float>(total));
    return true;
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_) {
        action->release();
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (const FiniteTimeAction* action : actions_) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Progress maps to a time on the whole sequence; every action the time has passed is
    // finished with update(1) before the one it falls in gets its share. Only t == 1 finishes
    // the last action, so that an easing overshooting past 1 still moves it.
    const bool final = t == 1.0f;
    const double time = static_cast<double>(t) * getDuration();
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        const double begin = current_ == 0 ? 0.0 : ends_[current_ - 1];
        const double end = ends_[current_];
        const bool last = current_ + 1 == actions_.size();
        const bool finishes = last ? final : hasReached(time, end);
        if (!currentStarted_) {
            if (!finishes && end <= begin) {
                return; // an instant action waits for its time (easings may start below 0)
            }
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        if (finishes) {
            action->update(1.0f);
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        if (end > begin) {
            action->update(static_cast<float>((time - begin) / (end - begin)));
        }
        return;
    }
}

} // namespace engine
