/*
 * Turns Box2D contacts between game objects into game effects: crashes and deaths, pick-ups,
 * boarding ride-ons, magnet pull and ground detection. The constructor fills two tables, one for
 * begin and end and one for pre-solve, keyed by the type names of the two objects; the Box2D
 * callbacks go through dispatch, which looks up the rule for the pair and runs it. Rules run
 * during the world step, so work that must wait is recorded in shared state: broken nodes,
 * magnetised fixtures and the count of ground contacts. The per-frame update then acts on those
 * records and copies body positions to nodes, so it belongs outside the step.
 */
#include "hero/ContactListener.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/GameEventBus.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TreasureCollectedEvent.h"
#include "engine/base/actions/Hide.h"
#include "engine/base/actions/ScaleTo.h"
#include "engine/base/actions/Sequence.h"
#include "engine/base/log/Log.h"
#include "engine/base/scene/Node.h"
#include "hero/HeroContacts.h"
#include "hero/State.h"
#include "hero/gameobjects/AdrenalineObject.h"
#include "hero/gameobjects/CatapultObject.h"
#include "hero/gameobjects/DestructibleObject.h"
#include "hero/gameobjects/GliderObject.h"
#include "hero/gameobjects/HeroObject.h"
#include "hero/gameobjects/KillerObstacleObject.h"
#include "hero/gameobjects/MagnetObject.h"
#include "hero/gameobjects/ObstacleObject.h"
#include "hero/gameobjects/PassableObject.h"
#include "hero/gameobjects/SensorObject.h"
#include "hero/gameobjects/SlidableKillerObstacleObject.h"
#include "hero/gameobjects/SlidableObstacleObject.h"
#include "hero/gameobjects/StaticObstacleObject.h"
#include "hero/gameobjects/TerrainObject.h"
#include "hero/gameobjects/ThunderObject.h"
#include "hero/gameobjects/TreasureObject.h"
#include "hero/gameobjects/TroyHorseObject.h"
#include "progression/HeroStats.h"

