/*
 * Drives the hero as a torso body on a motorised wheel, with a magnet body that follows him and
 * skeleton figures drawn over them. Three state machines run side by side: navigation for how he
 * moves, abilities for sprint and double jump, powers for immunity. Each frame update() runs the
 * states, then casts a ray down, whose hits set the ground distance and angle that landing,
 * sliding and crashing rely on. Input goes to the ride-on while he is attached to one, otherwise
 * to the states. Presses push the boulder until GameStartedEvent, and startRunning() then swaps
 * the pushing figure for the running one.
 */
#include "hero/Hero.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/CrashEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/GameOverEvent.h"
#include "app/events/GameStartedEvent.h"
#include "app/events/MoveStoneEvent.h"
#include "app/events/SaveLifeEvent.h"
#include "app/events/TapEvent.h"
#include "app/events/TrickEvent.h"
#include "app/events/TutorialStartedEvent.h"
#include "app/shared/MathUtilities.h"
#include "audio/AudioSystem.h"
#include "engine/base/actions/ActionFloat.h"
#include "engine/base/actions/FadeIn.h"
#include "engine/base/actions/FadeOut.h"
#include "engine/base/actions/Repeat.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/shapes/MotionStreak.h"
#include "engine/skeleton/SkeletonNode.h"
#include "hero/AttachableObject.h"
#include "hero/Particles.h"
#include "hero/Utils.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/HeroObject.h"
#include "hero/gameobjects/MagnetObject.h"
#include "hero/states/CatapultLaunchState.h"
#include "hero/states/CrashState.h"
#include "hero/states/DoubleJumpState.h"
#include "hero/states/FlyState.h"
#include "hero/states/GliderAttachableState.h"
#include "hero/states/HorseAttachableState.h"
#include "hero/states/IdleState.h"
#include "hero/states/ImmuneState.h"
#include "hero/states/JumpState.h"
#include "hero/states/RollState.h"
#include "hero/states/RunState.h"
#include "hero/states/SlideState.h"
#include "hero/states/SprintState.h"
#include "platform/Analytics.h"
#include "progression/HeroStats.h"
#include "rules/GameState.h"

namespace tavelorn {

// Clip names are looked up in the skeleton data, so the spelling must match it exactly. push_loop
// belongs to the pushing figure, the others to the running one.
const std::string Hero::run = "Run";
const std::string Hero::jump_a = "jump-A";
const std::string Hero::jump_b = "jump-B-toRollingPoseForward";
const std::string Hero::jump_d = "jump-D-FromRoll-ToLandRoll";
const std::string Hero::jump_d_run = "jump-D-FromRoll-ToLandRun";
const std::string Hero::slide_a = "slide-A-toFloor";
const std::string Hero::slide_b = "slide-B-loop";
const std::string Hero::crash_a = "crash-A";
const std::string Hero::crash_b = "crash-B-roll";
const std::string Hero::crash_c = "crash-C-ToRun";
const std::string Hero::horse_riding = "horse_riding_2";
const std::string Hero::gliding = "gliding";
const std::string Hero::push_loop = "pushLoop";

namespace {

constexpr float figure_scale = 0.004f;
constexpr float degrees_per_radian = 57.29578f;
constexpr float half_pi = 1.57079633f;
// Caps the wheel's forward speed only; rolling backwards is not limited.
constexpr float max_ground_speed = 15.0f;
// A flight higher than this ends in a roll.
constexpr float roll_height = 8.0f;
// Degrees turned backwards in one flight that make a back-flip.
constexpr float backflip_degrees = 300.0f;
// How long ressurected_ stays set after a life is spent. During that time neither crash(true) nor
// die(true) can harm him.
constexpr float resurrection_seconds = 5.0f;
constexpr float start_delay_seconds = 1.5f;

// Keys that name the scheduled callbacks: the repeating adrenaline tick, the delayed start and the
// end of the resurrection period.
const char* const adrenaline_key = "hero_adrenaline";
const char* const start_key = "hero_start";
const char* const resurrection_key = "hero_resurrection";

// The game objects the ground ray stands on: terrain, plain and static obstacles.
constexpr int terrain_code = 1;
constexpr int obstacle_code = 5;
constexpr int static_obstacle_code = 6;

// The definition only points at the shape, and Box2D copies it in CreateFixture. A shape on the
// stack is therefore enough, as long as it lives until that call.
b2FixtureDef heroFixture(const b2Shape* shape, float friction, float density, bool sensor) {
    b2FixtureDef def;
    def.shape = shape;
    def.friction = friction;
    def.restitution = 0.0f;
    def.density = density;
    def.isSensor = sensor;
    // The hero's own fixtures never collide with each other.
    def.filter.categoryBits = 1;
    // Accepts all categories; the negative group below takes precedence over both masks between
    // fixtures of the same group.
    def.filter.maskBits = 0xFFFF;
    def.filter.groupIndex = -2;
    return def;
}

// Bullet bodies get continuous collision against other moving bodies too, so a fast hero does not
// tunnel through them. Sleeping is off, so he keeps being simulated even when he stands still.
b2Body* makeBody(b2World* world, float x, float y, bool fixedRotation) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, y);
    def.bullet = true;
    def.awake = true;
    def.allowSleep = false;
    def.fixedRotation = fixedRotation;
    def.gravityScale = 1.0f;
    return world->CreateBody(&def);
}

} // namespace

