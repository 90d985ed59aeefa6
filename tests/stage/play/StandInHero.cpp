/*
 * Models the hero as a wheel and a body joined by a motorised wheel joint, steered by a small
 * state machine. Input and contact rules request states, valid decides whether a change is
 * allowed, and enter applies its impulse and resets. The caller steps the world, passes contact
 * begins and ends to the counter, and then calls update, which settles ground contact, runs the
 * current state and measures the slope below. That slope is used by the next update. Once a crash
 * or death is recorded, requests and updates do nothing.
 */
#include "play/StandInHero.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

namespace playcheck {

namespace {

// The hero's attributes at their base values, and the rules' numbers that act on him.
constexpr float JUMP_FORCE_X = 15.0f;
constexpr float JUMP_FORCE_Y = 13.0f;
constexpr float CATAPULT_FORCE_X = 25.0f;
constexpr float CATAPULT_FORCE_Y = 35.0f;
constexpr float SLIDE_DURATION = 1.0f;
constexpr float SPRINT_DURATION = 1.0f;
constexpr float ROTATION_PER_FRAME = 3.0f;
constexpr float RUN_TORQUE = 400.0f;
constexpr float AIR_SPEED_LIMIT = 15.0f;
constexpr float degrees = 57.29578f;

// fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

float lerp(float a, float b, float t) {
    return a == b ? b : b * t + (1.0f - t) * a;
}

class GroundRay : public b2RayCastCallback {
public:
    explicit GroundRay(const StandInHero::GroundKind& kind) : kind_(kind) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2& normal,
                        float fraction) override {
        const int kind = kind_(fixture);
        if (kind == 0) {
            return 1.0f;
        }
        hit = true;
        terrain = kind == 1;
        // Flat ground, with its normal straight up, gives 0. Ground falling towards +x at 45
        // degrees has a normal at 45 degrees, so (45 - 90) * -1 gives +45: downhill is positive.
        angle = (std::atan2(normal.y, normal.x) - b2_pi / 2.0f) * -degrees;
        return fraction;
    }

    bool hit = false;
    bool terrain = false;
    float angle = 0.0f;

private:
    const StandInHero::GroundKind& kind_;
};

} // namespace

StandInHero::StandInHero(b2World& world, float x, float y, float speed, GroundKind groundKind)
    : world_(world), groundKind_(std::move(groundKind)), speed_(speed) {
    b2Filter filter;
    filter.categoryBits = 1;
    filter.maskBits = 0xFFFF;
    // Fixtures sharing a negative group never collide, so the wheel and the body can overlap
    // without pushing each other apart.
    filter.groupIndex = -2;

    const b2Vec2 anchorA(0.004981041f, -0.79154736f);
    const b2Vec2 anchorB(0.0020637512f, -0.0033963025f);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.bullet = true;
    def.allowSleep = false;
    def.awake = true;
    def.position.Set(x, y);
    wheel_ = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.75279f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 1000.0f;
    fixture.density = 1.0f;
    fixture.filter = filter;
    wheel_->CreateFixture(&fixture);

    // Set after the wheel was created from the same definition, so the wheel can turn while the
    // body stays upright.
    def.fixedRotation = true;
    // Makes both joint anchors meet at the start, with the body about 0.79 m above the wheel, so
    // the joint has no gap to pull shut.
    def.position = wheel_->GetPosition() + anchorB - anchorA;
    body_ = world.CreateBody(&def);
    b2PolygonShape box;
    const b2Vec2 solid[4] = {{0.45134163f, -0.7843299f},
                             {0.45134163f, 0.78433025f},
                             {-0.4513378f, 0.78433025f},
                             {-0.4513378f, -0.7843299f}};
    box.Set(solid, 4);
    box.m_radius = 0.01f;
    fixture.shape = &box;
    fixture.friction = 0.2f;
    body_->CreateFixture(&fixture);
    b2PolygonShape feet;
    const b2Vec2 sole[4] = {{0.46987057f, -1.8391243f},
                            {0.46987057f, -0.9f},
                            {-0.4249401f, -0.9f},
                            {-0.4249401f, -1.8391243f}};
    feet.Set(sole, 4);
    fixture.shape = &feet;
    // A sensor reports contacts without pushing, but its density still adds to the body's mass and
    // so to the jump impulses.
    fixture.isSensor = true;
    body_->CreateFixture(&fixture);

    b2WheelJointDef jointDef;
    jointDef.bodyA = body_;
    jointDef.bodyB = wheel_;
    jointDef.localAnchorA = anchorA;
    jointDef.localAnchorB = anchorB;
    jointDef.localAxisA.Set(0.0f, 1.0f);
    jointDef.enableMotor = true;
    // Works from the masses of both bodies, so their fixtures must exist by now.
    b2LinearStiffness(jointDef.stiffness, jointDef.damping, 100.0f, 100.0f, body_, wheel_);
    joint_ = static_cast<b2WheelJoint*>(world.CreateJoint(&jointDef));
}

