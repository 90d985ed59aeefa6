/*
 * Builds a dynamic glider body with four states and flies it while the hero hangs from it.
 * onAttach enters the in-air state, pins the hero with a joint and loads the flight time; update
 * counts that time down and changes to the crash state on ground contact or when it runs out. move
 * steers by impulses towards a target velocity and nose angle, with pressed_ choosing between
 * climb and glide. Letting go passes the joint to oldJoints_, which cleanPhysics flushes before it
 * destroys the body.
 */
#include "stage/rideons/Glider.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "app/events/GameEventBus.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialStepEvent.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/sprites/Sprite.h"
#include "hero/Hero.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/GliderObject.h"
#include "progression/HeroStats.h"
#include "progression/Prefs.h"
#include "stage/rideons/GliderCrashState.h"
#include "stage/rideons/GliderIdleState.h"
#include "stage/rideons/GliderInAirState.h"
#include "stage/rideons/GliderOnGroundState.h"

namespace tavelorn {

using namespace gliderstates;

namespace {

const b2Vec2 wing[] = {
    {6.697634f, 3.0542274f},   {5.977139f, 3.3110714f},   {-6.6950006f, 2.5453558f},
    {-4.936314f, -0.3203966f}, {3.8183923f, -3.0693753f}, {4.6527123f, -3.2099776f},
};
// Half sizes of the sensor box, 13.39 by 6.67 in full, close to the extents of the wing polygon.
constexpr float half_width = 6.695f;
constexpr float half_height = 3.335f;
constexpr float lift = 0.01f;
constexpr float start_angle = 0.27925268f;
constexpr float sprite_scale = 0.02f;
// The same tilt as start_angle, 0.279 radians or 16 degrees, with the opposite sign.
constexpr float sprite_rotation = -16.0f;
const b2Vec2 glider_anchor(3.49379f, -2.82915f);
constexpr int tutorial_step = 11;

// A nose angle of 30 degrees, used upwards for the climb and downwards for the glide. The two turn
// values, 5 and 2 degrees, limit how much the turn rate per second may change in one call of move.
constexpr float climb_angle = 0.5235988f;
constexpr float climb_turn = 0.08726646f;
constexpr float glide_turn = 0.034906585f;
constexpr float steps_per_second = 60.0f;

// Brings an angle into -pi to pi so that a turn takes the shorter way round: 3.5 becomes about
// -2.78.
float wrapAngle(float angle) {
    while (angle > b2_pi) {
        angle -= 2.0f * b2_pi;
    }
    while (angle < -b2_pi) {
        angle += 2.0f * b2_pi;
    }
    return angle;
}

} // namespace

Glider* Glider::createWithWorld(b2World* world, const engine::Vec2& position) {
    return engine::createObjectWith(
        new Glider(), [&](Glider& glider) { return glider.initWithWorld(world, position); });
}

bool Glider::initWithWorld(b2World* world, const engine::Vec2& position) {
    if (!engine::Node::init()) {
        return false;
    }
    if (world == nullptr) {
        engine::log("ERROR Glider: no physics world");
        return false;
    }
    world_ = world;
    StateMachine* machine = getStateMachine();
    machine->addState<GliderIdleState>(this);
    machine->addState<GliderOnGroundState>(this);
    machine->addState<GliderInAirState>(this);
    machine->addState<GliderCrashState>(this);
    machine->forceState<GliderIdleState>();

    sprite_ = engine::Sprite::createWithSpriteFrameName("glider.png");
    if (sprite_ != nullptr) {
        sprite_->setScale(sprite_scale);
        sprite_->setRotation(sprite_rotation);
        sprite_->setPosition(position.x, position.y + lift);
        addChild(sprite_);
    } else {
        engine::log("ERROR Glider: no sprite frame glider.png");
    }

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(position.x, position.y + lift);
    def.angle = start_angle;
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = false;
    // As a bullet the body is swept against other moving bodies too, so a fast glider does not
    // skip through them within a step.
    def.bullet = true;
    def.enabled = true;
    body_ = world->CreateBody(&def);

    b2PolygonShape wingShape;
    wingShape.Set(wing, 6);
    b2FixtureDef solid;
    solid.shape = &wingShape;
    solid.friction = 1.0f;
    solid.restitution = 0.0f;
    // The wing adds no mass. All of it comes from the sensor box below, about 13.39 * 6.67 * 0.1 =
    // 8.9, and changing that box or its density changes the inertia as well.
    solid.density = 0.0f;
    solid.filter.categoryBits = 1;
    solid.filter.maskBits = 0xFFFF;
    // The hero's own group: the wing never pushes him.
    solid.filter.groupIndex = -2;
    body_->CreateFixture(&solid);
    b2PolygonShape box;
    box.SetAsBox(half_width, half_height);
    b2FixtureDef sensor;
    sensor.shape = &box;
    sensor.isSensor = true;
    sensor.friction = 0.0f;
    sensor.density = 0.1f;
    sensor.filter.categoryBits = 1;
    sensor.filter.maskBits = 0xFFFF;
    // Group 0 leaves the decision to the category and mask bits, so the sensor is not bound by the
    // wing's exclusion.
    sensor.filter.groupIndex = 0;
    body_->CreateFixture(&sensor);

    auto object =
        gameobjects::GameObjectFactory::instance().createGameObject<gameobjects::GliderObject>();
    object->setOwner(this);
    object->setNode(sprite_);
    body_->GetUserData() = object->toUserData();
    body_->SetAngularDamping(3.0f);
    body_->SetGravityScale(0.5f);
    return true;
}

void Glider::onAttach(Hero* hero) {
    if (hero == nullptr || body_ == nullptr) {
        return;
    }
    Prefs& prefs = Prefs::instance();
    if (prefs.showGliderTutorial()) {
        events::postGameEvent(events::TutorialStepEvent(tutorial_step));
        prefs.setShowGliderTutorial(false);
    }
    // hero_ and audio_ are set before the state changes, so the in-air state can already use them
    // when it is entered.
    hero_ = hero;
    audio_ = &hero->getAudio();
    getStateMachine()->forceState<GliderInAirState>();
    joint_ = pinRider(hero, glider_anchor);
    timeLeft_ =
        hero->getHeroModel() ? hero->getHeroModel()->gliderDuration : HeroStats().gliderDuration;
    events::postGameEvent(events::TrickEvent(events::TrickType::Glider));
}

void Glider::onDetach(Hero* hero) {
    (void)hero;
    // Marking the release also stops the countdown in update.
    setReleased(true);
    letGo();
}

void Glider::letGo() {
    // Box2D does not allow a joint to be destroyed during a step, so it goes through oldJoints_;
    // the members are cleared at once and nothing here uses them afterwards.
    oldJoints_.destroy(world_, joint_);
    joint_ = nullptr;
    hero_ = nullptr;
}

void Glider::move(float speed, float torque) {
    (void)speed;
    (void)torque;
    if (body_ == nullptr || body_->GetType() != b2_dynamicBody) {
        return;
    }
    const b2Vec2 v = body_->GetLinearVelocity();
    const float angle = body_->GetAngle();
    // Copied because the climb may clear pressed_ below; the turn at the end still follows the
    // mode this call began with.
    const bool climbing = pressed_;
    b2Vec2 target;
    if (climbing) {
        if (angle > 0.0f) {
            // Nose up, speed is traded for height: (12, 3) becomes (11.9, 4). At 10 or slower the
            // rise shrinks by 1 a call instead, until it is nearly gone.
            target.x = std::max(v.x - 0.1f, 2.0f);
            if (target.x <= 10.0f) {
                target.y = std::max(v.y - 1.0f, 0.0f);
                if (target.y <= 0.1f) {
                    // Slow and nose up: the climb is spent until the next press.
                    pressed_ = false;
                }
            } else {
                target.y = std::min(v.y + 1.0f, 10.0f);
            }
        } else {
            // Nose level or down, the glider first gathers speed: 15 jumps to 20, while 25 becomes
            // 25.3.
            target.x = std::max(v.x + 0.3f, 20.0f);
            target.y = std::min(v.y + 0.5f, 10.0f);
        }
    } else {
        // Gliding only caps the velocity: (30, -14) becomes (25, -10), and slower motion is left
        // to gravity.
        target.Set(std::min(v.x, 25.0f), std::max(v.y, -10.0f));
    }
    const float mass = body_->GetMass();
    // Mass times the velocity difference brings the body to exactly the target velocity in one
    // impulse.
    body_->ApplyLinearImpulseToCenter(mass * (target - v), true);
    turnTowards(climbing ? climb_angle : -climb_angle, climbing ? climb_turn : glide_turn);
}

void Glider::turnTowards(float angle, float maxChange) {
    // Measures the error from where the present spin will have carried the nose one step later,
    // which damps overshoot. From rest at 0 towards 0.5236 the wanted change is 31.4, cut to 0.087
    // when climbing.
    const float error =
        wrapAngle(angle - (body_->GetAngle() + body_->GetAngularVelocity() / steps_per_second));
    const float change = std::clamp(error * steps_per_second, -maxChange, maxChange);
    const b2Vec2 centre = body_->GetLocalCenter();
    // GetInertia is taken about the body's origin, while the impulse turns it about its centre of
    // mass, so the offset term is subtracted.
    const float inertia = body_->GetInertia() - body_->GetMass() * b2Dot(centre, centre);
    body_->ApplyAngularImpulse(change * inertia, true);
}

void Glider::jump(float x, float y) {
    if (body_ == nullptr || body_->GetType() != b2_dynamicBody) {
        return;
    }
    body_->SetAwake(true);
    // Scaled by mass, so x and y are a change of velocity: (0, 5) adds 5 upwards whatever the
    // glider weighs.
    body_->ApplyLinearImpulseToCenter(body_->GetMass() * b2Vec2(x, y), true);
}

void Glider::cleanPhysics() {
    // Flushed first, because DestroyBody also frees the joints still attached to the body and a
    // kept pointer to one would dangle.
    oldJoints_.flush(world_);
    if (body_ != nullptr && world_ != nullptr) {
        // Its joint goes with it.
        body_->GetUserData().pointer = 0;
        // Destroying the body ends its contacts and reports them to the listener, which by now
        // finds no user data leading back here.
        world_->DestroyBody(body_);
    }
    body_ = nullptr;
    joint_ = nullptr;
    hero_ = nullptr;
}

void Glider::update(float dt) {
    RideOnBody::update(dt);
    State* state = getState();
    if (groundContacts_ > 0 && state != nullptr &&
        state->getStateType() == GliderInAirState::CODE) {
        getStateMachine()->changeState<GliderCrashState>();
    }
    if (isAttached() && !isReleased()) {
        timeLeft_ -= dt;
        if (timeLeft_ <= 0.0f && hero_ != nullptr) {
            hero_->onDetach(this);
            pressed_ = false;
            // Read again because detaching the hero may already have changed the state; a second
            // change into the crash state is avoided.
            state = getState();
            if (state == nullptr || state->getStateType() != GliderCrashState::CODE) {
                getStateMachine()->changeState<GliderCrashState>();
            }
        }
    }
    // Checked anew, since the detach above can have cleared hero_ through letGo.
    if (hero_ != nullptr) {
        hero_->onRotationUpdated(rotationDegrees());
    }
}

} // namespace tavelorn
