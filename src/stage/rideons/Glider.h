#pragma once

#include "engine/base/math/Vec2.h"
#include "stage/rideons/RideOnBody.h"

class b2Joint;
class b2World;

namespace tavelorn {

class AudioSystem;

/// A glider lying on the slope. The hero who runs into it hangs from it by a revolute joint and
/// flies for his glider duration: holding the screen climbs, letting go glides down; touching
/// the ground after the first second, or running out of time, drops him back into the air on
/// his own. A glider carries one flight only. Main thread only.
class Glider : public RideOnBody {
public:
    static Glider* createWithWorld(b2World* world, const engine::Vec2& position);

    using engine::Node::init;
    bool initWithWorld(b2World* world, const engine::Vec2& position);

    void onAttach(Hero* hero) override;
    void onDetach(Hero* hero) override;
    void onPressed(bool pressed) override { pressed_ = pressed; }
    /// The flight control of one frame; the glider steers by the press, not by the arguments.
    void move(float speed, float torque) override;
    /// Changes the body's velocity by (x, y).
    void jump(float x, float y) override;
    void cleanPhysics() override;
    bool isGlider() const override { return true; }

    // A glider has no use for these inputs.
    void onJump() override {}
    void onSlide() override {}
    void onDoubleJump() override {}
    void onSprint() override {}
    void onMove() override {}
    void onCatapultLaunch() override {}
    void rotate() override {}
    void crash(bool hit) override { (void)hit; }
    void die(bool hit) override { (void)hit; }

    void update(float dt) override;

    b2Joint* getJoint() const { return joint_; }
    bool isPressed() const { return pressed_; }
    /// The rider's sounds while he is on it (kept after he leaves, for the last air sound).
    AudioSystem* getAudio() const { return audio_; }

private:
    Glider() = default;

    void turnTowards(float angle, float maxChange);
    void letGo();

    b2Joint* joint_ = nullptr;
    bool pressed_ = false;
    AudioSystem* audio_ = nullptr;
};

} // namespace tavelorn