namespace tavelorn {

using namespace gameobjects;

namespace {

// Navigation state codes the rules look at.
constexpr int slide_state = 5;
constexpr int crash_state = 12;

// 180 divided by pi: Box2D angles are in radians, node rotations in degrees.
constexpr float degrees_per_radian = 57.29578f;
constexpr float glow_shrink_seconds = 0.3f;

// The shared handle of the object a body carries; null when there is none or it was not made
// through a shared handle.
std::shared_ptr<GameObject> sharedObjectOf(b2Body* body) {
    // For an object that no shared_ptr owns, weak_from_this is empty and lock gives null. A
    // non-null result keeps the object alive while the caller works with it.
    GameObject* raw = GameObject::fromBody(body);
    return raw == nullptr ? nullptr : raw->weak_from_this().lock();
}

// A null hero, or one without a state, counts as being in no state, so callers need no check of
// their own before asking.
bool isNavigationState(HeroContacts* hero, int code) {
    State* state = hero == nullptr ? nullptr : hero->getState();
    return state != nullptr && state->getStateType() == code;
}

// The cast is unchecked and relies on the rule having been registered with HeroObject on this
// side. The owner can be null, so rules that call into it test it first.
HeroContacts* ownerOf(const ContactListener::Object& heroObject) {
    return static_cast<HeroObject&>(*heroObject).getOwner();
}

// Where a pick-up was, for its event: its node's place, or its body's when it has no node.
Vec2 pickUpPosition(const GameObject& object, b2Fixture* fixture) {
    if (engine::Node* node = object.getNode()) {
        return {node->getPositionX(), node->getPositionY()};
    }
    // Body and node coordinates share one scale, as syncNodes copies them over unconverted, so
    // either serves as the event's position.
    const b2Vec2& body = fixture->GetBody()->GetPosition();
    return {body.x, body.y};
}

// Box2D leaves the normal unset when the manifold has no points (a sensor's contact).
b2WorldManifold worldManifoldOf(b2Contact* contact) {
    b2WorldManifold manifold;
    // A zero normal fails both tests made on it (y below -0.5, x beyond 0.7 either way), so a
    // contact without points is never taken for a hit.
    manifold.normal.SetZero();
    contact->GetWorldManifold(&manifold);
    return manifold;
}

// Stopping the actions keeps a running one from moving or showing the node again. The node stays
// in the tree, since this is called during the step.
void hideNode(engine::Node* node) {
    if (node != nullptr) {
        node->setVisible(false);
        node->stopAllActions();
    }
}

// Earlier actions are stopped so that they don't compete with the shrink. The pick-up rules call
// this before their already-taken check, so a repeated touch restarts the shrink from the current
// scale.
void shrinkAway(engine::Node* glow) {
    if (glow != nullptr) {
        glow->stopAllActions();
        glow->runAction(engine::Sequence::create(engine::ScaleTo::create(glow_shrink_seconds, 0.0f),
                                                 engine::Hide::create()));
    }
}

// The Box2D joint base class has no motor calls, so the type tag selects the cast. The motor is
// flipped, not switched on: one that is running stops. Other joint types are left alone.
void toggleMotor(b2Joint* joint) {
    switch (joint->GetType()) {
    case e_wheelJoint: {
        auto* wheel = static_cast<b2WheelJoint*>(joint);
        wheel->EnableMotor(!wheel->IsMotorEnabled());
        break;
    }
    case e_prismaticJoint: {
        auto* prismatic = static_cast<b2PrismaticJoint*>(joint);
        prismatic->EnableMotor(!prismatic->IsMotorEnabled());
        break;
    }
    case e_revoluteJoint: {
        auto* revolute = static_cast<b2RevoluteJoint*>(joint);
        revolute->EnableMotor(!revolute->IsMotorEnabled());
        break;
    }
    default:
        break;
    }
}

} // namespace

// Registers the rule under both orders of the pair, because Box2D decides which fixture is A. The
// second entry swaps objects and fixtures together, so the rule sees First first: a contact
// reported as terrain and hero still reaches onHeroGroundCollide with the hero in front. The
// contact itself is not swapped, so its normal still runs from fixture A to fixture B. The
// handlers capture this, so they work only while the listener stays at its address.
template <typename First, typename Second>
void ContactListener::addRule(Table& table, Rule rule) {
    table.emplace(
        Key{typeid(First).name(), typeid(Second).name()},
        [this, rule](const Object& a, const Object& b, b2Fixture* fa, b2Fixture* fb, bool begin,
                     b2Contact* contact) { (this->*rule)(a, b, fa, fb, begin, contact); });
    table.emplace(
        Key{typeid(Second).name(), typeid(First).name()},
        [this, rule](const Object& a, const Object& b, b2Fixture* fa, b2Fixture* fb, bool begin,
                     b2Contact* contact) { (this->*rule)(b, a, fb, fa, begin, contact); });
}

// The world is kept for syncNodes, which walks its body list, so it must remain valid for as long
// as update is called.
ContactListener::ContactListener(b2World* world) : world_(world) {
    Table& contact = contactHandlers_;
    addRule<HeroObject, TerrainObject>(contact, &ContactListener::onHeroGroundCollide);
    // Plain obstacles are in both tables: here their touches are counted as ground, while the
    // pre-solve rule decides whether a touch is a frontal hit.
    addRule<HeroObject, ObstacleObject>(contact, &ContactListener::onHeroGroundCollide);
    addRule<HeroObject, DestructibleObject>(
        contact, &ContactListener::shouldHeroDestructibleObstacleCollide);
    addRule<HeroObject, PassableObject>(contact,
                                        &ContactListener::shouldHeroPassableObstacleCollide);
    addRule<HeroObject, StaticObstacleObject>(contact, &ContactListener::onHeroGroundCollide);
    addRule<HeroObject, SensorObject>(contact, &ContactListener::onHeroSensorCollide);
    addRule<HeroObject, KillerObstacleObject>(contact,
                                              &ContactListener::shouldHeroKillerObstacleCollide);
    // Both killer kinds share one rule, which tells them apart by entity code.
    addRule<HeroObject, SlidableKillerObstacleObject>(
        contact, &ContactListener::shouldHeroKillerObstacleCollide);
    addRule<HeroObject, ThunderObject>(contact, &ContactListener::onHeroThunderCollide);
    addRule<HeroObject, AdrenalineObject>(contact, &ContactListener::onHeroAdrenalineCollide);
    addRule<HeroObject, TreasureObject>(contact, &ContactListener::onHeroTreasureCollide);
    addRule<HeroObject, TroyHorseObject>(contact, &ContactListener::onHeroTroyHorseCollide);
    addRule<HeroObject, GliderObject>(contact, &ContactListener::onHeroGliderCollide);
    addRule<HeroObject, CatapultObject>(contact, &ContactListener::onHeroCatapultCollide);
    addRule<MagnetObject, ThunderObject>(contact, &ContactListener::onMagnetCollectibleCollide);
    addRule<MagnetObject, AdrenalineObject>(contact, &ContactListener::onMagnetCollectibleCollide);
    addRule<TroyHorseObject, TerrainObject>(contact, &ContactListener::onHorseGroundCollide);
    addRule<TroyHorseObject, ObstacleObject>(contact, &ContactListener::onHorseGroundCollide);
    addRule<TroyHorseObject, StaticObstacleObject>(contact, &ContactListener::onHorseGroundCollide);
    addRule<GliderObject, TerrainObject>(contact, &ContactListener::onGliderGroundCollide);
    addRule<GliderObject, ObstacleObject>(contact, &ContactListener::onGliderGroundCollide);
    addRule<GliderObject, StaticObstacleObject>(contact, &ContactListener::onGliderGroundCollide);

    // Box2D enables a contact again each time it updates it, so a rule that wants the hero to pass
    // through must disable it in every step. That is why these pairs have pre-solve rules.
    addRule<HeroObject, ObstacleObject>(preSolveHandlers_,
                                        &ContactListener::shouldHeroObstacleCollide);
    // This pair has no entry in the contact table, so touching a slidable obstacle never adds to
    // the ground count.
    addRule<HeroObject, SlidableObstacleObject>(
        preSolveHandlers_, &ContactListener::shouldHeroSlidableObstacleCollide);
    addRule<HeroObject, TroyHorseObject>(preSolveHandlers_,
                                         &ContactListener::shouldHeroRideOnCollide);
    addRule<HeroObject, GliderObject>(preSolveHandlers_, &ContactListener::shouldHeroRideOnCollide);
}

// Called once when two fixtures start to touch, sensors included; the flag passed on as true tells
// a rule that this is the beginning.
void ContactListener::BeginContact(b2Contact* contact) {
    dispatch(contactHandlers_, contact, true, "begin contact: user data is null");
}

// Box2D also reports an end when a body that is in touch is destroyed, so the rules can run with
// begin false outside a step as well.
void ContactListener::EndContact(b2Contact* contact) {
    dispatch(contactHandlers_, contact, false, "end contact: user data is null");
}

// Called in every step for touching fixtures that are not sensors, just before the solver, while
// disabling the contact still affects that step. The flag is fixed at true and the pre-solve rules
// ignore it.
void ContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    (void)oldManifold;
    dispatch(preSolveHandlers_, contact, true, "pre solve: user data is null");
}

