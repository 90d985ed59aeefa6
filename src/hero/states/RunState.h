#pragma once

#include "hero/states/OnGroundState.h"

namespace tavelorn {

/// Running down the hill on the wheel's motor. Standing up from a crash blocks every change but
/// a catapult launch for a moment; running without getting anywhere for too long is a crash.
class RunState : public OnGroundState {
public:
    static constexpr int CODE = 2;
    /// Seconds after standing up during which only a catapult launch is accepted.
    static constexpr float recovery_seconds = 0.5f;
    /// Seconds of not moving forward that count as a crash.
    static constexpr float stall_seconds = 4.0f;

    using OnGroundState::OnGroundState;

    void didEnterWithPreviousState(State* previous) override;
    void updateWithDeltaTime(float dt) override;
    void willExitWithNextState(State* next) override;
    bool isValidNextState(State* next) override;
    int getStateType() const override { return CODE; }

    bool isBlocked() const { return blocked_; }
    float getStallTime() const { return stallTime_; }

protected:
    /// The running frame, which the states that run on the ground share.
    void runUpdate(float dt);

private:
    float stallTime_ = 0.0f;
    float recoveryTime_ = 0.0f;
    bool recovering_ = false;
    bool blocked_ = false;
};

} // namespace tavelorn
