#pragma once

#include <memory>

#include "hero/RideOn.h"
#include "hero/StateMachine.h"

namespace tavelorn {

class Hero;

/// A ride-on the hero hangs from or sits on (the glider, the wooden horse). While he is on it,
/// his input goes to the operations of the same name here instead of to his own machines. The
/// ride-on's own states run in its machine, updated every frame by the node's update.
class AttachableObject : public RideOn {
public:
    AttachableObject() { scheduleUpdate(); }

    /// The hero got on / off; the hero has already switched his own state.
    virtual void onAttach(Hero* hero) = 0;
    virtual void onDetach(Hero* hero) = 0;
    virtual void onJump() = 0;
    virtual void onSlide() = 0;
    virtual void onDoubleJump() = 0;
    virtual void onSprint() = 0;
    virtual void onMove() = 0;
    virtual void onPressed(bool pressed) = 0;
    virtual void onCatapultLaunch() = 0;
    virtual void move(float speed, float torque) = 0;
    virtual void jump(float forceX, float forceY) = 0;
    virtual void rotate() = 0;
    virtual void crash(bool hit) = 0;
    virtual void die(bool hit) = 0;
    virtual void cleanPhysics() = 0;
    virtual float getBodyPositionX() = 0;
    /// The hero hangs from it in the air (a glider) rather than riding it on the ground.
    virtual bool isGlider() const { return false; }

    void update(float dt) override { machine_->updateWithDeltaTime(dt); }

    StateMachine* getStateMachine() const { return machine_.get(); }
    bool isAttached() const { return attached_; }
    void setAttached(bool attached) { attached_ = attached; }
    bool isReleased() const { return released_; }
    void setReleased(bool released) { released_ = released; }

private:
    std::unique_ptr<StateMachine> machine_ = std::make_unique<StateMachine>();
    bool attached_ = false;
    bool released_ = false;
};

} // namespace tavelorn
