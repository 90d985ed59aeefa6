/*
 * Builds the wooden horse from a physics scene and carries its rider until the time runs out or it
 * lands upside down. Player input either requests a state or sets a tilt flag, and the states call
 * back into move, jump and rotate to act on the bodies. Each update first runs the shared joint
 * flush and the current state, then picks ground or air from the contact count, then charges the
 * ride time. Detaching forces the crash state and takes the wheels off, after which move does
 * nothing.
 */
#include "stage/rideons/TroyHorse.h"

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "app/events/GameEventBus.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialStepEvent.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/physics/PhysicsSceneLoader.h"
#include "engine/render/sprites/Sprite.h"
#include "hero/Hero.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/TroyHorseObject.h"
#include "progression/HeroStats.h"
#include "progression/Prefs.h"
#include "stage/ObstaclesLoader.h"
#include "stage/rideons/HorseAirState.h"
#include "stage/rideons/HorseCrashState.h"
#include "stage/rideons/HorseGroundState.h"
#include "stage/rideons/HorseIdleState.h"
#include "stage/rideons/HorseJumpState.h"
#include "stage/rideons/HorseMoveState.h"

namespace tavelorn {

using namespace horsestates;

namespace {

constexpr float lift = 0.02f;
constexpr float sprite_scale = 0.01f;
constexpr float angular_damping = 2.0f;
constexpr float loose_wheel_damping = 3.0f;
const b2Vec2 horse_anchor(0.0588908f, 1.6638f);
constexpr int tutorial_step = 10;
// Extra lift of a jump, in velocity per unit of mass.
constexpr float jump_lift = 2.0f;

} // namespace

TroyHorse* TroyHorse::createWithWorld(b2World* world, const engine::Vec2& position) {
    return createWithWorld(world, position, ObstaclesLoader::sharedInstance()->getAttachable(0));
}

TroyHorse* TroyHorse::createWithWorld(b2World* world, const engine::Vec2& position,
                                      const Json::Value& scene) {
    return engine::createObjectWith(new TroyHorse(), [&](TroyHorse& horse) {
        return horse.initWithWorld(world, position, scene);
    });
}

// Returns false without a world or without a body named "horse". A missing "left" wheel joint is
// only logged: the horse is still placed, but move has nothing to drive.
bool TroyHorse::initWithWorld(b2World* world, const engine::Vec2& position,
                              const Json::Value& scene) {
    if (!engine::Node::init()) {
        return false;
    }
    if (world == nullptr) {
        engine::log("ERROR TroyHorse: no physics world");
        return false;
    }
    world_ = world;
    StateMachine* machine = getStateMachine();
    machine->addState<HorseIdleState>(this);
    machine->addState<HorseGroundState>(this);
    machine->addState<HorseAirState>(this);
    machine->addState<HorseMoveState>(this);
    machine->addState<HorseJumpState>(this);
    machine->addState<HorseCrashState>(this);
    machine->forceState<HorseIdleState>();

    engine::PhysicsSceneLoader loader;
    loader.load(scene, *world, b2Vec2(position.x, position.y + lift), "troy_horse.json");
    bodies_ = loader.getBodies();
    joints_ = loader.getJoints();
    body_ = loader.getBodyByName("horse");
    if (body_ == nullptr) {
        engine::log("ERROR TroyHorse: the horse scene has no body \"horse\"; none placed");
        // The scene's other bodies are already in the world, so they are removed before giving up.
        cleanPhysics();
        return false;
    }
    b2Joint* left = loader.getJointByName("left");
    // The type is checked first because the static_cast below would accept any joint.
    if (left != nullptr && left->GetType() == e_wheelJoint) {
        driveJoint_ = static_cast<b2WheelJoint*>(left);
    } else {
        engine::log(
            "ERROR TroyHorse: the horse scene has no wheel joint \"left\"; it is not driven");
    }
    secondJoint_ = loader.getJointByName("right");

    // Every body, with or without a sprite, gets a game object that names this horse as owner, so
    // a body met in a contact can be traced back to it.
    for (b2Body* body : bodies_) {
        auto object = gameobjects::GameObjectFactory::instance()
                          .createGameObject<gameobjects::TroyHorseObject>();
        object->setOwner(this);
        const std::string name = loader.getBodyName(body);
        engine::Sprite* sprite = nullptr;
        if (body == body_) {
            sprite = engine::Sprite::createWithSpriteFrameName("troy_horse_base.png");
            if (sprite != nullptr) {
                addChild(sprite, -1);
            }
            sprite_ = sprite;
        } else if (name == "wheel") {
            sprite = engine::Sprite::createWithSpriteFrameName("troy_horse_wheel.png");
            if (sprite != nullptr) {
                addChild(sprite);
            }
            wheels_.push_back(body);
        }
        if (sprite != nullptr) {
            sprite->setScale(sprite_scale);
            sprite->setPosition(body->GetWorldCenter().x, body->GetWorldCenter().y);
            // Box2D angles are counterclockwise radians and sprite rotation is clockwise degrees,
            // hence the sign: 0.5 rad gives about -28.6.
            sprite->setRotation(-body->GetAngle() * 180.0f / b2_pi);
        }
        object->setNode(sprite);
        body->GetUserData() = object->toUserData();
    }
    body_->SetAngularDamping(angular_damping);
    return true;
}

// Called a frame after the collision, outside the step, because pinRider creates a joint. The move
// state is forced, so the current state has no say in it.
void TroyHorse::onAttach(Hero* hero) {
    if (hero == nullptr || body_ == nullptr) {
        return;
    }
    Prefs& prefs = Prefs::instance();
    if (prefs.showHorseTutorial()) {
        events::postGameEvent(events::TutorialStepEvent(tutorial_step));
        prefs.setShowHorseTutorial(false);
    }
    hero_ = hero;
    getStateMachine()->forceState<HorseMoveState>();
    riderJoint_ = pinRider(hero, horse_anchor);
    // A hero without a model rides for the default duration of HeroStats.
    timeLeft_ =
        hero->getHeroModel() ? hero->getHeroModel()->horseDuration : HeroStats().horseDuration;
    events::postGameEvent(events::TrickEvent(events::TrickType::Horse));
}

// May run inside a physics step, so joints go through oldJoints_ and the members are cleared at
// once, whether or not the joints are gone yet.
void TroyHorse::onDetach(Hero* hero) {
    (void)hero;
    setReleased(true);
    getStateMachine()->forceState<HorseCrashState>();
    for (b2Body* wheel : wheels_) {
        // Damping slows the spin of the wheels once they roll free.
        wheel->SetAngularDamping(loose_wheel_damping);
    }
    oldJoints_.destroy(world_, riderJoint_);
    riderJoint_ = nullptr;
    if (driveJoint_ != nullptr && secondJoint_ != nullptr) {
        // The wheels come off. Forget them at once, so that no later state drives a joint that
        // is gone (or about to go, after the step).
        std::erase(joints_, static_cast<b2Joint*>(driveJoint_));
        std::erase(joints_, secondJoint_);
        oldJoints_.destroy(world_, driveJoint_);
        oldJoints_.destroy(world_, secondJoint_);
        driveJoint_ = nullptr;
        secondJoint_ = nullptr;
    }
    hero_ = nullptr;
}

// Gives -1 when there is no current state, which matches none of the state codes.
int TroyHorse::stateType() const {
    State* state = getState();
    return state != nullptr ? state->getStateType() : -1;
}

// A press speeds the horse up only while it rolls; a release ends both tilts in any state.
void TroyHorse::onPressed(bool pressed) {
    if (!pressed) {
        tiltBack_ = false;
        tiltForward_ = false;
        return;
    }
    if (stateType() == HorseMoveState::CODE) {
        static_cast<HorseMoveState*>(getState())->accelerate();
    }
}

void TroyHorse::onDoubleJump() {
    getStateMachine()->changeState<HorseJumpState>();
}

void TroyHorse::onMove() {
    getStateMachine()->changeState<HorseMoveState>();
}

// Starts a tilt only in the air; the flag then stays set until the touch is released.
void TroyHorse::onJump() {
    if (stateType() == HorseAirState::CODE) {
        tiltForward_ = true;
    }
}

void TroyHorse::onSlide() {
    if (stateType() == HorseAirState::CODE) {
        tiltBack_ = true;
    }
}

void TroyHorse::move(float speed, float torque) {
    if (driveJoint_ == nullptr) {
        return;
    }
    // Box2D counts counterclockwise as positive, so the negated speed rolls the wheel towards
    // positive x.
    driveJoint_->SetMotorSpeed(-speed);
    driveJoint_->SetMaxMotorTorque(torque);
}

// Sets the velocity rather than adding to it. The vertical speed is cleared first, so a leap is
// equally high whether the horse was rising or falling. With vx 5 and forces of 20 and 20, the
// impulses are 15 and 22 times the mass, leaving a velocity of (20, 22).
void TroyHorse::jump(float forceX, float forceY) {
    if (body_ == nullptr) {
        return;
    }
    const float vx = body_->GetLinearVelocity().x;
    body_->SetLinearVelocity(b2Vec2(vx, 0.0f));
    if (body_->GetType() != b2_dynamicBody) {
        return;
    }
    const float mass = body_->GetMass();
    // A zero forceX keeps the current horizontal speed; a horse faster than forceX is slowed down
    // to it.
    const float impulseX = forceX == 0.0f ? 0.0f : (forceX - vx) * mass;
    const float impulseY = forceY * mass + jump_lift * mass;
    body_->ApplyLinearImpulseToCenter(b2Vec2(impulseX, impulseY), true);
}

void TroyHorse::rotate() {
    if (body_ == nullptr || body_->GetType() != b2_dynamicBody) {
        return;
    }
    // Scaled by mass so that the strength of the tilt does not depend on how heavy the body is.
    // With both flags set the two torques cancel out.
    const float torque = ride_torque_per_kg * body_->GetMass();
    if (tiltBack_) {
        body_->ApplyTorque(-torque, true);
    }
    if (tiltForward_) {
        body_->ApplyTorque(torque, true);
    }
}

// Acts on the second wheel only; the driven wheel's motor stays as it was.
void TroyHorse::enableMotors(bool enable) {
    if (secondJoint_ != nullptr && secondJoint_->GetType() == e_wheelJoint) {
        static_cast<b2WheelJoint*>(secondJoint_)->EnableMotor(enable);
    }
}

bool TroyHorse::isUpsideDown() const {
    // fmod keeps the sign, so negative results are moved up by a full turn: -200 becomes 160,
    // which is upside down. Exactly 90 or 270 is not.
    double rotation = std::fmod(double(getRotationDegrees()), 360.0);
    if (rotation < 0.0) {
        rotation += 360.0;
    }
    return rotation > 90.0 && rotation < 270.0;
}

void TroyHorse::throwRiderOff() {
    if (hero_ != nullptr) {
        hero_->onDetach(this);
    }
}

void TroyHorse::checkAngle() {
    if (isUpsideDown()) {
        throwRiderOff();
    }
}

// Runs every frame while the horse touches the ground, so it must bear repetition. An idle horse
// stays idle whatever its contacts, since only a rider may set it moving.
void TroyHorse::onGroundContact(bool grounded) {
    const int type = stateType();
    if (grounded) {
        if (type == HorseAirState::CODE && isUpsideDown()) {
            throwRiderOff();
        }
        // The state is read afresh because throwing the rider off may have changed it.
        if (stateType() != HorseIdleState::CODE) {
            getStateMachine()->changeState<HorseMoveState>();
        }
        return;
    }
    if (type != HorseIdleState::CODE) {
        getStateMachine()->changeState<HorseAirState>();
    }
}

void TroyHorse::cleanPhysics() {
    // Waiting joints go first: destroying a body also destroys its joints, and the queue would be
    // left with dangling pointers.
    oldJoints_.flush(world_);
    if (world_ != nullptr) {
        // Their joints go with them.
        for (b2Body* body : bodies_) {
            // DestroyBody can still report the end of contacts; with the user data cleared, those
            // callbacks find no game object.
            body->GetUserData().pointer = 0;
            world_->DestroyBody(body);
        }
    }
    bodies_.clear();
    joints_.clear();
    wheels_.clear();
    body_ = nullptr;
    driveJoint_ = nullptr;
    secondJoint_ = nullptr;
    riderJoint_ = nullptr;
    hero_ = nullptr;
}

// The contact count is polled here each frame, so a state change refused once is simply asked for
// again on the next.
void TroyHorse::update(float dt) {
    RideOnBody::update(dt);
    if (groundContacts_ < 1) {
        if (stateType() != HorseIdleState::CODE) {
            getStateMachine()->changeState<HorseAirState>();
        }
    } else {
        onGroundContact(true);
    }
    if (isAttached()) {
        timeLeft_ -= dt;
        if (timeLeft_ <= 0.0f && hero_ != nullptr) {
            hero_->onDetach(this);
        }
    }
    // Checked again because the detach above may have cleared the hero.
    if (hero_ != nullptr) {
        hero_->onRotationUpdated(getRotationDegrees());
    }
}

} // namespace tavelorn