Hero* Hero::create(b2World* world) {
    if (world == nullptr) {
        engine::log("Hero: no physics world");
        return nullptr;
    }
    return create(world, HeroSetup::fromGame());
}

Hero* Hero::create(b2World* world, HeroSetup setup) {
    // The run state and the audio system are used later without a null check, so a setup lacking
    // either is refused here. Missing stats are accepted, as init() falls back to default ones.
    if (world == nullptr || setup.audio == nullptr || setup.gameState == nullptr) {
        engine::log("Hero: no physics world, run state or audio system");
        return nullptr;
    }
    return engine::createObjectWith(new Hero(),
                                    [&](Hero& hero) { return hero.init(world, std::move(setup)); });
}

// The order matters. The state machines enter IdleState before initPhysics() has made the bodies,
// so entering it must not touch them. initPhysics() reads stats_ for the magnet, and equipItems()
// needs the figures made by initAnimations().
bool Hero::init(b2World* world, HeroSetup setup) {
    world_ = world;
    stats_ = setup.stats != nullptr ? setup.stats : std::make_shared<HeroStats>();
    equipped_ = std::move(setup.equipped);
    gameState_ = std::move(setup.gameState);
    audio_ = setup.audio;
    // Counts the deaths he can still survive. With 1 life the first fatal hit resurrects him and
    // the second ends the game.
    lives_ = stats_->lives;
    pushesToStart_ = engine::Random::intRange(1, 3);
    initAnimations();
    initStateMachine();
    scheduleUpdate();
    schedule([this](float) { updateAdrenaline(); }, 1.0f, adrenaline_key);
    listener_ = events::subscribeGameEvents(this);
    initPhysics();
    equipItems();
    return true;
}

Hero::~Hero() {
    // Events and timers call back into this object, so both are cut off before its parts are taken
    // down.
    events::unsubscribeGameEvents(listener_);
    unscheduleAllCallbacks();
    // The states act on the hero: they go while he is still whole.
    navigation_.reset();
    abilities_.reset();
    powers_.reset();
}

// Missing assets do not stop the hero from being created: the pointer stays null, and the methods
// that show or move a figure, the particles or the streak test for it.
void Hero::initAnimations() {
    runningSkeleton_ =
        engine::SkeletonNode::createWithJsonFile("skeleton.json", "skeleton.atlas", figure_scale);
    if (runningSkeleton_ != nullptr) {
        runningSkeleton_->setToSetupPose();
        runningSkeleton_->update(0.0f);
        // Each mix blends the first clip into the second over 0.1 seconds; the order of the pair
        // counts, so the reverse change is not covered by it.
        runningSkeleton_->setMix(jump_b, jump_d, 0.1f);
        runningSkeleton_->setMix(jump_b, jump_d_run, 0.1f);
        runningSkeleton_->setMix(jump_d_run, run, 0.1f);
        runningSkeleton_->setMix(jump_a, jump_b, 0.1f);
        runningSkeleton_->setMix(jump_a, run, 0.1f);
        addChild(runningSkeleton_);
        // Stays hidden until startRunning(), while the pushing figure is on show.
        runningSkeleton_->setVisible(false);
    } else {
        engine::log("Hero: the running figure could not be loaded; he runs unseen");
    }

    particles_ = Particles::create("slide_particles.plist");
    if (particles_ != nullptr) {
        particles_->setScale(0.01f);
        particles_->setActive(false);
        // The negative orders put the particles behind the figures, and the streak below goes
        // behind the particles.
        addChild(particles_, -4);
    }
    streak_ = engine::MotionStreak::create(0.5f, 0.2f, 0.15f, engine::Color3B(255, 255, 255),
                                           "motion.png");
    if (streak_ != nullptr) {
        streak_->setFastMode(true);
        streak_->setVisible(false);
        addChild(streak_, -5);
    }

    pushSkeleton_ = engine::SkeletonNode::createWithJsonFile(
        "tavelorn_gameplay_push.json", "tavelorn_gameplay_push.atlas", figure_scale);
    if (pushSkeleton_ != nullptr) {
        pushSkeleton_->setAnimation(0, push_loop, true);
        pushSkeleton_->setToSetupPose();
        pushSkeleton_->update(0.0f);
        // Frozen between strokes: each push runs the time scale up and down again.
        pushSkeleton_->setTimeScale(0.0f);
        addChild(pushSkeleton_);
        // He faces the boulder behind him.
        pushSkeleton_->setScale(-figure_scale, pushSkeleton_->getScaleY());
    } else {
        engine::log("Hero: the pushing figure could not be loaded");
    }
    // A starting value that differs from the run, jump and slide animations, so the first request
    // for one of them is not dropped by showAnimation() as a repeat.
    currentAnimation_ = kAnimationEndSlide;
}