void ContactListener::dispatch(const Table& table, b2Contact* contact, bool flag,
                               const char* nullMessage) {
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    GameObject* rawA = GameObject::fromBody(fixtureA->GetBody());
    GameObject* rawB = GameObject::fromBody(fixtureB->GetBody());
    // Bodies that carry no game object are passed over without a message.
    if (rawA == nullptr || rawB == nullptr) {
        return;
    }
    // These handles keep both objects alive until the rule returns, even if it drops another
    // reference to one of them.
    Object a = rawA->weak_from_this().lock();
    Object b = rawB->weak_from_this().lock();
    if (a == nullptr || b == nullptr) {
        engine::log("%s", nullMessage);
        return;
    }
    // A pair without a rule in this table is left to the ordinary Box2D response.
    auto found = table.find(Key{a->getTypeName(), b->getTypeName()});
    if (found == table.end()) {
        return;
    }
    found->second(a, b, fixtureA, fixtureB, flag, contact);
}

// Counts touching fixture pairs instead of keeping a flag, so the hero stays grounded until the
// last one ends: across the joint of two terrain pieces the count is 2, and leaving the first
// makes it 1. The sensor and terrain checks come after the increment because the end branch
// decrements without them; moving them up would unbalance the count.
void ContactListener::onHeroGroundCollide(const Object& hero, const Object& ground,
                                          b2Fixture* heroFixture, b2Fixture* groundFixture,
                                          bool begin, b2Contact* contact) {
    (void)groundFixture;
    if (!begin) {
        --groundContacts_;
        return;
    }
    contact->SetEnabled(true);
    ++groundContacts_;
    if (heroFixture->IsSensor() || ground->getEntityType() != TerrainObject::CODE) {
        return;
    }
    // The normal runs from fixture A to fixture B as Box2D reports them; terrain chains are
    // always A, so a normal pointing down means the hero is under the surface.
    b2WorldManifold manifold = worldManifoldOf(contact);
    HeroContacts* owner = ownerOf(hero);
    // The limit of -0.5 takes normals more than 30 degrees below the horizontal: (0, -1) corrects
    // the position, a wall's (1, 0) does not.
    if (manifold.normal.y < -0.5f && owner != nullptr) {
        owner->correctPosition();
    }
}

