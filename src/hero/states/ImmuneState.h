#pragma once

#include "hero/HeroState.h"

namespace tavelorn {

/// Powers: obstacles do not crash him for the immunity time.
class ImmuneState : public HeroState {
public:
    static constexpr int CODE = 15;
    using HeroState::HeroState;

    void didEnterWithPreviousState(State* previous) override {
        (void)previous;
        elapsed_ = 0.0f;
    }
    void updateWithDeltaTime(float dt) override;
    bool isValidNextState(State* next) override {
        (void)next;
        return true;
    }
    int getStateType() const override { return CODE; }

private:
    float elapsed_ = 0.0f;
};

} // namespace tavelorn