// Separate machines let states overlap: he can be running, sprinting and immune at once. IdleState
// is registered in each, since for abilities and powers it stands for nothing being active.
void Hero::initStateMachine() {
    navigation_ = std::make_unique<StateMachine>();
    navigation_->addState<IdleState>(this);
    navigation_->addState<RunState>(this);
    navigation_->addState<JumpState>(this);
    navigation_->addState<SlideState>(this);
    navigation_->addState<FlyState>(this);
    navigation_->addState<RollState>(this);
    navigation_->addState<CrashState>(this);
    navigation_->addState<CatapultLaunchState>(this);
    navigation_->addState<HorseAttachableState>(this);
    navigation_->addState<GliderAttachableState>(this);
    navigation_->changeState<IdleState>();

    abilities_ = std::make_unique<StateMachine>();
    abilities_->addState<SprintState>(this);
    abilities_->addState<DoubleJumpState>(this);
    abilities_->addState<IdleState>(this);
    abilities_->changeState<IdleState>();

    powers_ = std::make_unique<StateMachine>();
    powers_->addState<ImmuneState>(this);
    powers_->addState<IdleState>(this);
    powers_->changeState<IdleState>();
}

void Hero::initPhysics() {
    wheel_ = makeBody(world_, 5.91706f, 1.63878f, false);
    b2CircleShape circle;
    circle.m_radius = 0.75279f;
    b2FixtureDef wheelDef = heroFixture(&circle, 1000.0f, 1.0f, false);
    wheel_->CreateFixture(&wheelDef);

    // Rotation is fixed so the torso stays upright while the wheel turns beneath it. The tilt seen
    // on screen is applied to the skeleton alone, in onRotationUpdated().
    body_ = makeBody(world_, 5.90726f, 4.29884f, true);
    const b2Vec2 torso[4] = {{0.45134163f, -0.7843299f},
                             {0.45134163f, 0.78433025f},
                             {-0.4513378f, 0.78433025f},
                             {-0.4513378f, -0.7843299f}};
    b2PolygonShape box;
    box.Set(torso, 4);
    box.m_radius = 0.01f;
    b2FixtureDef torsoDef = heroFixture(&box, 0.2f, 1.0f, false);
    body_->CreateFixture(&torsoDef);
    const b2Vec2 feet[4] = {{0.46987057f, -1.8391243f},
                            {0.46987057f, -0.9f},
                            {-0.4249401f, -0.9f},
                            {-0.4249401f, -1.8391243f}};
    b2PolygonShape feetBox;
    feetBox.Set(feet, 4);
    // A sensor that reports contacts without blocking. It reaches 1.84 below the torso's centre,
    // while the wheel at rest ends near 0.79 + 0.75 = 1.54, so it touches ground about 0.3 before
    // the wheel does.
    b2FixtureDef feetDef = heroFixture(&feetBox, 0.2f, 1.0f, true);
    body_->CreateFixture(&feetDef);

    b2WheelJointDef joint;
    joint.bodyA = body_;
    joint.bodyB = wheel_;
    joint.collideConnected = false;
    joint.localAnchorA.Set(0.004981041f, -0.79154736f);
    joint.localAnchorB.Set(0.0020637512f, -0.0033963025f);
    // The wheel springs along the torso's vertical axis, and its rest point is the anchor 0.79
    // below the torso's centre.
    joint.localAxisA.Set(0.0f, 1.0f);
    joint.enableMotor = true;
    // With no torque the enabled motor has no effect; move() and setPosition() give it some.
    joint.maxMotorTorque = 0.0f;
    joint.motorSpeed = 0.0f;
    // Turns a frequency of 100 Hz and a damping ratio of 100 into spring constants using the
    // masses of both bodies. Their fixtures must exist by now, or those masses would be wrong.
    b2LinearStiffness(joint.stiffness, joint.damping, 100.0f, 100.0f, body_, wheel_);
    joint_ = static_cast<b2WheelJoint*>(world_->CreateJoint(&joint));

    b2BodyDef magnetDef;
    // Box2D makes contacts only when at least one of the two bodies is dynamic, so a dynamic
    // magnet can also sense static and kinematic collectibles. Gravity is switched off below
    // because update() places it on the torso every frame.
    magnetDef.type = b2_dynamicBody;
    magnetDef.position.Set(5.90726f, 4.29884f);
    magnetDef.bullet = true;
    magnetDef.awake = true;
    magnetDef.fixedRotation = true;
    magnet_ = world_->CreateBody(&magnetDef);
    b2CircleShape field;
    field.m_radius = stats_->magnetField;
    // Sharing the hero's fixture group keeps the field from reporting his own torso and wheel.
    b2FixtureDef fieldDef = heroFixture(&field, 0.2f, 0.0f, true);
    magnet_->CreateFixture(&fieldDef);
    magnet_->SetGravityScale(0.0f);

    auto& factory = gameobjects::GameObjectFactory::instance();
    auto magnetObject = factory.createGameObject<gameobjects::MagnetObject>();
    magnetObject->setMagnetForce(stats_->magnetForce);
    magnet_->GetUserData() = magnetObject->toUserData();
    // Torso and wheel carry the same game object, so a contact of either one is dispatched as a
    // contact of the hero.
    auto heroObject = factory.createGameObject<gameobjects::HeroObject>();
    heroObject->setOwner(this);
    body_->GetUserData() = heroObject->toUserData();
    wheel_->GetUserData() = heroObject->toUserData();
}

void Hero::equipItems() {
    for (const auto& item : equipped_) {
        Utils::equipRunningItem(runningSkeleton_, item);
        Utils::equipPushItem(pushSkeleton_, item);
    }
}

// An immediate clip replaces whatever the track is playing. Otherwise it is queued behind the
// current one, and only then does the delay count.
void Hero::setSkeletonAnimation(int track, const std::string& name, bool loop, bool immediate,
                                float delay) {
    if (runningSkeleton_ == nullptr) {
        return;
    }
    if (immediate) {
        runningSkeleton_->setAnimation(track, name, loop);
    } else {
        runningSkeleton_->addAnimation(track, name, loop, delay);
    }
}