// Clearing the obstacle's node is what marks it as broken: a later touch returns at the node
// check, so the hero crashes into it once, and syncNodes skips its body from then on.
void ContactListener::shouldHeroDestructibleObstacleCollide(const Object& hero,
                                                            const Object& obstacle,
                                                            b2Fixture* heroFixture,
                                                            b2Fixture* obstacleFixture, bool begin,
                                                            b2Contact* contact) {
    (void)obstacleFixture;
    (void)contact;
    if (!begin || heroFixture->IsSensor() || obstacle->getNode() == nullptr) {
        return;
    }
    // Hidden now; it leaves the stage after the step (nothing in the tree changes inside it).
    engine::Node* node = obstacle->getNode();
    node->setVisible(false);
    // The list takes its handle before the object gives up its pointer, so removeBrokenNodes can
    // still reach the node.
    brokenNodes_.emplace_back(node);
    obstacle->setNode(nullptr);
    if (HeroContacts* owner = ownerOf(hero)) {
        owner->crash(true);
    }
}

// Nothing is recorded on the obstacle, so each new touch by a solid hero fixture calls crash
// again. Sensor fixtures of the hero don't count.
void ContactListener::shouldHeroPassableObstacleCollide(const Object& hero, const Object& obstacle,
                                                        b2Fixture* heroFixture,
                                                        b2Fixture* obstacleFixture, bool begin,
                                                        b2Contact* contact) {
    (void)obstacle;
    (void)obstacleFixture;
    (void)contact;
    if (!begin || heroFixture->IsSensor()) {
        return;
    }
    if (HeroContacts* owner = ownerOf(hero)) {
        owner->crash(true);
    }
}

// Works once per trigger. As toggleMotor flips the motors, a second run would undo the first, for
// instance when another fixture of the hero enters the sensor; the triggered flag prevents that.
void ContactListener::onHeroSensorCollide(const Object& hero, const Object& sensor,
                                          b2Fixture* heroFixture, b2Fixture* sensorFixture,
                                          bool begin, b2Contact* contact) {
    (void)hero;
    (void)heroFixture;
    (void)sensorFixture;
    (void)contact;
    auto& trigger = static_cast<SensorObject&>(*sensor);
    if (!begin || trigger.isTriggered()) {
        return;
    }
    trigger.setTriggered(true);
    for (b2Joint* joint : trigger.getJoints()) {
        if (joint != nullptr) {
            toggleMotor(joint);
        }
    }
}

void ContactListener::shouldHeroKillerObstacleCollide(const Object& hero, const Object& obstacle,
                                                      b2Fixture* heroFixture,
                                                      b2Fixture* obstacleFixture, bool begin,
                                                      b2Contact* contact) {
    (void)obstacleFixture;
    (void)contact;
    HeroContacts* owner = ownerOf(hero);
    if (!begin || heroFixture->IsSensor() || owner == nullptr) {
        return;
    }
    // A sliding hero is spared by the slidable kind only. The state is looked at when the touch
    // begins, so standing up during the same touch does not kill him.
    if (obstacle->getEntityType() == SlidableKillerObstacleObject::CODE &&
        isNavigationState(owner, slide_state)) {
        return;
    }
    // Set before die so that the cause is already known when die runs.
    owner->setDiedByPike(true);
    owner->die(true);
}

// A hero with several fixtures can begin several contacts with one pick-up. Hiding the node again
// does no harm, but the consumed flag lets only the first touch post the event. The same flag
// makes pullMagnetised stop the body.
void ContactListener::onHeroThunderCollide(const Object& hero, const Object& thunder,
                                           b2Fixture* heroFixture, b2Fixture* thunderFixture,
                                           bool begin, b2Contact* contact) {
    (void)hero;
    (void)heroFixture;
    (void)contact;
    if (!begin) {
        return;
    }
    hideNode(thunder->getNode());
    if (thunder->isConsumed()) {
        return;
    }
    thunder->setConsumed(true);
    events::postGameEvent(
        events::ThunderCollectedEvent(1, pickUpPosition(*thunder, thunderFixture)));
}

