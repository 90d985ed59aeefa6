#pragma once

#include <functional>

class b2Body;
class b2Fixture;
class b2WheelJoint;
class b2World;

namespace playcheck {

/// The hero as the obstacle scenes meet him: his three bodies, wheel joint and motor exactly as
/// the game builds them, his jump, slide, run and flight rules, and a skilled player's habit of
/// keeping him upright in long flights. Pictures, sounds and events are left out. Used to check
/// that every scene can be passed.
class StandInHero {
public:
    enum class State { Run, Jump, Slide, Fly, Roll, Crash, CatapultLaunch };
    enum class Outcome { Running, Crashed, Died };

    /// What a fixture is to the ground ray: 0 nothing, 1 terrain, 2 an obstacle to stand on.
    using GroundKind = std::function<int(b2Fixture*)>;

    /// speed: the run rules' hero speed for a hero level (negative motor speed). The wheel's
    /// centre is put at (x, y).
    StandInHero(b2World& world, float x, float y, float speed, GroundKind groundKind);

    void onJump();
    void onSlide();
    /// A catapult threw him (its contact rule).
    void onCatapultLaunch();

    /// Contact rules report into these.
    void crash(const char* why);
    void die(const char* why);
    void groundContactBegan() { ++groundContacts_; }
    void groundContactEnded() { --groundContacts_; }

    /// After b2World::Step: ground contact, then the state updates and the ground ray.
    void update(float dt);

    State state() const { return state_; }
    Outcome outcome() const { return outcome_; }
    const char* why() const { return why_; }
    bool isHeroBody(const b2Body* body) const { return body == body_ || body == wheel_; }
    b2Body* body() const { return body_; }
    b2Body* wheel() const { return wheel_; }

private:
    static bool valid(State from, State next, bool mayLeaveJump, bool slideFinished);
    void request(State next);
    void enter(State next, State previous);
    void enterFly(State previous);
    void jump(float fx, float fy);
    void runUpdate(float dt);
    void castGroundRay();

    b2World& world_;
    GroundKind groundKind_;
    b2Body* body_ = nullptr;
    b2Body* wheel_ = nullptr;
    b2WheelJoint* joint_ = nullptr;
    float speed_;
    State state_ = State::Run;
    Outcome outcome_ = Outcome::Running;
    const char* why_ = "";
    int groundContacts_ = 0;
    float stateTime_ = 0.0f;
    float stallTime_ = 0.0f;
    bool airLimits_ = true;
    bool slideFinished_ = false;
    bool mayLeaveJump_ = false;
    float rotation_ = 0.0f;
    bool pressed_ = false;
    float groundAngle_ = 0.0f;
    float backflip_ = 0.0f;
    bool trickCompleted_ = false;
    float sprintLeft_ = 0.0f;
};

} // namespace playcheck