// Asking again for the current animation does nothing, so states may call this each frame.
// kAnimationRun and kAnimationRunAgain play the same clip under two codes, which lets the run be
// restarted by switching codes. Track 0 holds the whole-body clips, and track 1 plays slides and
// roll landings over them.
void Hero::showAnimation(int animation, bool immediate) {
    if (animation == currentAnimation_) {
        return;
    }
    if (currentAnimation_ == kAnimationHorseRiding && runningSkeleton_ != nullptr) {
        // The riding pose moves slots that the other animations leave alone.
        runningSkeleton_->setToSetupPose();
        // The setup pose also resets what the slots hold, so the equipped items have to be put on
        // again.
        equipItems();
    }
    switch (animation) {
    case kAnimationRun:
    case kAnimationRunAgain:
        setSkeletonAnimation(0, run, true, immediate);
        break;
    case kAnimationJump:
        // Something on track 1 means he jumps out of a slide or a landing. The jump pose is then
        // queued there after half a second, and track 0 is cleared so that the run does not show
        // through.
        if (runningSkeleton_ != nullptr && runningSkeleton_->getCurrent(1) != nullptr) {
            setSkeletonAnimation(1, jump_b, false, false, 0.5f);
            runningSkeleton_->clearTrack(0);
        } else {
            setSkeletonAnimation(0, jump_a, false, immediate);
            setSkeletonAnimation(0, jump_b, false, false);
        }
        break;
    case kAnimationRollPose:
        setSkeletonAnimation(0, jump_b, false, immediate);
        break;
    case kAnimationSlide:
        // Goes to the floor once, then loops until kAnimationEndSlide clears the track and
        // uncovers track 0 again.
        setSkeletonAnimation(1, slide_a, false, true);
        setSkeletonAnimation(1, slide_b, true, false);
        break;
    case kAnimationRollLanding:
        setSkeletonAnimation(1, jump_d, false, immediate);
        break;
    case kAnimationCrash:
        setSkeletonAnimation(0, crash_a, false, true);
        setSkeletonAnimation(0, crash_b, true, false);
        break;
    case kAnimationStandUp:
        setSkeletonAnimation(0, crash_c, false, true);
        break;
    case kAnimationHorseRiding:
        setSkeletonAnimation(0, horse_riding, true, true);
        break;
    case kAnimationGliding:
        setSkeletonAnimation(0, gliding, true, true);
        break;
    case kAnimationEndSlide:
        if (runningSkeleton_ != nullptr) {
            runningSkeleton_->clearTrack(1);
        }
        break;
    default:
        break;
    }
    currentAnimation_ = animation;
}

void Hero::setAnimationTimescale(float scale) {
    if (runningSkeleton_ != nullptr) {
        runningSkeleton_->setTimeScale(scale);
    }
}

void Hero::showRunningSkeleton(bool show) {
    if (runningSkeleton_ != nullptr) {
        runningSkeleton_->setVisible(show);
    }
}

void Hero::showParticles(bool show) {
    if (particles_ != nullptr && particles_->isActive() != show) {
        particles_->setActive(show);
    }
}

void Hero::renderParticles(float x, float y) {
    if (particles_ != nullptr) {
        particles_->setPosition(x, y);
    }
}

void Hero::showStreak(bool show) {
    if (streak_ != nullptr) {
        streak_->setVisible(show);
    }
}

void Hero::renderMotionStreak(float x, float y) {
    if (streak_ != nullptr) {
        streak_->setPosition(engine::Vec2(x, y));
    }
}

void Hero::onRotationUpdated(float rotation) {
    // figureRotation_ is the angle on screen, in degrees. rotation_ is the angle that flight works
    // with, and it is copied from this one when he leaves the ground, so the figure does not snap.
    figureRotation_ = rotation;
    if (runningSkeleton_ != nullptr) {
        runningSkeleton_->setRotation(rotation);
    }
}

void Hero::setBackflipRotation(float rotation) {
    backflip_ = rotation;
    trickCompleted_ = false;
}

int Hero::navigationType() const {
    const State* state = navigation_->getCurrentState();
    // Gives -1 when no state is active, so callers can compare the result with a state's CODE
    // without a null check.
    return state == nullptr ? -1 : state->getStateType();
}

int Hero::powersType() const {
    const State* state = powers_->getCurrentState();
    return state == nullptr ? -1 : state->getStateType();
}

// --- Per frame ---------------------------------------------------------------------------------

void Hero::update(float dt) {
    navigation_->updateWithDeltaTime(dt);
    abilities_->updateWithDeltaTime(dt);
    powers_->updateWithDeltaTime(dt);

    // The states may have moved the torso, so the magnet is brought along after them.
    magnet_->SetTransform(body_->GetPosition(), 0.0f);
    const b2Vec2 from = wheel_->GetPosition();
    // Looks 50 units straight down and answers through ReportFixture() before returning. If
    // nothing suitable is hit, the ground distance and angle keep their previous values.
    world_->RayCast(this, from, from - b2Vec2(0.0f, 50.0f));
    if (runningSkeleton_ != nullptr) {
        runningSkeleton_->setPosition(wheel_->GetPosition().x, wheel_->GetPosition().y + 0.5f);
    }
    // Remembers the greatest ground distance since the last landing; onGroundContact() uses it to
    // choose between rolling and running, then resets it.
    maxFlightHeight_ = std::max(maxFlightHeight_, groundDistance_);
    if (correctionPending_) {
        correctionPending_ = false;
        // A one-time lift by one unit. The three bodies move together so that the wheel joint is
        // not stretched.
        const b2Vec2 lift(0.0f, 1.0f);
        wheel_->SetTransform(wheel_->GetPosition() + lift, 0.0f);
        body_->SetTransform(body_->GetPosition() + lift, 0.0f);
        magnet_->SetTransform(magnet_->GetPosition() + lift, 0.0f);
    }
}