// Follows the thunder rule, with a second node, the glow, which shrinks away while the main node
// vanishes at once. The consumed flag again limits the event to one.
void ContactListener::onHeroAdrenalineCollide(const Object& hero, const Object& adrenaline,
                                              b2Fixture* heroFixture, b2Fixture* adrenalineFixture,
                                              bool begin, b2Contact* contact) {
    (void)hero;
    (void)heroFixture;
    (void)contact;
    if (!begin) {
        return;
    }
    auto& pickUp = static_cast<AdrenalineObject&>(*adrenaline);
    hideNode(pickUp.getNode());
    shrinkAway(pickUp.getSecondNode());
    if (pickUp.isConsumed()) {
        return;
    }
    pickUp.setConsumed(true);
    events::postGameEvent(
        events::AdrenalineCollectedEvent(100.0f, pickUpPosition(pickUp, adrenalineFixture)));
}

// The chest has a collected flag of its own in place of the consumed one. It is set before the
// event is posted, so a further touch repeats the visual part but posts nothing.
void ContactListener::onHeroTreasureCollide(const Object& hero, const Object& treasure,
                                            b2Fixture* heroFixture, b2Fixture* treasureFixture,
                                            bool begin, b2Contact* contact) {
    (void)hero;
    (void)heroFixture;
    (void)contact;
    if (!begin) {
        return;
    }
    auto& chest = static_cast<TreasureObject&>(*treasure);
    if (engine::Node* node = chest.getNode()) {
        node->setVisible(false);
    }
    shrinkAway(chest.getSecondNode());
    if (chest.isCollected()) {
        return;
    }
    chest.setCollected(true);
    events::postGameEvent(events::TreasureCollectedEvent(pickUpPosition(chest, treasureFixture)));
}

// Disabling the contact here covers the current step; shouldHeroRideOnCollide does it for the
// steps that follow. The ride-on is given hero_, not the owner of the touching hero object.
void ContactListener::onHeroTroyHorseCollide(const Object& hero, const Object& horse,
                                             b2Fixture* heroFixture, b2Fixture* horseFixture,
                                             bool begin, b2Contact* contact) {
    (void)hero;
    (void)heroFixture;
    (void)horseFixture;
    // The hero passes through the ride-on's body.
    contact->SetEnabled(false);
    RideOn* owner = static_cast<TroyHorseObject&>(*horse).getOwner();
    if (begin && owner != nullptr) {
        owner->collide(hero_);
    }
}

// Same course as for the horse. Only the beginning of a touch reaches the ride-on, so the end of
// one tells it nothing about the hero leaving.
void ContactListener::onHeroGliderCollide(const Object& hero, const Object& glider,
                                          b2Fixture* heroFixture, b2Fixture* gliderFixture,
                                          bool begin, b2Contact* contact) {
    (void)hero;
    (void)heroFixture;
    (void)gliderFixture;
    contact->SetEnabled(false);
    RideOn* owner = static_cast<GliderObject&>(*glider).getOwner();
    if (begin && owner != nullptr) {
        owner->collide(hero_);
    }
}

// Unlike the ride-ons, the catapult's contact is not disabled. The hero comes from the touching
// object and is passed on even when null.
void ContactListener::onHeroCatapultCollide(const Object& hero, const Object& catapult,
                                            b2Fixture* heroFixture, b2Fixture* catapultFixture,
                                            bool begin, b2Contact* contact) {
    (void)heroFixture;
    (void)catapultFixture;
    (void)contact;
    BaseObject* owner = static_cast<CatapultObject&>(*catapult).getOwner();
    if (begin && owner != nullptr) {
        owner->collide(ownerOf(hero));
    }
}

