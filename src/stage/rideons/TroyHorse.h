#pragma once

#include <vector>

#include <json/value.h>

#include "engine/base/math/Vec2.h"
#include "stage/rideons/RideOnBody.h"

class b2Body;
class b2Joint;
class b2WheelJoint;
class b2World;

namespace tavelorn {

/// The wooden horse: a body on two wheels from the "troy_horse.json" scene. The hero who runs
/// into it is pinned on top by a revolute joint; taps spin its driven wheel, a swipe up makes it
/// jump, and in the air jump and slide tilt it forwards and backwards. It throws him off when it
/// lands on its back or when his ride time runs out, and then loses its wheels. After that its
/// wheel joints are gone and nothing drives it. Main thread only.
class TroyHorse : public RideOnBody {
public:
    static constexpr float ride_torque_per_kg = 70.0f;

    /// The library's horse scene (attachable scene 0).
    static TroyHorse* createWithWorld(b2World* world, const engine::Vec2& position);
    /// From the given scene; null when it has no body "horse" (said in the log).
    static TroyHorse* createWithWorld(b2World* world, const engine::Vec2& position,
                                      const Json::Value& scene);

    using engine::Node::init;
    bool initWithWorld(b2World* world, const engine::Vec2& position, const Json::Value& scene);

    void onAttach(Hero* hero) override;
    void onDetach(Hero* hero) override;
    void onJump() override;
    void onSlide() override;
    void onDoubleJump() override;
    void onMove() override;
    void onPressed(bool pressed) override;
    /// The driven wheel turns forward at `speed`, with at most `torque`.
    void move(float speed, float torque) override;
    /// Like the hero's jump, on the horse body alone.
    void jump(float forceX, float forceY) override;
    /// In the air: the requested tilt as a torque.
    void rotate() override;
    void cleanPhysics() override;

    // Inputs the horse has no use for.
    void onSprint() override {}
    void onCatapultLaunch() override {}
    void crash(bool hit) override { (void)hit; }
    void die(bool hit) override { (void)hit; }

    /// Grounded: a landing on its back throws the rider off, then it rolls on; not grounded: in
    /// the air. Nothing of the kind before anyone got on.
    void onGroundContact(bool grounded);
    /// The landing test alone: upside down throws the rider off.
    void checkAngle();
    /// The second wheel's motor (the first is driven by move).
    void enableMotors(bool enable);
    void update(float dt) override;

    /// Null once the wheels have come off.
    b2WheelJoint* getDriveJoint() const { return driveJoint_; }
    b2Joint* getSecondWheelJoint() const { return secondJoint_; }
    b2Joint* getRiderJoint() const { return riderJoint_; }
    const std::vector<b2Body*>& getWheels() const { return wheels_; }
    const std::vector<b2Body*>& getBodies() const { return bodies_; }
    bool isTiltingBack() const { return tiltBack_; }
    bool isTiltingForward() const { return tiltForward_; }
    /// The horse's rotation in degrees, as its sprite shows it.
    float getRotationDegrees() const { return rotationDegrees(); }

private:
    TroyHorse() = default;

    int stateType() const;
    bool isUpsideDown() const;
    void throwRiderOff();

    b2WheelJoint* driveJoint_ = nullptr;
    b2Joint* secondJoint_ = nullptr;
    b2Joint* riderJoint_ = nullptr;
    std::vector<b2Body*> wheels_;
    std::vector<b2Body*> bodies_;
    std::vector<b2Joint*> joints_;
    bool tiltBack_ = false;
    bool tiltForward_ = false;
};

} // namespace tavelorn