// Called by the ray cast in update(), possibly several times per cast, since Box2D reports
// fixtures in no fixed order.
float Hero::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                          float fraction) {
    (void)point;
    const gameobjects::GameObject* object = gameobjects::GameObject::fromBody(fixture->GetBody());
    const int type = object == nullptr ? -1 : object->getEntityType();
    if (type != terrain_code && type != obstacle_code && type != static_obstacle_code) {
        // Keeps the ray at full length and searches on, so collectibles, sensors and the like do
        // not count as ground.
        return 1.0f;
    }
    // The result is a scaled measure, not world units. A fraction of 0.1 is 5 units down and gives
    // 2, while 0.2 is 10 units and gives 6. The roll_height of 8 is therefore passed at a fraction
    // of about 0.27, some 13 units below the wheel's centre.
    groundDistance_ =
        fraction > 0.15f ? std::min(fraction * 30.0f, 30.0f) : std::min(fraction * 20.0f, 30.0f);
    // Measures how far the surface normal leans from straight up, in degrees, positive when the
    // ground falls to the right. A flat normal (0, 1) gives 0, and one leaning equally right and
    // up gives 45.
    groundAngle_ = (std::atan2(normal.y, normal.x) - half_pi) * -degrees_per_radian;
    if (type == terrain_code) {
        airHeight_ = std::min(fraction * 20.0f, 30.0f);
        // Ground falling away steeply ahead: he slides down it rather than run.
        if (navigationType() == RunState::CODE && groundAngle_ > 40.0f && groundAngle_ < 90.0f) {
            navigation_->forceState<SlideState>();
        }
    }
    // Clips the ray at this hit, because a nearer fixture may still be reported after it.
    return fraction;
}

void Hero::onGroundContact(bool grounded) {
    if (!grounded) {
        rotation_ = figureRotation_;
        navigation_->changeState<FlyState>();
        return;
    }
    // Must come before the state changes below, because checkAngle() judges him only while he is
    // still in FlyState.
    checkAngle();
    if (navigationType() != RunState::CODE) {
        if (maxFlightHeight_ > roll_height) {
            navigation_->changeState<RollState>();
        } else {
            navigation_->changeState<RunState>();
        }
    }
    // A back-flip completed in the air pays out on landing with a sprint that costs no adrenaline.
    if (trickCompleted_) {
        trickCompleted_ = false;
        abilities_->forceState<SprintState>();
    }
    maxFlightHeight_ = 0.0f;
}

bool Hero::checkAngle() {
    if (navigationType() != FlyState::CODE) {
        return false;
    }
    // He crashes when his angle differs from the slope by more than 90 and less than 270 degrees,
    // that is, when he lands more on his head than his feet. At 200 degrees over a slope of 20 the
    // difference is 180 and he crashes; at 350 over flat ground he has nearly completed the turn
    // and lands. True reports a bad angle, even if crash() then spares him.
    const float relative = rotation_ - groundAngle_;
    if (relative <= 90.0f || relative >= 270.0f) {
        return false;
    }
    crash(true);
    return true;
}

void Hero::updateAdrenaline() {
    // Runs once a second. The sum may pass the full mark and is cut back below: 96 plus 7 becomes
    // 100, the amount onSprint() and onDoubleJump() require.
    if (adrenaline_ <= 100.0f) {
        adrenaline_ += stats_->adrenalineRegeneration;
    }
    adrenaline_ = std::min(adrenaline_, 100.0f);
}

// --- Physics -----------------------------------------------------------------------------------

void Hero::jump(float forceX, float forceY) {
    const float vx = body_->GetLinearVelocity().x;
    if (body_->GetType() != b2_staticBody) {
        // Clearing the vertical speed first makes the jump equally strong whether he was rising or
        // falling.
        body_->SetLinearVelocity(b2Vec2(vx, 0.0f));
    }
    rotation_ = figureRotation_;
    if (body_->GetType() == b2_dynamicBody) {
        body_->SetAwake(true);
        const float mass = body_->GetMass() + wheel_->GetMass();
        // forceX is a target speed rather than a push: at speed 10 a value of 12 adds just the
        // missing 2. Zero means keep the present speed, not stop. The mass covers torso and wheel,
        // since the joint makes the torso drag the wheel along.
        const float ix = forceX == 0.0f ? 0.0f : (forceX - vx) * mass;
        // A little extra lift makes up for the wheel hanging on the body.
        const float iy = forceY * mass + 1.8f * mass;
        body_->ApplyLinearImpulse(b2Vec2(ix, iy), body_->GetWorldCenter(), true);
    }
}

