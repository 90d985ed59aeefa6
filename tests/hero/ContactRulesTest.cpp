/*
 * Checks single contact rules against the hero's state, the fixture kind and repeated callbacks.
 * The usual path is to build two overlapping bodies, let touch() step the world and find their
 * contact, then call begin, end or pre-solve by hand and read the counters on the fake hero, the
 * ride-on and the contact. Tables hold the variations of one rule. Effects the listener puts off,
 * such as taking a node off the stage, appear only after its update(). Objects and nodes held by a
 * test's locals have to outlive the bodies, which is why some tests drop the world themselves.
 */
#include <gtest/gtest.h>

#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>

#include <memory>
#include <string>

#include "ContactWorld.h"
#include "engine/base/objects/AutoreleasePool.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "hero/gameobjects/CatapultObject.h"
#include "hero/gameobjects/DestructibleObject.h"
#include "hero/gameobjects/GliderObject.h"
#include "hero/gameobjects/KillerObstacleObject.h"
#include "hero/gameobjects/ObstacleObject.h"
#include "hero/gameobjects/PassableObject.h"
#include "hero/gameobjects/SensorObject.h"
#include "hero/gameobjects/SlidableKillerObstacleObject.h"
#include "hero/gameobjects/SlidableObstacleObject.h"
#include "hero/gameobjects/TerrainObject.h"
#include "hero/gameobjects/TroyHorseObject.h"