// Keeps the list that pullMagnetised works through: a collectible enters it on touching the magnet
// and leaves it when the touch ends. A magnet whose force is zero or less records nothing.
void ContactListener::onMagnetCollectibleCollide(const Object& magnet, const Object& collectible,
                                                 b2Fixture* magnetFixture,
                                                 b2Fixture* collectibleFixture, bool begin,
                                                 b2Contact* contact) {
    (void)collectible;
    (void)magnetFixture;
    (void)contact;
    if (static_cast<MagnetObject&>(*magnet).getMagnetForce() <= 0.0f) {
        return;
    }
    if (begin) {
        magnetised_.push_back(collectibleFixture);
        return;
    }
    // Without this the collectible would drift on at the speed attract last gave it.
    collectibleFixture->GetBody()->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    // Removes every entry equal to the fixture, so one recorded twice goes in a single call.
    std::erase(magnetised_, collectibleFixture);
}

// Begins and ends are passed on one by one, uncounted: a horse touching two ground fixtures makes
// the ride-on hear true twice, then false twice. groundContacts_ stays the hero's alone.
void ContactListener::onHorseGroundCollide(const Object& horse, const Object& ground,
                                           b2Fixture* horseFixture, b2Fixture* groundFixture,
                                           bool begin, b2Contact* contact) {
    (void)ground;
    (void)horseFixture;
    (void)groundFixture;
    (void)contact;
    if (RideOn* owner = static_cast<TroyHorseObject&>(*horse).getOwner()) {
        owner->onContact(begin);
    }
}

// Passes ground touches on uncounted, as for the horse; terrain, plain obstacles and static
// obstacles all come through here.
void ContactListener::onGliderGroundCollide(const Object& glider, const Object& ground,
                                            b2Fixture* gliderFixture, b2Fixture* groundFixture,
                                            bool begin, b2Contact* contact) {
    (void)ground;
    (void)gliderFixture;
    (void)groundFixture;
    (void)contact;
    if (RideOn* owner = static_cast<GliderObject&>(*glider).getOwner()) {
        owner->onContact(begin);
    }
}

// Runs in every step while hero and obstacle touch, so the outcome can change during one touch: he
// may stand on the top, then meet a side.
void ContactListener::shouldHeroObstacleCollide(const Object& hero, const Object& obstacle,
                                                b2Fixture* heroFixture, b2Fixture* obstacleFixture,
                                                bool begin, b2Contact* contact) {
    (void)obstacleFixture;
    (void)begin;
    b2WorldManifold manifold = worldManifoldOf(contact);
    HeroContacts* owner = ownerOf(hero);
    if (heroFixture->IsSensor() || owner == nullptr) {
        return;
    }
    // A hero in the crash state goes through. Marking the obstacle as consumed keeps it passable
    // in later steps, when his state may have changed.
    if (isNavigationState(owner, crash_state)) {
        contact->SetEnabled(false);
        obstacle->setConsumed(true);
        owner->setImmune(true);
        owner->transform();
        return;
    }
    if (obstacle->isConsumed()) {
        contact->SetEnabled(false);
        owner->setImmune(true);
        owner->transform();
    }
    // A front or back hit; the top of the obstacle is ground.
    if (std::fabs(manifold.normal.x) > 0.7f) {
        contact->SetEnabled(false);
        obstacle->setConsumed(true);
        owner->crash(true);
    }
}

void ContactListener::shouldHeroSlidableObstacleCollide(const Object& hero, const Object& obstacle,
                                                        b2Fixture* heroFixture,
                                                        b2Fixture* obstacleFixture, bool begin,
                                                        b2Contact* contact) {
    (void)obstacleFixture;
    (void)begin;
    // He never rests on it: he slides under it, crashes through it or passes it immune.
    contact->SetEnabled(false);
    HeroContacts* owner = ownerOf(hero);
    if (heroFixture->IsSensor() || owner == nullptr) {
        return;
    }
    // Comes before the consumed check, so a hero in the crash state is made immune in each step of
    // the touch, even by an obstacle already used up.
    if (isNavigationState(owner, crash_state)) {
        owner->setImmune(true);
        owner->transform();
        return;
    }
    if (obstacle->isConsumed()) {
        return;
    }
    // The first step of the touch settles the result. A hero who slides in gets the trick, and if
    // he stands up while still underneath, the consumed check above returns before he can crash.
    obstacle->setConsumed(true);
    if (isNavigationState(owner, slide_state)) {
        owner->dispatchSlideTrick();
    } else {
        owner->crash(true);
    }
}