void Hero::move(float speed, float torque) {
    // The torque limits how hard the wheel may push towards the speed, so a torque of zero lets it
    // roll freely.
    joint_->SetMotorSpeed(speed);
    joint_->SetMaxMotorTorque(torque);
}

void Hero::transform() {
    if (body_->GetType() == b2_dynamicBody) {
        // Brings the torso to a horizontal speed of 10 from either side: at 4 it gains 6, at 13 it
        // loses 3.
        const float vx = body_->GetLinearVelocity().x;
        body_->ApplyLinearImpulse(b2Vec2((10.0f - vx) * body_->GetMass(), 0.0f),
                                  body_->GetWorldCenter(), true);
    }
}

void Hero::correctForce() {
    if (wheel_->GetType() == b2_dynamicBody) {
        // Keeps the wheel pressed to the slope, so that he does not hop over every bump.
        wheel_->ApplyLinearImpulse(b2Vec2(0.0f, -2.0f * wheel_->GetMass()),
                                   wheel_->GetWorldCenter(), true);
    }
}

void Hero::enforceGroundLimits() {
    // Only the wheel is slowed, and the joint passes this on to the torso. The vertical speed is
    // kept, so falls and jumps are unaffected.
    const b2Vec2 velocity = wheel_->GetLinearVelocity();
    if (velocity.x > max_ground_speed && wheel_->GetType() != b2_staticBody) {
        wheel_->SetLinearVelocity(b2Vec2(max_ground_speed, velocity.y));
    }
}

void Hero::enforceAirLimits() {
    enforceGroundLimits();
}

void Hero::correctAngle() {
    // Angles above 180 become negative so that the blend takes the short way round. From 350
    // towards a slope of 10 it starts at -10 and moves to -8; without this step it would swing
    // back through 316.
    const float r = figureRotation_ > 180.0f ? figureRotation_ - 360.0f : figureRotation_;
    onRotationUpdated(MathUtilities::lerp(r, groundAngle_, 0.1f));
}

void Hero::rotate() {
    // Holding the press turns him backwards and counts towards a back-flip; letting go turns him
    // slowly forwards and takes from the count. The steps are per call and do not scale with the
    // frame time.
    if (pressed_) {
        rotation_ -= stats_->rotation;
        backflip_ += stats_->rotation;
    } else {
        rotation_ += 0.5f;
        backflip_ -= 0.5f;
    }
    // Only the angle is wrapped. backflip_ is a running total, so a turn past the wrap still
    // counts in full. At 5 degrees per call the flip is reached on the 61st call, as exactly 300
    // is not enough.
    rotation_ = float(MathUtilities::constrainAngle(rotation_));
    onRotationUpdated(rotation_);
    if (backflip_ > backflip_degrees) {
        trickCompleted_ = true;
        // Starting the count afresh allows a second flip in the same flight, while trickCompleted_
        // waits for the landing.
        backflip_ = 0.0f;
        events::postGameEvent(events::TrickEvent(events::TrickType::Backflip));
    }
}

// --- Input -------------------------------------------------------------------------------------

void Hero::onPressed(bool pressed) {
    // While he rides, the ride-on receives the input and his own state stays untouched. The other
    // input methods below begin the same way.
    if (attached_ != nullptr) {
        attached_->onPressed(pressed);
        return;
    }
    if (!pressed) {
        pressed_ = false;
        return;
    }
    // A press counts as a push only once the previous stroke has finished; without a pushing
    // figure each press counts.
    if (!started_ &&
        (pushSkeleton_ == nullptr || pushSkeleton_->getNumberOfRunningActions() == 0)) {
        --pushesToStart_;
        startPushing();
        // Tested for exactly zero so that the event is posted once. started_ stays false during
        // the start delay, and further pushes in that time take the counter below zero.
        if (pushesToStart_ == 0) {
            events::postGameEvent(events::GameStartedEvent());
        }
    }
    pressed_ = true;
    // After a crash each press is one tap towards getting up, unless the game is over.
    if (navigationType() == CrashState::CODE && !gameEnded_) {
        standUp();
    }
}

void Hero::startPushing() {
    events::postGameEvent(events::MoveStoneEvent());
    if (pushSkeleton_ == nullptr) {
        return;
    }
    engine::SkeletonNode* figure = pushSkeleton_;
    // The action runs on the figure whose pointer it captures, so it goes when the figure goes.
    // One stroke takes a second: the clip speeds up for half of it and slows to a stop in the
    // other half.
    auto setScale = [figure](float scale) { figure->setTimeScale(scale); };
    pushSkeleton_->runAction(
        engine::Sequence::create(engine::ActionFloat::create(0.5f, 0, 1, setScale),
                                 engine::ActionFloat::create(0.5f, 1, 0, setScale)));
}

void Hero::onJump() {
    if (attached_ != nullptr) {
        attached_->onJump();
        return;
    }
    navigation_->changeState<JumpState>();
}

void Hero::onSlide() {
    if (attached_ != nullptr) {
        attached_->onSlide();
        return;
    }
    // A new slide re-arms the slide-through trick, so each one can earn it once; a refused change
    // leaves the flag alone.
    if (navigation_->changeState<SlideState>()) {
        slideTrickDispatched_ = false;
    }
}

void Hero::onMove() {
    if (attached_ != nullptr) {
        attached_->onMove();
        return;
    }
    navigation_->changeState<RunState>();
}