namespace tavelorn::testing {
namespace {

using namespace gameobjects;

// The rules called straight on a contact that a step without the listener found touching, so
// that each case decides how often and in which phase a rule runs.
class ContactRulesTest : public ContactWorld {
protected:
    // Steps once and returns the touching contact of the two bodies (null if none).
    b2Contact* touch(b2Body* a, b2Body* b) {
        // Bodies that were just made have no contact until a step looks for pairs. Each call moves
        // the whole world on, including bodies of earlier contacts.
        step();
        return contactBetween(a, b);
    }
};

// --- ground ------------------------------------------------------------------------------------

TEST_F(ContactRulesTest, BothHeroFixturesOnTerrainCountTwiceAndOneEndLeavesHimGrounded) {
    // Installed in the world here, because the end under test is one that Box2D reports itself
    // when a fixture is destroyed.
    world->SetContactListener(listener.get());
    auto terrain = factory().createGameObject<TerrainObject>();
    // The top of the ground is at -1.0 + 0.5 = -0.5. The feet below reach down to -0.4 - 0.3 =
    // -0.7, so they overlap it by 0.2 and make a second contact.
    addBox(terrain.get(), 0.0f, -1.0f, 5.0f, 0.5f, b2_staticBody);
    b2Body* body = addHero(0.0f, 0.0f);
    // The feet: a sensor reaching into the ground as well.
    b2Fixture* feet = addFixture(body, 0.4f, 0.3f, true, b2Vec2(0.0f, -0.4f));
    step();
    ASSERT_EQ(listener->getGroundContacts(), 2);

    // Destroying a fixture destroys its contacts at once and reports their end without a step, so
    // the count drops from 2 to 1.
    body->DestroyFixture(feet);
    listener->update(1.0f / 60.0f);

    EXPECT_EQ(listener->getGroundContacts(), 1);
    // The hero is told that he is grounded as long as the count is above zero, not just when both
    // fixtures touch.
    EXPECT_TRUE(hero.lastGrounded);
}

struct GroundCase {
    const char* name;
    bool terrain;  // else a plain obstacle
    bool overHead; // the ground box is above the hero (he sank under its surface)
    bool heroSensor;
    // How often begin is expected to ask the hero to correct his position.
    int corrections;
};

// The first row is the one that lifts him; each other row changes one condition of it, and that
// alone must be enough to prevent the correction.
const GroundCase ground_cases[] = {
    {"TerrainOverHeadLiftsHim", true, true, false, 1},
    {"TerrainUnderFeetDoesNot", true, false, false, 0},
    {"SensorUnderTerrainDoesNot", true, true, true, 0},
    {"ObstacleOverHeadDoesNot", false, true, false, 0},
};

class GroundRuleTest : public ContactRulesTest, public ::testing::WithParamInterface<GroundCase> {};

// With the ground centred at y = 0.9 and a half height of 0.5, its lower edge is at 0.4, inside
// the hero's box at the origin. At -0.9 its upper edge is at -0.4, and the normal points the other
// way.
TEST_P(GroundRuleTest, BeginEnablesCountsAndCorrectsOnlyUnderTerrain) {
    const GroundCase& c = GetParam();
    std::shared_ptr<GameObject> ground;
    if (c.terrain) {
        ground = factory().createGameObject<TerrainObject>();
    } else {
        ground = factory().createGameObject<ObstacleObject>();
    }
    // Made first, so Box2D reports the ground as fixture A and the normal runs from it.
    b2Body* groundBody =
        addBox(ground.get(), 0.0f, c.overHead ? 0.9f : -0.9f, 2.0f, 0.5f, b2_staticBody);
    b2Body* body = addHero(0.0f, 0.0f, c.heroSensor);
    b2Contact* contact = touch(groundBody, body);
    ASSERT_NE(contact, nullptr);
    // Disabled first, so that the check below shows begin itself switching the contact on.
    contact->SetEnabled(false);

    listener->BeginContact(contact);

    EXPECT_TRUE(contact->IsEnabled());
    EXPECT_EQ(listener->getGroundContacts(), 1);
    EXPECT_EQ(hero.corrections, c.corrections);
    // The bodies still touch, but the count follows the callbacks and not the geometry: one end
    // takes back one begin.
    listener->EndContact(contact);
    EXPECT_EQ(listener->getGroundContacts(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundRuleTest, ::testing::ValuesIn(ground_cases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// --- obstacles that crash or kill --------------------------------------------------------------

// The broken obstacle's node is hidden inside the step and taken off the stage after it; it
// stays alive, so that its segment's removal of its nodes later finds it (the stage's hold on
// it was its only one).
TEST_F(ContactRulesTest, DestructibleObstacleBreaksOnceAndKeepsItsBody) {
    engine::RefPtr<engine::Node> stage(engine::Node::create());
    engine::Node* shown = engine::Node::create();
    stage->addChild(shown);
    // Ends the hold that create() left with the pool. The stage keeps the node alive from here on,
    // so taking it off the stage would destroy it unless the listener holds it.
    engine::AutoreleasePool::getInstance().clear();
    auto obstacle = factory().createGameObject<DestructibleObject>();
    obstacle->setNode(shown);
    b2Body* body = addHero();
    b2Body* obstacleBody = addBox(obstacle.get(), 0.9f, 0.0f, 0.5f, 0.5f, b2_staticBody);
    b2Contact* contact = touch(body, obstacleBody);
    ASSERT_NE(contact, nullptr);

    listener->BeginContact(contact);
    listener->EndContact(contact);
    // A second begin on the broken obstacle must add no crash, hence the count of 1 below.
    listener->BeginContact(contact);

    EXPECT_EQ(hero.crashes, 1);
    EXPECT_EQ(obstacle->getNode(), nullptr);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_EQ(stage->getChildren().size(), 1u) << "nothing leaves the stage inside the step";
    // The removal put off during begin is carried out here, outside the step.
    listener->update(1.0f / 60.0f);
    EXPECT_TRUE(stage->getChildren().empty());
    // What the obstacle handler does when the segment goes.
    shown->stopAllActions();
    // The node has left its parent already, so this second removal must be harmless, and the raw
    // pointer is good only because the node was kept alive.
    shown->removeFromParentAndCleanup(true);
    // The hero and the obstacle: breaking takes the node away but leaves the body in the world.
    EXPECT_EQ(world->GetBodyCount(), 2);
    world.reset();
}

struct CrashCase {
    const char* name;
    bool destructible; // else passable
    bool heroSensor;
    int crashes; // after two begins and an end
};

// A passable obstacle keeps no memory of a hit, so two begins make two crashes. A sensor fixture
// of the hero makes none with either kind.
const CrashCase crash_cases[] = {
    {"PassableCrashesOnEveryBegin", false, false, 2},
    {"PassableIgnoresSensor", false, true, 0},
    {"DestructibleIgnoresSensor", true, true, 0},
};

class CrashRuleTest : public ContactRulesTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashRuleTest, CrashesOnBeginOfASolidFixture) {
    const CrashCase& c = GetParam();
    // Held by the test and without a parent, so the node outlives whatever the rule does with it.
    engine::RefPtr<engine::Node> shown(engine::Node::create());
    std::shared_ptr<GameObject> obstacle;
    if (c.destructible) {
        obstacle = factory().createGameObject<DestructibleObject>();
    } else {
        obstacle = factory().createGameObject<PassableObject>();
    }
    obstacle->setNode(shown.get());
    b2Body* body = addHero(0.0f, 0.0f, c.heroSensor);
    b2Contact* contact = touch(body, addBox(obstacle.get(), 0.9f, 0.0f));
    ASSERT_NE(contact, nullptr);

    listener->BeginContact(contact);
    listener->EndContact(contact);
    listener->BeginContact(contact);

    EXPECT_EQ(hero.crashes, c.crashes);
    // The node stays in all rows: a passable obstacle does not break, and the destructible one is
    // met by a sensor only.
    EXPECT_EQ(obstacle->getNode(), shown.get());
    world.reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashRuleTest, ::testing::ValuesIn(crash_cases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct KillerCase {
    const char* name;
    bool slidable;
    int state; // navigation state code, -1 for none
    bool heroSensor;
    bool dies;
};

// Sliding saves the hero from the slidable kind alone. Having no state counts as not sliding, so
// he dies there too.
const KillerCase killer_cases[] = {
    {"KillerKillsARunner", false, FakeHero::run_state, false, true},
    {"KillerKillsASlider", false, FakeHero::slide_state, false, true},
    {"SlidableKillerSparesASlider", true, FakeHero::slide_state, false, false},
    {"SlidableKillerKillsARunner", true, FakeHero::run_state, false, true},
    {"SlidableKillerKillsWithoutState", true, -1, false, true},
    {"SensorFixtureIsSpared", false, FakeHero::run_state, true, false},
};

class KillerRuleTest : public ContactRulesTest, public ::testing::WithParamInterface<KillerCase> {};

TEST_P(KillerRuleTest, KillsByPikeUnlessSlidingUnder) {
    const KillerCase& c = GetParam();
    hero.setState(c.state);
    std::shared_ptr<GameObject> killer;
    if (c.slidable) {
        killer = factory().createGameObject<SlidableKillerObstacleObject>();
    } else {
        killer = factory().createGameObject<KillerObstacleObject>();
    }
    b2Body* body = addHero(0.0f, 0.0f, c.heroSensor);
    b2Contact* contact = touch(body, addBox(killer.get(), 0.9f, 0.0f));
    ASSERT_NE(contact, nullptr);

    listener->BeginContact(contact);
    // Included to show that the end of the contact adds no second death.
    listener->EndContact(contact);

    EXPECT_EQ(hero.deaths, c.dies ? 1 : 0);
    EXPECT_EQ(hero.diedByPike, c.dies);
}

INSTANTIATE_TEST_SUITE_P(Cases, KillerRuleTest, ::testing::ValuesIn(killer_cases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// --- the sensor that switches joints -----------------------------------------------------------

TEST_F(ContactRulesTest, SensorTogglesMotorsOfItsJointsOnceEvenForTheHerosSensor) {
    // The joints stand at x = 20, away from the hero at the origin, so their bodies do not meet
    // him or the sensor.
    b2Body* anchor = addBox(nullptr, 20.0f, 0.0f, 0.5f, 0.5f, b2_staticBody);
    auto part = [&](float y) { return addBox(nullptr, 20.0f, y); };
    b2WheelJointDef wheelDef;
    wheelDef.Initialize(anchor, part(2.0f), b2Vec2(20.0f, 2.0f), b2Vec2(0.0f, 1.0f));
    wheelDef.enableMotor = false;
    auto* wheel = static_cast<b2WheelJoint*>(world->CreateJoint(&wheelDef));
    b2PrismaticJointDef prismaticDef;
    prismaticDef.Initialize(anchor, part(4.0f), b2Vec2(20.0f, 4.0f), b2Vec2(1.0f, 0.0f));
    // Starts switched on, unlike the wheel, so that a rule which merely enabled motors would fail
    // here.
    prismaticDef.enableMotor = true;
    auto* prismatic = static_cast<b2PrismaticJoint*>(world->CreateJoint(&prismaticDef));
    b2RevoluteJointDef revoluteDef;
    // The motor is left at Box2D's default, which is off.
    revoluteDef.Initialize(anchor, part(6.0f), b2Vec2(20.0f, 6.0f));
    auto* revolute = static_cast<b2RevoluteJoint*>(world->CreateJoint(&revoluteDef));
    b2WeldJointDef weldDef;
    weldDef.Initialize(anchor, part(8.0f), b2Vec2(20.0f, 8.0f));
    b2Joint* weld = world->CreateJoint(&weldDef);

    auto sensor = factory().createGameObject<SensorObject>();
    // The list holds a null entry and a weld joint, which has no motor; both must be passed over
    // without stopping the ones after them.
    sensor->setJoints({wheel, prismatic, nullptr, revolute, weld});
    b2Body* body = addHero(0.0f, 0.0f, true);
    b2Contact* contact =
        touch(body, addBox(sensor.get(), 0.9f, 0.0f, 0.5f, 0.5f, b2_staticBody, true));
    ASSERT_NE(contact, nullptr);

    listener->BeginContact(contact);
    listener->EndContact(contact);
    // The second begin must not switch again: the wheel goes from off to on at the first, and
    // another switch would put it back to off.
    listener->BeginContact(contact);

    EXPECT_TRUE(sensor->isTriggered());
    EXPECT_TRUE(wheel->IsMotorEnabled());
    EXPECT_FALSE(prismatic->IsMotorEnabled());
    EXPECT_TRUE(revolute->IsMotorEnabled());
}

// --- ride-ons ----------------------------------------------------------------------------------

enum class Ride { horse, glider, catapult };

struct RideCase {
    const char* name;
    Ride ride;
    bool begin;
    bool byListenersHero; // else by the hero object's owner; meaningless when none collides
    int collisions;
    bool enabledAfter;
};

// Horse and glider disable the contact in begin and in end, so the hero passes through them. The
// catapult leaves it enabled and takes its hero from the body, not from the listener.
const RideCase ride_cases[] = {
    {"HorseBeginBoardsTheListenersHero", Ride::horse, true, true, 1, false},
    {"HorseEndPassesThrough", Ride::horse, false, true, 0, false},
    {"GliderBeginBoardsTheListenersHero", Ride::glider, true, true, 1, false},
    {"GliderEndPassesThrough", Ride::glider, false, true, 0, false},
    {"CatapultBeginLaunchesTheBodysHero", Ride::catapult, true, false, 1, true},
    {"CatapultEndDoesNothing", Ride::catapult, false, false, 0, true},
};

class RideRuleTest : public ContactRulesTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(RideRuleTest, CallsTheRideOnWithTheRightHero) {
    const RideCase& c = GetParam();
    // A second hero for the listener, to tell the two sources apart.
    FakeHero listenersHero;
    // The body's object still belongs to the fixture's hero, so the recorded pointer tells which
    // of the two the rule used.
    listener->setHero(&listenersHero);
    std::shared_ptr<GameObject> ride;
    if (c.ride == Ride::horse) {
        auto horse = factory().createGameObject<TroyHorseObject>();
        horse->setOwner(rideOn);
        ride = horse;
    } else if (c.ride == Ride::glider) {
        auto glider = factory().createGameObject<GliderObject>();
        glider->setOwner(rideOn);
        ride = glider;
    } else {
        auto catapult = factory().createGameObject<CatapultObject>();
        catapult->setOwner(rideOn);
        ride = catapult;
    }
    b2Body* body = addHero();
    b2Contact* contact = touch(body, addBox(ride.get(), 0.9f, 0.0f));
    ASSERT_NE(contact, nullptr);
    // Gives a known start, so that a disabled contact afterwards is the callback's doing.
    contact->SetEnabled(true);

    if (c.begin) {
        listener->BeginContact(contact);
    } else {
        listener->EndContact(contact);
    }

    ASSERT_EQ(rideOn->collidedWith.size(), size_t(c.collisions));
    if (c.collisions > 0) {
        EXPECT_EQ(rideOn->collidedWith[0],
                  c.byListenersHero ? static_cast<HeroContacts*>(&listenersHero) : &hero);
    }
    EXPECT_EQ(contact->IsEnabled(), c.enabledAfter);
    // The second hero is a local and the listener outlives it, so the pointer must be put back
    // before the test ends.
    listener->setHero(&hero);
}

INSTANTIATE_TEST_SUITE_P(Cases, RideRuleTest, ::testing::ValuesIn(ride_cases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ContactRulesTest, RideOnsWithoutOwnerAreSkipped) {
    auto horse = factory().createGameObject<TroyHorseObject>();
    auto terrain = factory().createGameObject<TerrainObject>();
    auto catapult = factory().createGameObject<CatapultObject>();
    b2Body* horseBody = addBox(horse.get(), 0.0f, 0.0f);
    b2Contact* onGround =
        touch(horseBody, addBox(terrain.get(), 0.0f, -0.9f, 2.0f, 0.5f, b2_staticBody));
    ASSERT_NE(onGround, nullptr);
    b2Body* body = addHero(10.0f, 0.0f);
    // This steps the world a second time. The first contact is still usable afterwards because the
    // horse stays on its ground, which keeps their bounds overlapping.
    b2Contact* launch = touch(body, addBox(catapult.get(), 10.9f, 0.0f));
    ASSERT_NE(launch, nullptr);

    listener->BeginContact(onGround);
    listener->EndContact(onGround);
    listener->BeginContact(launch);

    // With no owner set there is nobody to call, so the main point is that the three callbacks get
    // through without one.
    EXPECT_TRUE(rideOn->contacts.empty());
    EXPECT_TRUE(rideOn->collidedWith.empty());
}

// --- pre-solve ---------------------------------------------------------------------------------

struct ObstacleCase {
    const char* name;
    int state;
    bool consumed;
    bool sideHit; // else the hero stands on top
    bool heroSensor;
    bool enabledAfter;
    bool consumedAfter;
    int crashes;
    int immunities;
    int transforms;
};

// Being consumed does not end the judging: a consumed obstacle still crashes the hero from the
// side, while from the top it now lets him through. A hero who has already crashed gets immunity
// in place of another crash.
const ObstacleCase obstacle_cases[] = {
    {"SideHitCrashesAndConsumes", FakeHero::run_state, false, true, false, false, true, 1, 0, 0},
    {"TopIsGround", FakeHero::run_state, false, false, false, true, false, 0, 0, 0},
    {"ConsumedTopPassesImmune", FakeHero::run_state, true, false, false, false, true, 0, 1, 1},
    {"ConsumedSideIsJudgedAgain", FakeHero::run_state, true, true, false, false, true, 1, 1, 1},
    {"CrashedHeroPassesThrough", FakeHero::crash_state, false, true, false, false, true, 0, 1, 1},
    {"SensorIsIgnored", FakeHero::run_state, false, true, true, true, false, 0, 0, 0},
};

class ObstaclePreSolveTest : public ContactRulesTest,
                             public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstaclePreSolveTest, JudgesTheHitEveryStep) {
    const ObstacleCase& c = GetParam();
    hero.setState(c.state);
    auto obstacle = factory().createGameObject<ObstacleObject>();
    obstacle->setConsumed(c.consumed);
    b2Body* body = addHero(0.0f, 0.0f, c.heroSensor);
    // The hero is made first, so the normal runs from him to the obstacle: along x for the side
    // hit, and downwards for the wide box, whose top at -0.4 overlaps his feet by 0.1.
    b2Body* obstacleBody = c.sideHit
                               ? addBox(obstacle.get(), 0.9f, 0.0f, 0.5f, 0.5f, b2_staticBody)
                               : addBox(obstacle.get(), 0.0f, -0.9f, 2.0f, 0.5f, b2_staticBody);
    b2Contact* contact = touch(body, obstacleBody);
    ASSERT_NE(contact, nullptr);
    contact->SetEnabled(true);

    // Box2D would pass the manifold from before the update as the second argument; here the
    // contact's current one is given.
    listener->PreSolve(contact, contact->GetManifold());

    EXPECT_EQ(contact->IsEnabled(), c.enabledAfter);
    EXPECT_EQ(obstacle->isConsumed(), c.consumedAfter);
    EXPECT_EQ(hero.crashes, c.crashes);
    EXPECT_EQ(hero.immunities, c.immunities);
    EXPECT_EQ(hero.transforms, c.transforms);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObstaclePreSolveTest, ::testing::ValuesIn(obstacle_cases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct SlidableCase {
    const char* name;
    int state;
    bool consumed;
    bool heroSensor;
    int crashes;
    int slideTricks;
    int immunities;
    bool consumedAfter;
};

// The obstacle is consumed by the first crash or trick, so the two later calls add nothing. For a
// crashed hero it is not consumed, so each of the three calls grants immunity again, which makes
// 3.
const SlidableCase slidable_cases[] = {
    {"RunnerCrashesOnce", FakeHero::run_state, false, false, 1, 0, 0, true},
    {"SliderScoresOneTrick", FakeHero::slide_state, false, false, 0, 1, 0, true},
    {"ConsumedDoesNothing", FakeHero::slide_state, true, false, 0, 0, 0, true},
    {"CrashedHeroPassesImmune", FakeHero::crash_state, false, false, 0, 0, 3, false},
    {"SensorIsIgnored", FakeHero::run_state, false, true, 0, 0, 0, false},
};

class SlidablePreSolveTest : public ContactRulesTest,
                             public ::testing::WithParamInterface<SlidableCase> {};

TEST_P(SlidablePreSolveTest, NeverRestsOnItAndJudgesOnce) {
    const SlidableCase& c = GetParam();
    hero.setState(c.state);
    auto obstacle = factory().createGameObject<SlidableObstacleObject>();
    obstacle->setConsumed(c.consumed);
    b2Body* body = addHero(0.0f, 0.0f, c.heroSensor);
    b2Contact* contact = touch(body, addBox(obstacle.get(), 0.9f, 0.0f, 0.5f, 0.5f, b2_staticBody));
    ASSERT_NE(contact, nullptr);

    // A contact that lasts three steps.
    for (int i = 0; i < 3; ++i) {
        // Box2D does the same at each update, so the rule has to disable the contact anew in every
        // step.
        contact->SetEnabled(true);
        listener->PreSolve(contact, contact->GetManifold());
        // Holds for the sensor row too: the contact is disabled whatever the fixture, and only the
        // judging is skipped.
        EXPECT_FALSE(contact->IsEnabled());
    }

    EXPECT_EQ(hero.crashes, c.crashes);
    EXPECT_EQ(hero.slideTricks, c.slideTricks);
    EXPECT_EQ(hero.immunities, c.immunities);
    // Each grant of immunity comes with one transform, so one column serves both checks.
    EXPECT_EQ(hero.transforms, c.immunities);
    EXPECT_EQ(obstacle->isConsumed(), c.consumedAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlidablePreSolveTest, ::testing::ValuesIn(slidable_cases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace tavelorn::testing