// A jump can't turn into a run until mayLeaveJump is set, so ground contact still present at
// take-off doesn't cancel it. A slide likewise holds against Run until it has finished, though a
// jump may break it off. Crash has no way out.
bool StandInHero::valid(State from, State next, bool mayLeaveJump, bool slideFinished) {
    switch (from) {
    case State::Run:
        return next != State::Run;
    case State::Jump:
        if (next == State::Fly || next == State::CatapultLaunch) {
            return true;
        }
        if (next == State::Jump || next == State::Slide) {
            return false;
        }
        return mayLeaveJump;
    case State::Slide:
        if (next == State::Jump || next == State::CatapultLaunch || next == State::Fly) {
            return true;
        }
        return slideFinished;
    case State::Fly:
        return next != State::Jump && next != State::Fly && next != State::Slide;
    case State::Roll:
        return next != State::Roll;
    case State::CatapultLaunch:
        return next == State::Fly;
    case State::Crash:
        return false;
    }
    return false;
}

void StandInHero::request(State next) {
    if (outcome_ != Outcome::Running || !valid(state_, next, mayLeaveJump_, slideFinished_)) {
        return;
    }
    const State previous = state_;
    enter(next, previous);
    if (outcome_ == Outcome::Running) {
        state_ = next;
    }
}

void StandInHero::enterFly(State previous) {
    backflip_ = 0.0f;
    trickCompleted_ = false;
    // A flight that follows a catapult launch keeps its speed; the others are capped in update.
    airLimits_ = previous != State::CatapultLaunch;
}

void StandInHero::enter(State next, State previous) {
    stateTime_ = 0.0f;
    if (previous == State::Run || previous == State::Slide || previous == State::Roll) {
        stallTime_ = 0.0f;
    }
    switch (next) {
    case State::Run:
    case State::Roll:
        break;
    case State::Jump:
        jump(JUMP_FORCE_X, JUMP_FORCE_Y);
        mayLeaveJump_ = false;
        // Its request for Fly runs Fly's entry now; the machine still ends in Jump.
        if (valid(previous, State::Fly, mayLeaveJump_, slideFinished_)) {
            enterFly(previous);
        }
        break;
    case State::Slide:
        slideFinished_ = false;
        break;
    case State::Fly:
        enterFly(previous);
        break;
    case State::CatapultLaunch:
        jump(CATAPULT_FORCE_X, CATAPULT_FORCE_Y);
        // This entry turns the speed cap on, as previous is the state before the launch. The cap
        // goes off when update later moves from CatapultLaunch to Fly.
        if (valid(previous, State::Fly, mayLeaveJump_, slideFinished_)) {
            enterFly(previous);
        }
        break;
    case State::Crash:
        break;
    }
}

void StandInHero::onJump() {
    request(State::Jump);
}

void StandInHero::onSlide() {
    request(State::Slide);
}

void StandInHero::onCatapultLaunch() {
    request(State::CatapultLaunch);
}

void StandInHero::crash(const char* why) {
    if (outcome_ == Outcome::Running) {
        outcome_ = Outcome::Crashed;
        why_ = why;
        state_ = State::Crash;
    }
}

void StandInHero::die(const char* why) {
    // Unlike crash, this also replaces an earlier crash and its reason; a second death changes
    // nothing.
    if (outcome_ != Outcome::Died) {
        outcome_ = Outcome::Died;
        why_ = why;
        state_ = State::Crash;
    }
}

void StandInHero::jump(float fx, float fy) {
    const b2Vec2 v = body_->GetLinearVelocity();
    // Clearing the vertical speed makes the jump equally strong whether he was rising or falling.
    body_->SetLinearVelocity(b2Vec2(v.x, 0.0f));
    const float mass = body_->GetMass() + wheel_->GetMass();
    // The impulse is sized for both bodies though applied to one, since the joint drags the wheel
    // along. At v.x = 10 and fx = 15 it is 5 times the total mass; fx = 0 leaves the horizontal
    // speed alone.
    const float ix = fx == 0.0f ? 0.0f : (fx - v.x) * mass;
    const float iy = fy * mass + 1.8f * mass;
    body_->ApplyLinearImpulseToCenter(b2Vec2(ix, iy), true);
}