void Hero::onCatapultLaunch() {
    if (attached_ != nullptr) {
        attached_->onCatapultLaunch();
        return;
    }
    navigation_->changeState<CatapultLaunchState>();
}

void Hero::onSprint() {
    if (attached_ != nullptr) {
        attached_->onSprint();
        return;
    }
    const int type = navigationType();
    // Needs a full bar and spends all of it. He cannot sprint before the start, after the end,
    // while crashed or while flying.
    if (gameEnded_ || !started_ || type == CrashState::CODE || type == FlyState::CODE ||
        adrenaline_ < 100.0f) {
        return;
    }
    adrenaline_ = 0.0f;
    abilities_->forceState<SprintState>();
    events::postGameEvent(events::TrickEvent(events::TrickType::Sprint));
}

void Hero::onDoubleJump() {
    if (attached_ != nullptr) {
        attached_->onDoubleJump();
        return;
    }
    const int type = navigationType();
    if (gameEnded_ || !started_ || type == CrashState::CODE || type == FlyState::CODE ||
        adrenaline_ < 100.0f) {
        return;
    }
    // Draws on the same bar as the sprint, so using one means waiting for it to refill before the
    // other.
    adrenaline_ = 0.0f;
    abilities_->forceState<DoubleJumpState>();
    events::postGameEvent(events::TrickEvent(events::TrickType::DoubleJump));
}

void Hero::onAttach(AttachableObject* object) {
    // A crashed hero cannot mount; he has to get up first.
    if (object == nullptr || navigationType() == CrashState::CODE) {
        return;
    }
    rotation_ = 0.0f;
    if (object->isGlider()) {
        navigation_->forceState<GliderAttachableState>();
    } else {
        navigation_->forceState<HorseAttachableState>();
    }
    // The riding state and attached_ are in place before the ride-on is told, so whatever it asks
    // of the hero there already finds him riding.
    attached_ = object;
    object->onAttach(this);
}

void Hero::onDetach(AttachableObject* object) {
    if (object != nullptr) {
        object->onDetach(this);
    }
    // From here on input reaches the hero's own states again, and he falls from where the ride-on
    // left him.
    attached_ = nullptr;
    navigation_->forceState<FlyState>();
}

// --- Crashes and lives -------------------------------------------------------------------------

void Hero::crash(bool hit) {
    // Has two uses. A real hit goes on to the crash below. A call with false, or a hit while he is
    // resurrected or the game has ended, ends a crash in progress instead and clears the press and
    // the taps.
    if (!hit || ressurected_ || gameEnded_) {
        if (navigationType() == CrashState::CODE) {
            navigation_->forceState<RunState>();
            powers_->forceState<IdleState>();
            abilities_->forceState<IdleState>();
        }
        pressed_ = false;
        rotation_ = 0.0f;
        tapsToStandUp_ = 0;
        events::postGameEvent(events::TapEvent(0));
        return;
    }
    if (powersType() == ImmuneState::CODE || navigationType() == CrashState::CODE) {
        return;
    }
    navigation_->forceState<CrashState>();
    rotation_ = 0.0f;
    groundAngle_ = 0.0f;
    // Better stats mean fewer taps, but at least one is needed: a draw of 12 with 4 taps leaves 8,
    // and a draw of 9 with 10 still leaves 1.
    tapsToStandUp_ = std::max(engine::Random::intRange(9, 15) - stats_->taps, 1);
    events::postGameEvent(events::TapEvent(tapsToStandUp_));
    const float x = body_->GetPosition().x;
    // Reports the distance since the previous crash, or since setPosition() placed him, cut to
    // whole units: from 100.2 to 130.7 gives 30.
    events::postGameEvent(events::CrashEvent(int(x - crashX_)));
    crashX_ = x;
}

void Hero::standUp() {
    --tapsToStandUp_;
    events::postGameEvent(events::TapEvent(tapsToStandUp_));
    // Called once per tap. When the count drops below one he runs again, immune at first so that
    // the obstacle that felled him does not do so at once. resurrect() sets the count to zero
    // beforehand, so he gets up in a single call and TapEvent carries -1.
    if (tapsToStandUp_ >= 1) {
        return;
    }
    rotation_ = 0.0f;
    onRotationUpdated(0.0f);
    navigation_->forceState<RunState>();
    powers_->forceState<ImmuneState>();
}

void Hero::die(bool hit) {
    if (gameEnded_ && hit) {
        return;
    }
    if (!gameEnded_ && hit && !ressurected_) {
        if (lives_ > 0) {
            // He must let go of the ride-on before he is revived, or input would still go to it.
            if (attached_ != nullptr) {
                attached_->onDetach(this);
                attached_ = nullptr;
                navigation_->forceState<FlyState>();
            }
            --lives_;
            resurrect();
        } else {
            // The crash comes before gameEnded_ is set, because crash() treats a hit after the end
            // of the game as a recovery.
            crash(true);
            gameEnded_ = true;
            events::postGameEvent(events::GameOverEvent());
        }
        return;
    }
    // Reached by die(false), which puts him back into the run, and by a hit that comes while he is
    // still resurrected.
    gameEnded_ = false;
    if (navigationType() != RunState::CODE) {
        navigation_->forceState<RunState>();
    }
}