// Has to be repeated before each solve, since Box2D has enabled the contact again by then;
// otherwise the hero would bump into the ride-on from the second step on.
void ContactListener::shouldHeroRideOnCollide(const Object& hero, const Object& rideOn,
                                              b2Fixture* heroFixture, b2Fixture* rideOnFixture,
                                              bool begin, b2Contact* contact) {
    (void)hero;
    (void)rideOn;
    (void)heroFixture;
    (void)rideOnFixture;
    (void)begin;
    contact->SetEnabled(false);
}

// Broken nodes go first, then the remaining nodes follow their bodies. The velocities set by the
// magnet pull take effect in the next world step. The hero is told in every call whether he is
// grounded, not just when it changes.
void ContactListener::update(float dt) {
    (void)dt;
    removeBrokenNodes();
    syncNodes();
    pullMagnetised();
    if (hero_ != nullptr) {
        hero_->onGroundContact(groundContacts_ > 0);
    }
}

// The index moves on and the loop erases nothing: after three removals it is 3, and a fourth
// broken node is handled alone at the next call. The handles in the list keep removed nodes alive.
void ContactListener::removeBrokenNodes() {
    for (; brokenRemoved_ < brokenNodes_.size(); ++brokenRemoved_) {
        engine::Node* node = brokenNodes_[brokenRemoved_].get();
        node->stopAllActions();
        node->removeFromParent();
    }
}

// Bodies drive nodes, never the reverse. Objects without a node, such as a broken obstacle, and
// those that opted out of syncing are skipped.
void ContactListener::syncNodes() {
    for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
        Object object = sharedObjectOf(body);
        if (object == nullptr || object->getNode() == nullptr || !object->isSyncWithBody()) {
            continue;
        }
        // This is the centre of mass, which differs from the body's origin when its shapes are not
        // centred on it.
        const b2Vec2& centre = body->GetWorldCenter();
        object->getNode()->setPosition(centre.x, centre.y);
        // The sign is turned because bodies count angles counterclockwise and nodes clockwise: 0.5
        // radians becomes about -28.6 degrees.
        object->getNode()->setRotation(-body->GetAngle() * degrees_per_radian);
    }
}

// Runs every frame because the hero moves: each collectible in a magnet's reach has to be aimed at
// him afresh.
void ContactListener::pullMagnetised() {
    for (b2Fixture* fixture : magnetised_) {
        if (fixture == nullptr) {
            continue;
        }
        b2Body* body = fixture->GetBody();
        Object object = sharedObjectOf(body);
        if (object == nullptr) {
            continue;
        }
        const int type = object->getEntityType();
        const bool collectible = type == ThunderObject::CODE || type == AdrenalineObject::CODE;
        // A collected pick-up stays listed until its contact ends, so it is stopped here and no
        // longer steered.
        if (collectible && object->isConsumed()) {
            body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            continue;
        }
        if (type == AdrenalineObject::CODE) {
            // syncNodes moves only the object's main node, so the glow has to be brought along
            // separately.
            if (engine::Node* glow = static_cast<AdrenalineObject&>(*object).getSecondNode()) {
                glow->setPosition(body->GetPosition().x, body->GetPosition().y);
            }
        }
        attract(body);
    }
}

// Sets a velocity in proportion to the distance, so the collectible slows down as it nears the
// hero. With no hero, or a hero without a body, nothing is pulled.
void ContactListener::attract(b2Body* body) {
    b2Body* heroBody = hero_ == nullptr ? nullptr : hero_->getBody();
    if (heroBody == nullptr) {
        return;
    }
    std::shared_ptr<HeroStats> stats = hero_->getHeroModel();
    // Without a hero model the pull uses the default strength of a fresh HeroStats.
    const float force = stats != nullptr ? stats->magnetForce : HeroStats().magnetForce;
    const float dx = heroBody->GetPosition().x - body->GetPosition().x;
    const float dy = heroBody->GetPosition().y - body->GetPosition().y;
    // Only while the collectible is still ahead: one the hero has passed is left behind.
    if (dx < 0.0f && body->GetType() != b2_staticBody) {
        // With a force of 3, a collectible 4 units ahead and 1 below gives dx -4 and dy 1, hence a
        // velocity of (-12, 3), back and up towards the hero. Once he has passed it, its velocity
        // is no longer set here, and the end of the magnet contact clears it.
        body->SetLinearVelocity(b2Vec2(force * dx, force * dy));
        body->SetAwake(true);
    }
}

} // namespace tavelorn
