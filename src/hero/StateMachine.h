#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "hero/State.h"

namespace tavelorn {

/// A set of states, one object per state class, and the current one. The machine owns its
/// states. A change runs the current state's exit hook, then the next state's enter hook, and
/// only then makes the next state current: a change requested from inside an enter hook runs its
/// hooks but is overwritten, so the machine ends in the state whose enter hook asked.
class StateMachine {
public:
    StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    ~StateMachine();

    /// Makes a T with the arguments and keeps it under T's name. A second T is not kept: the
    /// first one stays. Returns the T the machine holds.
    template <typename T, typename... Args>
    T* addState(Args&&... args) {
        auto state = std::make_unique<T>(std::forward<Args>(args)...);
        state->machine_ = this;
        auto [entry, inserted] = states_.try_emplace(typeid(T).name(), std::move(state));
        (void)inserted;
        return static_cast<T*>(entry->second.get());
    }

    /// The T added to this machine, or null.
    template <typename T>
    T* findState() const {
        return static_cast<T*>(find(typeid(T).name()));
    }

    /// Changes to T if the current state accepts it (always, when there is none yet). Returns
    /// whether the change ran; an unknown T changes nothing.
    template <typename T>
    bool changeState() {
        return enterState(find(typeid(T).name()), true);
    }

    /// Changes to T whatever the current state says, even to itself.
    template <typename T>
    bool forceState() {
        return enterState(find(typeid(T).name()), false);
    }

    State* getCurrentState() const { return current_; }

    /// Runs the current state's update; nothing before the first state is entered.
    void updateWithDeltaTime(float dt);

private:
    State* find(const std::string& name) const;
    bool enterState(State* next, bool validated);

    std::unordered_map<std::string, std::unique_ptr<State>> states_;
    State* current_ = nullptr;
};

} // namespace tavelorn