void Hero::resurrect() {
    canResurrect_ = false;
    gameEnded_ = false;
    ressurected_ = true;
    Analytics::trackLifeSaved();
    powers_->forceState<ImmuneState>();
    if (runningSkeleton_ != nullptr) {
        // Blinks five times at 0.4 seconds each, so the blinking ends after 2 seconds, earlier
        // than the 5 seconds of ressurected_.
        runningSkeleton_->runAction(engine::Repeat::create(
            engine::Sequence::create(engine::FadeOut::create(0.2f), engine::FadeIn::create(0.2f)),
            5));
    }
    scheduleOnce([this](float) { ressurected_ = false; }, resurrection_seconds, resurrection_key);
    tapsToStandUp_ = 0;
    standUp();
    events::postGameEvent(events::SaveLifeEvent());
    audio_->playLifeSavedSound();
}

void Hero::setDiedByPike(bool diedByPike) {
    // Only the first true call records the death type; later calls, and calls with false, change
    // nothing.
    if (!diedByPike || diedByPike_) {
        return;
    }
    diedByPike_ = true;
    gameState_->setDeathType(2);
}

void Hero::setImmune(bool immune) {
    if (immune) {
        powers_->forceState<ImmuneState>();
    } else {
        powers_->forceState<IdleState>();
    }
}

void Hero::dispatchSlideTrick() {
    if (slideTrickDispatched_) {
        return;
    }
    slideTrickDispatched_ = true;
    events::postGameEvent(events::TrickEvent(events::TrickType::SlideThru));
}

void Hero::dispatchBackflipTrick() {
    // Grants the back-flip without any turning. As with a turned one, the next landing adds the
    // sprint.
    trickCompleted_ = true;
    backflip_ = 0.0f;
    events::postGameEvent(events::TrickEvent(events::TrickType::Backflip));
}

// --- Events and placement ----------------------------------------------------------------------

void Hero::onEventReceived(engine::EventCustom* event) {
    if (events::eventAs<events::GameStartedEvent>(event) != nullptr) {
        audio_->playStartOffSound();
        // He starts to run 1.5 seconds after the event, and until then the pushing figure stays on
        // show.
        scheduleOnce([this](float) { startRunning(); }, start_delay_seconds, start_key);
    } else if (events::eventAs<events::AdrenalineCollectedEvent>(event) != nullptr) {
        adrenaline_ = 100.0f;
    } else if (events::eventAs<events::TutorialStartedEvent>(event) != nullptr) {
        adrenaline_ = 0.0f;
    }
}

void Hero::startRunning() {
    started_ = true;
    setLocalZOrder(3);
    showRunningSkeleton(true);
    if (pushSkeleton_ != nullptr) {
        pushSkeleton_->setVisible(false);
        pushSkeleton_->removeFromParent();
        // Taking the figure off the stage may free it, so the pointer is cleared at once; the
        // other methods test it for null.
        pushSkeleton_ = nullptr;
    }
    navigation_->forceState<RunState>();
}

void Hero::setPosition(const engine::Vec2& position) {
    b2Body* bodies[3] = {body_, wheel_, magnet_};
    for (b2Body* body : bodies) {
        // Taken out of the simulation while they move, so old contacts end and none arise on the
        // way. Box2D forbids this during a step, so the method must not be called from a contact
        // callback.
        body->SetEnabled(false);
    }
    // Measures the next crash distance from the new place.
    crashX_ = position.x;
    for (b2Body* body : bodies) {
        body->SetTransform(b2Vec2(position.x, position.y), 0.0f);
    }
    rotation_ = 0.0f;
    groundAngle_ = 0.0f;
    joint_->SetMotorSpeed(0.0f);
    // With the target speed at zero this torque acts as a brake, so the wheel does not roll off
    // until move() sets a speed.
    joint_->SetMaxMotorTorque(9000.0f);
    const b2Vec2 centre = body_->GetWorldCenter();
    // Lowers the figures by half the running figure's height from the torso's centre; the pushing
    // figure uses the same offset.
    const float halfHeight =
        runningSkeleton_ != nullptr ? runningSkeleton_->getBoundingBox().size.height / 2.0f : 0.0f;
    const engine::Vec2 figure(centre.x, centre.y - halfHeight);
    if (runningSkeleton_ != nullptr) {
        runningSkeleton_->setPosition(figure);
    }
    onRotationUpdated(0.0f);
    if (!started_ && pushSkeleton_ != nullptr) {
        pushSkeleton_->setPosition(figure);
    }
    for (b2Body* body : bodies) {
        body->SetEnabled(true);
    }
}

engine::Vec2 Hero::getPosition() const {
    // setPosition() moves the figures and bodies but not this node, so the position comes from the
    // figure on show: the pushing one before the start, the running one after. The node's own
    // position serves only when that figure is missing.
    const engine::SkeletonNode* figure = started_ ? runningSkeleton_ : pushSkeleton_;
    return figure != nullptr ? figure->getPosition() : engine::Node::getPosition();
}

engine::Vec3 Hero::getPosition3D() const {
    const engine::SkeletonNode* figure = started_ ? runningSkeleton_ : pushSkeleton_;
    return figure != nullptr ? figure->getPosition3D() : engine::Node::getPosition3D();
}

engine::Rect Hero::getBoundingBox() const {
    // Uses the running figure even before the start, while it is still hidden.
    return runningSkeleton_ != nullptr ? runningSkeleton_->getBoundingBox()
                                       : engine::Node::getBoundingBox();
}

} // namespace tavelorn