void StandInHero::runUpdate(float dt) {
    // Folding to a signed angle turns the figure the short way: from 350 towards 20 it starts at
    // -10 and moves a tenth of the gap, to -7.
    rotation_ = lerp(rotation_ > 180.0f ? rotation_ - 360.0f : rotation_, groundAngle_, 0.1f);
    wheel_->ApplyLinearImpulseToCenter(b2Vec2(0.0f, -2.0f * wheel_->GetMass()), true);
    joint_->SetMotorSpeed(speed_);
    joint_->SetMaxMotorTorque(RUN_TORQUE);
    if (body_->GetLinearVelocity().x <= 0.0f) {
        // The time adds up even if he moves in between; it is cleared on leaving Run, Slide or
        // Roll.
        stallTime_ += dt;
        if (stallTime_ > 4.0f) {
            crash("stalled for 4 s");
        }
    }
}

void StandInHero::castGroundRay() {
    GroundRay ray(groundKind_);
    const b2Vec2 from = wheel_->GetPosition();
    world_.RayCast(&ray, from, from - b2Vec2(0.0f, 50.0f));
    if (!ray.hit) {
        // With nothing below, the last measured slope stays in use.
        return;
    }
    groundAngle_ = ray.angle;
    if (ray.terrain && state_ == State::Run && groundAngle_ > 40.0f && groundAngle_ < 90.0f) {
        // The hero is forced into a slide where the ground falls away steeply.
        enter(State::Slide, state_);
        state_ = State::Slide;
    }
}

void StandInHero::update(float dt) {
    if (outcome_ != Outcome::Running) {
        return;
    }
    // Ground contact, as the contact listener reports it after the step.
    if (groundContacts_ > 0) {
        if (state_ == State::Fly) {
            // Compares the figure with the slope, not the horizon: rotation 170 over a slope of 20
            // gives 150 and a crash, while 350 gives 330 and a landing.
            const float d = rotation_ - groundAngle_;
            if (d > 90.0f && d < 270.0f) {
                crash("landed upside down");
                return;
            }
        }
        if (state_ != State::Run) {
            request(State::Run);
        }
        // A flip finished in the air is paid out as a sprint at ground contact.
        if (trickCompleted_) {
            trickCompleted_ = false;
            sprintLeft_ = SPRINT_DURATION;
        }
    } else {
        // Repeats on each update without contact. Fly refuses itself, so the flip count is not
        // reset in mid-air.
        request(State::Fly);
    }

    stateTime_ += dt;
    switch (state_) {
    case State::Run:
    case State::Roll:
        runUpdate(dt);
        break;
    case State::Slide:
        runUpdate(dt);
        if (stateTime_ > SLIDE_DURATION) {
            // Has to come before the request, which valid would otherwise refuse.
            slideFinished_ = true;
            request(State::Run);
        }
        break;
    case State::Jump:
        if (stateTime_ > 1.0f) {
            mayLeaveJump_ = true;
        }
        break;
    case State::Fly: {
        if (airLimits_) {
            const b2Vec2 v = wheel_->GetLinearVelocity();
            if (v.x > AIR_SPEED_LIMIT) {
                wheel_->SetLinearVelocity(b2Vec2(AIR_SPEED_LIMIT, v.y));
            }
        }
        // A skilled player holds the screen whenever the figure tips forward.
        const float signedRotation = rotation_ > 180.0f ? rotation_ - 360.0f : rotation_;
        // Holding starts above 10 degrees: 10.5 drops to 7.5, then six updates of 0.5 bring it
        // back. That cycle adds 3 to the flip count and takes 3 away, so staying upright doesn't
        // build up a trick.
        pressed_ = signedRotation > 10.0f;
        if (pressed_) {
            rotation_ -= ROTATION_PER_FRAME;
            backflip_ += ROTATION_PER_FRAME;
        } else {
            rotation_ += 0.5f;
            backflip_ -= 0.5f;
        }
        rotation_ = wrap360(rotation_);
        if (backflip_ > 300.0f) {
            trickCompleted_ = true;
            backflip_ = 0.0f;
        }
        break;
    }
    case State::CatapultLaunch:
    case State::Crash:
        break;
    }
    // Comes after the state's update because runUpdate sets the normal motor speed; a speed of -18
    // becomes -27 here. The sprint time also runs down in the air.
    if (sprintLeft_ > 0.0f && outcome_ == Outcome::Running) {
        sprintLeft_ -= dt;
        joint_->SetMotorSpeed(speed_ * 1.5f);
        joint_->SetMaxMotorTorque(RUN_TORQUE);
    }
    castGroundRay();
}

} // namespace playcheck
