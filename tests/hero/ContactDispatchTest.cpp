/*
 * Runs object pairs through real Box2D steps with the contact listener installed and checks what
 * they leave on the fakes, the recorded events and the bodies. A table row names the first object,
 * makes the second and supplies the checks; the test overlaps both boxes, steps once, runs the
 * begin check and, if the row has an end check, moves the second body away and steps again. Both
 * creation orders are run, since either body may be fixture A. Further suites cover pairs without
 * a rule and bodies whose object is unregistered or absent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ContactWorld.h"
#include "EventRecorder.h"
#include "engine/base/objects/RefPtr.h"
#include "engine/base/scene/Node.h"
#include "hero/gameobjects/AdrenalineObject.h"
#include "hero/gameobjects/CatapultObject.h"
#include "hero/gameobjects/DestructibleObject.h"
#include "hero/gameobjects/GliderObject.h"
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
#include "support/LogCapture.h"

namespace tavelorn::testing {
namespace {

using namespace gameobjects;

enum class First { hero, magnet, horse, glider };

// What a rule left behind, for the checks of one case.
struct Seen {
    FakeHero& hero;
    FakeRideOn& rideOn;
    GameObject& second;
    b2Body* secondBody;
    // Null in the end checks, because Box2D has destroyed the contact by then; an afterEnd
    // function must not read it.
    b2Contact* contact;
    ContactListener& listener;
    EventRecorder& events;
};

struct RuleCase {
    const char* name;
    First first;
    // Gets the ride-on that owned objects call and the stage that nodes hang on; a maker that
    // needs neither ignores both.
    std::function<std::shared_ptr<GameObject>(FakeRideOn*, engine::Node* stage)> second;
    bool secondIsSensor;
    std::function<void(const Seen&)> afterBegin;
    // May be null: the test then ends after the begin check and does not part the bodies.
    std::function<void(const Seen&)> afterEnd;
};

template <typename T>
std::shared_ptr<GameObject> make(FakeRideOn*, engine::Node*) {
    return GameObjectFactory::instance().createGameObject<T>();
}

// The owner has to be set here, because the fake ride-on records calls that reach it through the
// object; without one, boarding and landing would leave nothing to check.
template <typename T>
std::shared_ptr<GameObject> ownedBy(FakeRideOn* rideOn, engine::Node*) {
    auto object = GameObjectFactory::instance().createGameObject<T>();
    object->setOwner(rideOn);
    return object;
}

// Gives the obstacle a node on the stage, so that the row's check for a null node proves the hit
// took it away. Without a node that check would pass with nothing done.
std::shared_ptr<GameObject> shown(FakeRideOn*, engine::Node* stage) {
    auto object = GameObjectFactory::instance().createGameObject<DestructibleObject>();
    engine::Node* node = engine::Node::create();
    stage->addChild(node);
    object->setNode(node);
    return object;
}

void grounded(const Seen& s) {
    EXPECT_EQ(s.listener.getGroundContacts(), 1);
}
void ungrounded(const Seen& s) {
    EXPECT_EQ(s.listener.getGroundContacts(), 0);
}
void crashedOnce(const Seen& s) {
    EXPECT_EQ(s.hero.crashes, 1);
}
void killed(const Seen& s) {
    EXPECT_EQ(s.hero.deaths, 1);
    EXPECT_TRUE(s.hero.diedByPike);
}
// ASSERT returns from this helper only, not from the test, which is enough to guard the index
// below when no event was posted.
void posted(const Seen& s, int code) {
    ASSERT_EQ(s.events.posted.size(), 1u);
    EXPECT_EQ(s.events.posted[0].code, code);
    EXPECT_TRUE(s.second.isConsumed());
}
// Box2D enables a contact again at the start of each update, before its callbacks, so a disabled
// contact here is what the listener left behind in the last step.
void boarded(const Seen& s) {
    ASSERT_EQ(s.rideOn.collidedWith.size(), 1u);
    EXPECT_EQ(s.rideOn.collidedWith[0], &s.hero);
    EXPECT_FALSE(s.contact->IsEnabled());
}
// Begin alone does not move the collectible; the velocity is set in update(), hence the call. With
// the hero at x = -10, the collectible at 0.9 and a force of 1, it is about -10.9.
void pulled(const Seen& s) {
    s.listener.update(1.0f / 60.0f);
    EXPECT_LT(s.secondBody->GetLinearVelocity().x, 0.0f);
}
// An exact zero is expected because a kinematic body keeps its velocity until someone sets it:
// without a stop at the end of the contact it would drift on.
void stoppedDead(const Seen& s) {
    EXPECT_EQ(s.secondBody->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
}
void landed(const Seen& s) {
    EXPECT_EQ(s.rideOn.contacts, std::vector<bool>{true});
}
// The record is not cleared between the phases, so the true from landing is still in front. The
// extra parentheses keep the macro from splitting its arguments at the comma in the braces.
void tookOff(const Seen& s) {
    EXPECT_EQ(s.rideOn.contacts, (std::vector<bool>{true, false}));
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
const RuleCase rule_cases[] = {
    {"HeroTerrain", First::hero, make<TerrainObject>, false, grounded, ungrounded},
    {"HeroObstacle", First::hero, make<ObstacleObject>, false, grounded, ungrounded},
    {"HeroDestructible", First::hero, shown, false,
     [](const Seen& s) {
         crashedOnce(s);
         EXPECT_EQ(s.second.getNode(), nullptr);
     },
     nullptr},
    {"HeroPassable", First::hero, make<PassableObject>, false, crashedOnce, nullptr},
    {"HeroStaticObstacle", First::hero, make<StaticObstacleObject>, false, grounded, ungrounded},
    {"HeroSensor", First::hero, make<SensorObject>, true,
     [](const Seen& s) { EXPECT_TRUE(static_cast<SensorObject&>(s.second).isTriggered()); },
     nullptr},
    {"HeroKiller", First::hero, make<KillerObstacleObject>, false, killed, nullptr},
    {"HeroSlidableKiller", First::hero, make<SlidableKillerObstacleObject>, false, killed, nullptr},
    {"HeroThunder", First::hero, make<ThunderObject>, true,
     [](const Seen& s) { posted(s, events::ThunderCollectedEvent::CODE); }, nullptr},
    {"HeroAdrenaline", First::hero, make<AdrenalineObject>, true,
     [](const Seen& s) { posted(s, events::AdrenalineCollectedEvent::CODE); }, nullptr},
    {"HeroTreasure", First::hero, make<TreasureObject>, true,
     [](const Seen& s) {
         // Does not use posted(), which would also demand that the object is consumed.
         ASSERT_EQ(s.events.posted.size(), 1u);
         EXPECT_EQ(s.events.posted[0].code, events::TreasureCollectedEvent::CODE);
     },
     nullptr},
    {"HeroTroyHorse", First::hero, ownedBy<TroyHorseObject>, false, boarded, nullptr},
    {"HeroGlider", First::hero, ownedBy<GliderObject>, false, boarded, nullptr},
    {"HeroCatapult", First::hero, ownedBy<CatapultObject>, false,
     [](const Seen& s) { EXPECT_EQ(s.rideOn.collidedWith.size(), 1u); }, nullptr},
    {"MagnetThunder", First::magnet, make<ThunderObject>, true, pulled, stoppedDead},
    {"MagnetAdrenaline", First::magnet, make<AdrenalineObject>, true, pulled, stoppedDead},
    {"HorseTerrain", First::horse, make<TerrainObject>, false, landed, tookOff},
    {"HorseObstacle", First::horse, make<ObstacleObject>, false, landed, tookOff},
    {"HorseStaticObstacle", First::horse, make<StaticObstacleObject>, false, landed, tookOff},
    {"GliderTerrain", First::glider, make<TerrainObject>, false, landed, tookOff},
    {"GliderObstacle", First::glider, make<ObstacleObject>, false, landed, tookOff},
    {"GliderStaticObstacle", First::glider, make<StaticObstacleObject>, false, landed, tookOff},
    // The two pre-solve rules: the boxes meet side on, which is a crash for both.
    {"PreSolveHeroObstacle", First::hero, make<ObstacleObject>, false,
     [](const Seen& s) {
         // The same pair as in HeroObstacle: one step runs begin, which counts ground, and then
         // pre-solve, which judges the hit.
         crashedOnce(s);
         EXPECT_TRUE(s.second.isConsumed());
     },
     nullptr},
    {"PreSolveHeroSlidableObstacle", First::hero, make<SlidableObstacleObject>, false,
     [](const Seen& s) {
         crashedOnce(s);
         EXPECT_FALSE(s.contact->IsEnabled());
     },
     nullptr},
};

class ContactDispatchTest : public ContactWorld,
                            public ::testing::WithParamInterface<std::tuple<RuleCase, bool>> {
protected:
    void SetUp() override {
        ContactWorld::SetUp();
        stage = engine::RefPtr<engine::Node>(engine::Node::create());
        events.emplace();
    }
    void TearDown() override {
        events.reset();
        world.reset();
        stage.reset();
        ContactWorld::TearDown();
    }

    // The body of the rule's first object at the origin.
    b2Body* addFirst(First kind) {
        switch (kind) {
        case First::hero:
            return addHero();
        case First::magnet: {
            auto magnet = factory().createGameObject<MagnetObject>();
            magnet->setMagnetForce(1.0f);
            // Two forces are needed: the magnet's own switches the field on, and the hero's
            // attribute sets how strong the pull is.
            hero.stats->magnetForce = 1.0f;
            // The hero well behind, so that the collectible is ahead of him.
            hero.body = addBox(nullptr, -10.0f, 0.0f, 0.5f, 0.5f, b2_staticBody);
            // Must be dynamic: the second body is kinematic, and Box2D makes no contact unless at
            // least one of the two bodies is dynamic.
            return addBox(magnet.get(), 0.0f, 0.0f, 0.5f, 0.5f, b2_dynamicBody, true);
        }
        case First::horse:
        case First::glider: {
            std::shared_ptr<GameObject> rider;
            if (kind == First::horse) {
                auto horse = factory().createGameObject<TroyHorseObject>();
                horse->setOwner(rideOn);
                rider = horse;
            } else {
                auto glider = factory().createGameObject<GliderObject>();
                glider->setOwner(rideOn);
                rider = glider;
            }
            // The body gets a raw pointer and the local handles end at the return, so the rider
            // lives on through the registry's hold.
            return addBox(rider.get(), 0.0f, 0.0f);
        }
        }
        return nullptr;
    }

    engine::RefPtr<engine::Node> stage;
    std::optional<EventRecorder> events;
};

TEST_P(ContactDispatchTest, RuleFiresInEitherBodyOrder) {
    const RuleCase& rule = std::get<0>(GetParam());
    const bool firstMadeFirst = std::get<1>(GetParam());
    world->SetContactListener(listener.get());
    std::shared_ptr<GameObject> second = rule.second(rideOn, stage.get());
    b2Body* firstBody = nullptr;
    b2Body* secondBody = nullptr;
    auto addSecond = [&] {
        // A half width of 0.5 at x = 0.9 spans 0.4 to 1.4 and so overlaps a box that ends at 0.5
        // by 0.1. The overlap in y is far larger, which makes this a side hit. A kinematic body is
        // not pushed away by it.
        secondBody =
            addBox(second.get(), 0.9f, 0.0f, 0.5f, 0.5f, b2_kinematicBody, rule.secondIsSensor);
    };
    if (firstMadeFirst) {
        firstBody = addFirst(rule.first);
        addSecond();
    } else {
        addSecond();
        firstBody = addFirst(rule.first);
    }

    step();
    b2Contact* contact = contactBetween(firstBody, secondBody);
    ASSERT_NE(contact, nullptr);
    // Creation order is only a means to swap the fixtures. Without this check both runs of a row
    // could meet the same order and one branch of the dispatch would go untested unnoticed.
    ASSERT_EQ(contact->GetFixtureA()->GetBody() == firstBody, firstMadeFirst)
        << "Box2D did not report the bodies in the order the case is about";
    const Seen seen{hero, *rideOn, *second, secondBody, contact, *listener, *events};
    rule.afterBegin(seen);

    if (rule.afterEnd) {
        // Far enough that the bounds no longer overlap: the next step destroys the contact and
        // reports its end. From then on the old contact pointer is dangling.
        secondBody->SetTransform(b2Vec2(50.0f, 50.0f), 0.0f);
        step();
        ASSERT_EQ(contactBetween(firstBody, secondBody), nullptr);
        rule.afterEnd(Seen{hero, *rideOn, *second, secondBody, nullptr, *listener, *events});
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, ContactDispatchTest,
                         ::testing::Combine(::testing::ValuesIn(rule_cases), ::testing::Bool()),
                         [](const auto& testCase) {
                             return std::string(std::get<0>(testCase.param).name) +
                                    (std::get<1>(testCase.param) ? "_FirstIsA" : "_FirstIsB");
                         });

// Pairs with no rule: nothing happens to either object or the hero.
struct UnknownPair {
    const char* name;
    std::shared_ptr<GameObject> (*first)(FakeRideOn*, engine::Node*);
    std::shared_ptr<GameObject> (*second)(FakeRideOn*, engine::Node*);
};

// Horse and glider get an owner so that a call made by mistake would show up in the ride-on's
// record.
const UnknownPair unknown_pairs[] = {
    {"ThunderTerrain", make<ThunderObject>, make<TerrainObject>},
    {"ObstacleTerrain", make<ObstacleObject>, make<TerrainObject>},
    {"MagnetTerrain", make<MagnetObject>, make<TerrainObject>},
    {"KillerSensor", make<KillerObstacleObject>, make<SensorObject>},
    {"HorseGlider", ownedBy<TroyHorseObject>, ownedBy<GliderObject>},
};

class UnknownPairTest : public ContactWorld, public ::testing::WithParamInterface<UnknownPair> {};

TEST_P(UnknownPairTest, IsIgnored) {
    EventRecorder events;
    world->SetContactListener(listener.get());
    // No stage is passed, so a maker that adds a node to it, such as shown(), cannot be used in
    // this table.
    auto first = GetParam().first(rideOn, nullptr);
    auto second = GetParam().second(rideOn, nullptr);
    b2Body* a = addBox(first.get(), 0.0f, 0.0f);
    b2Body* b = addBox(second.get(), 0.9f, 0.0f, 0.5f, 0.5f, b2_kinematicBody);
    step();
    b2Contact* contact = contactBetween(a, b);
    ASSERT_NE(contact, nullptr);

    EXPECT_TRUE(contact->IsEnabled());
    EXPECT_EQ(listener->getGroundContacts(), 0);
    EXPECT_TRUE(hero.untouched());
    EXPECT_TRUE(rideOn->collidedWith.empty());
    EXPECT_TRUE(rideOn->contacts.empty());
    EXPECT_TRUE(events.posted.empty());
    EXPECT_FALSE(first->isConsumed());
    EXPECT_FALSE(second->isConsumed());
    // Destroys the bodies while the locals still hold the objects they point to; the fixture's own
    // tear-down comes after the locals are gone.
    world.reset();
}

INSTANTIATE_TEST_SUITE_P(Pairs, UnknownPairTest, ::testing::ValuesIn(unknown_pairs),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A body's object must be one the registry holds; one that is not is reported and skipped.
struct MissingObject {
    const char* name;
    // Called directly instead of through a step, so that one case runs one callback and its log
    // line cannot mix with another's.
    void (*call)(ContactListener&, b2Contact*);
    const char* line;
};

const MissingObject missing_objects[] = {
    {"Begin", [](ContactListener& l, b2Contact* c) { l.BeginContact(c); },
     "begin contact: user data is null"},
    {"End", [](ContactListener& l, b2Contact* c) { l.EndContact(c); },
     "end contact: user data is null"},
    {"PreSolve", [](ContactListener& l, b2Contact* c) { l.PreSolve(c, c->GetManifold()); },
     "pre solve: user data is null"},
};

class MissingObjectTest : public ContactWorld,
                          public ::testing::WithParamInterface<MissingObject> {};

TEST_P(MissingObjectTest, UnsharedObjectIsLoggedAndSkipped) {
    // Made outside the registry: no shared handle can be had for it.
    ObstacleObject loose;
    b2Body* heroBody = addHero();
    b2Body* obstacle = addBox(&loose, 0.9f, 0.0f, 0.5f, 0.5f, b2_kinematicBody);
    step();
    b2Contact* contact = contactBetween(heroBody, obstacle);
    ASSERT_NE(contact, nullptr);

    // Starts after the step, so the log holds just what the direct call writes.
    testsupport::LogCapture log;
    GetParam().call(*listener, contact);

    EXPECT_EQ(log.lines(), std::vector<std::string>{GetParam().line});
    EXPECT_EQ(listener->getGroundContacts(), 0);
    EXPECT_TRUE(hero.untouched());
    // The bodies must go before the object on the stack that one of them points to.
    world.reset();
}

TEST_P(MissingObjectTest, BodyWithoutObjectIsSilent) {
    b2Body* heroBody = addHero();
    b2Body* bare = addBox(nullptr, 0.9f, 0.0f, 0.5f, 0.5f, b2_kinematicBody);
    step();
    b2Contact* contact = contactBetween(heroBody, bare);
    ASSERT_NE(contact, nullptr);

    testsupport::LogCapture log;
    GetParam().call(*listener, contact);

    // Unlike an unregistered object, a body with no object at all is a normal case and must not be
    // reported.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(listener->getGroundContacts(), 0);
    EXPECT_TRUE(hero.untouched());
}

INSTANTIATE_TEST_SUITE_P(Callbacks, MissingObjectTest, ::testing::ValuesIn(missing_objects),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace tavelorn::testing
