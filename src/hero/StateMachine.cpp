#include "hero/StateMachine.h"

namespace tavelorn {

StateMachine::StateMachine() {
    states_.max_load_factor(1.0f);
}

StateMachine::~StateMachine() {
    // A state's destructor must not find itself still current.
    current_ = nullptr;
    states_.clear();
}

void StateMachine::updateWithDeltaTime(float dt) {
    if (current_ != nullptr) {
        current_->updateWithDeltaTime(dt);
    }
}

State* StateMachine::find(const std::string& name) const {
    auto found = states_.find(name);
    return found == states_.end() ? nullptr : found->second.get();
}

bool StateMachine::enterState(State* next, bool validated) {
    if (next == nullptr) {
        return false;
    }
    if (current_ == nullptr) {
        current_ = next;
        next->didEnterWithPreviousState(nullptr);
        return true;
    }
    if (validated && !current_->isValidNextState(next)) {
        return false;
    }
    State* previous = current_;
    previous->willExitWithNextState(next);
    next->didEnterWithPreviousState(previous);
    // Only now: a change asked for inside the enter hook is overwritten on purpose.
    current_ = next;
    return true;
}

} // namespace tavelorn
