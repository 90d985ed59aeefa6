#pragma once

namespace tavelorn {

class StateMachine;

/// One state of a StateMachine. Hooks that a state does not override do nothing, and a state
/// that does not override isValidNextState refuses every validated change (only a forced change
/// leaves it).
class State {
public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    /// Entered from previous, which is null for the machine's first state.
    virtual void didEnterWithPreviousState(State* previous) { (void)previous; }
    virtual void updateWithDeltaTime(float dt) { (void)dt; }
    /// Asked before a validated change from this state to next.
    virtual bool isValidNextState(State* next) {
        (void)next;
        return false;
    }
    virtual void willExitWithNextState(State* next) { (void)next; }
    virtual ~State() = default;
    /// The fixed code of the state's class, which other code compares against.
    virtual int getStateType() const = 0;

    /// The machine that owns the state; set when it is added.
    StateMachine* getStateMachine() const { return machine_; }

private:
    friend class StateMachine;
    StateMachine* machine_ = nullptr;
};

} // namespace tavelorn
