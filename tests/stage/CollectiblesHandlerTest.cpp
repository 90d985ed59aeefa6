// The collectibles handler on a real world: what a segment's list puts on stage and what a pop
// takes away, a hero body picking a thunder up through the contact rules, the bursts taken in
// turn, and what each pick-up event plays and counts.
#include "stage/CollectiblesHandler.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CollectiblesFixture.h"
#include "app/events/AdrenalineCollectedEvent.h"
#include "app/events/EventDelegate.h"
#include "app/events/GameEventBus.h"
#include "app/events/ThunderCollectedEvent.h"
#include "app/events/TreasureCollectedEvent.h"
#include "engine/base/objects/Ref.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/particles/ParticleSystem.h"
#include "hero/ContactListener.h"
#include "hero/HeroContacts.h"
#include "hero/gameobjects/AdrenalineObject.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/HeroObject.h"
#include "hero/gameobjects/MagnetObject.h"
#include "hero/gameobjects/ThunderObject.h"
#include "hero/gameobjects/TreasureObject.h"
#include "modules/CollectibleComponent.h"
#include "modules/Entity.h"
#include "progression/HeroStats.h"
#include "stage/CollectibleNodes.h"
#include "stage/PooledSprite.h"
#include "stage/PooledSprite3D.h"

namespace collectiblestest {
namespace {

using copperleaf::modules::CollectibleComponent;
using copperleaf::modules::Entity;
using tavelorn::CollectiblesHandler;
using tavelorn::gameobjects::GameObject;

// Builds a segment whose items are x, y and a kind in z: 0 places a thunder, 1 an adrenaline, and
// the tests use 2 as a kind that places nothing.
std::shared_ptr<Entity> segmentOf(const std::vector<tavelorn::Vec3>& items) {
    auto entity = std::make_shared<Entity>();
    entity->addComponent<CollectibleComponent>()->items = items;
    return entity;
}

// Counts the thunder events it hears.
class ThunderEar final : public tavelorn::EventDelegate {
public:
    // The subscription lasts exactly as long as the object, so an ear on the stack hears what is
    // posted between its declaration and the end of its scope.
    ThunderEar() : listener_(tavelorn::events::subscribeGameEvents(this)) {}
    ~ThunderEar() override { tavelorn::events::unsubscribeGameEvents(listener_); }
    void onEventReceived(engine::EventCustom* event) override {
        // The cast gives null for other kinds of event, which therefore add nothing.
        heard +=
            tavelorn::events::eventAs<tavelorn::events::ThunderCollectedEvent>(event) != nullptr
                ? 1
                : 0;
    }
    int heard = 0;

private:
    engine::EventListenerCustom* listener_;
};

// The hero as the contact rules see it: a body and the magnet's force.
class HeroStandIn final : public tavelorn::HeroContacts {
public:
    // The body is borrowed from the world. The force goes into a fresh stats object, which the
    // contact rules reach through getHeroModel.
    HeroStandIn(b2Body* body, float magnetForce)
        : body_(body), stats_(std::make_shared<tavelorn::HeroStats>()) {
        stats_->magnetForce = magnetForce;
    }
    b2Body* getBody() const override { return body_; }
    tavelorn::State* getState() const override { return nullptr; }
    std::shared_ptr<tavelorn::HeroStats> getHeroModel() const override { return stats_; }
    // The reactions below do nothing, so a contact can change the collectible and post events but
    // leaves this hero as he was.
    void onGroundContact(bool) override {}
    void correctPosition() override {}
    void crash(bool) override {}
    void die(bool) override {}
    void setDiedByPike(bool) override {}
    void setImmune(bool) override {}
    void transform() override {}
    void dispatchSlideTrick() override {}

private:
    b2Body* body_;
    std::shared_ptr<tavelorn::HeroStats> stats_;
};

// A hero-like body with the hero's object, and optionally a magnet field of that radius
// around it, under the real contact listener.
class HeroBody {
public:
    HeroBody(b2World& world, float magnetRadius, float magnetForce)
        : world_(world), listener_(&world) {
        world.SetContactListener(&listener_);
        auto& factory = tavelorn::gameobjects::GameObjectFactory::instance();
        auto heroObject = factory.createGameObject<tavelorn::gameobjects::HeroObject>();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.gravityScale = 0.0f;
        body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        body->CreateFixture(&circle, 1.0f);
        // The user data is how the contact rules get from a body back to its game object, so
        // without it this would be a body like any other.
        body->GetUserData() = heroObject->toUserData();
        standIn_ = std::make_unique<HeroStandIn>(body, magnetForce);
        heroObject->setOwner(standIn_.get());
        listener_.setHero(standIn_.get());
        if (magnetRadius > 0.0f) {
            auto magnet = factory.createGameObject<tavelorn::gameobjects::MagnetObject>();
            magnet->setMagnetForce(magnetForce);
            // The field is a second body made from the same definition, so both start at the
            // origin. Nothing ties them together: if the hero is given a velocity, the field stays
            // behind.
            magnetBody = world.CreateBody(&def);
            // The circle can be used again for the field because Box2D copies a shape when it
            // creates a fixture from it.
            circle.m_radius = magnetRadius;
            b2FixtureDef field;
            field.shape = &circle;
            // A sensor reports overlaps without pushing, so coins can enter the field and reach
            // the hero. Density 0 keeps it from adding mass.
            field.isSensor = true;
            field.density = 0.0f;
            magnetBody->CreateFixture(&field);
            magnetBody->GetUserData() = magnet->toUserData();
        }
    }
    // The world outlives this object, so it must let go of the listener before the listener is
    // destroyed. Doing it first also means that the contacts ended by destroying the bodies are
    // not reported.
    ~HeroBody() {
        world_.SetContactListener(nullptr);
        world_.DestroyBody(body);
        if (magnetBody != nullptr) {
            world_.DestroyBody(magnetBody);
        }
    }
    // The world and the listener hold addresses of members, and the destructor destroys the
    // bodies; a copy would destroy them a second time.
    HeroBody(const HeroBody&) = delete;
    HeroBody& operator=(const HeroBody&) = delete;

    // One frame of the gameplay layer's physics: the step, then the listener's update.
    void step() {
        world_.Step(1.0f / 60.0f, 8, 6);
        listener_.update(1.0f / 60.0f);
    }

    b2Body* body = nullptr;
    b2Body* magnetBody = nullptr;

private:
    b2World& world_;
    tavelorn::ContactListener listener_;
    // Owned here, while the hero object and the listener keep plain pointers to it.
    std::unique_ptr<HeroStandIn> standIn_;
};

using CollectiblesHandlerTest = CollectiblesFixture;

// Pushes one segment per case, compares bodies, nodes and game objects with the expected counts,
// then pops and expects the starting state again. The mix lists five items: three thunders, one
// adrenaline and one unknown kind, which gives 4 bodies and 3 + 2 * 1 = 5 nodes.
TEST_F(CollectiblesHandlerTest, PushPutsEachKnownKindOnStageAndPopTakesItAway) {
    struct Case {
        const char* name;
        std::vector<tavelorn::Vec3> items;
        size_t thunders, adrenaline;
    };
    const std::vector<Case> cases = {
        {"nothing listed", {}, 0, 0},
        {"a thunder", {{3.0f, -1.0f, 0.0f}}, 1, 0},
        {"an adrenaline", {{5.0f, 2.0f, 1.0f}}, 0, 1},
        {"an unknown kind", {{1.0f, 1.0f, 2.0f}}, 0, 0},
        {"a mix", {{1, 1, 0}, {2, 1, 0}, {3, 1, 1}, {4, 1, 2}, {5, 1, 0}}, 3, 1},
    };
    // The handler has children before any push, so node counts are measured from here.
    const size_t bursts = handler_->getChildrenCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler_->push(segmentOf(c.items));
        // One group even when the list is empty: a segment with the component takes its place in
        // the queue, so a later pop matches the segment it was meant for.
        ASSERT_EQ(handler_->getBodyGroups().size(), 1u);
        const auto& bodies = handler_->getBodyGroups().front();
        const auto& nodes = handler_->getNodeGroups().front();
        EXPECT_EQ(bodies.size(), c.thunders + c.adrenaline);
        EXPECT_EQ(nodes.size(), c.thunders + 2 * c.adrenaline); // a halo with each hand
        EXPECT_EQ(handler_->getChildrenCount(), bursts + nodes.size());
        EXPECT_EQ(static_cast<size_t>(world_.GetBodyCount()), bodies.size());
        size_t thunders = 0;
        size_t adrenaline = 0;
        for (b2Body* body : bodies) {
            EXPECT_EQ(body->GetType(), b2_kinematicBody);
            const b2Fixture* fixture = body->GetFixtureList();
            ASSERT_NE(fixture, nullptr);
            EXPECT_TRUE(fixture->IsSensor());
            EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.7f);
            // From body to game object to node is the path a contact takes to the model, so each
            // link is checked, and the node must stand where its body is.
            const GameObject* object = GameObject::fromBody(body);
            ASSERT_NE(object, nullptr);
            ASSERT_NE(object->getNode(), nullptr);
            EXPECT_EQ(object->getNode()->getParent(), handler_);
            EXPECT_FLOAT_EQ(object->getNode()->getPositionX(), body->GetPosition().x);
            EXPECT_FLOAT_EQ(object->getNode()->getPositionY(), body->GetPosition().y);
            // The same number as the local order the fixture gives the handler.
            EXPECT_FLOAT_EQ(object->getNode()->getGlobalZOrder(), 2.0f);
            // The comparison adds 1 when it is true. Adrenaline is recognised by a cast instead,
            // because its second node, the halo, has to be checked as well.
            thunders += object->getEntityType() == tavelorn::gameobjects::ThunderObject::CODE;
            if (const auto* hand =
                    dynamic_cast<const tavelorn::gameobjects::AdrenalineObject*>(object)) {
                ++adrenaline;
                ASSERT_NE(hand->getSecondNode(), nullptr);
                EXPECT_EQ(hand->getSecondNode()->getParent(), handler_);
            }
        }
        EXPECT_EQ(thunders, c.thunders);
        EXPECT_EQ(adrenaline, c.adrenaline);

        handler_->pop();
        EXPECT_TRUE(handler_->getBodyGroups().empty());
        EXPECT_TRUE(handler_->getNodeGroups().empty());
        EXPECT_EQ(world_.GetBodyCount(), 0);
        EXPECT_EQ(handler_->getChildrenCount(), bursts);
    }
}

// Unlike an empty list, an entity without the component, or no entity at all, adds no group. A pop
// with nothing pushed returns without effect.
TEST_F(CollectiblesHandlerTest, ASegmentWithoutCollectiblesOrAnEmptyPopChangesNothing) {
    handler_->pop();
    handler_->push(std::make_shared<Entity>());
    handler_->push(nullptr);
    EXPECT_TRUE(handler_->getBodyGroups().empty());
    EXPECT_EQ(world_.GetBodyCount(), 0);
}

// The first segment has one body at x 1, the second has two at 50 and 51. After one pop, two
// bodies with 50 in front can only be the second segment.
TEST_F(CollectiblesHandlerTest, PopsFollowTheSegmentsOldestFirst) {
    handler_->push(segmentOf({{1, 1, 0}}));
    handler_->push(segmentOf({{50, 1, 0}, {51, 1, 1}}));
    handler_->pop();
    ASSERT_EQ(handler_->getBodyGroups().size(), 1u);
    EXPECT_EQ(handler_->getBodyGroups().front().size(), 2u);
    EXPECT_EQ(world_.GetBodyCount(), 2);
    EXPECT_FLOAT_EQ(handler_->getBodyGroups().front().front()->GetPosition().x, 50.0f);
}

TEST_F(CollectiblesHandlerTest, ModelsAndHalosGoBackToTheirPoolsWhenTheirSegmentPops) {
    // This first round fills the texture caches, which keep their objects for the whole run.
    // Without it the live count below would grow for reasons that have nothing to do with a leak.
    handler_->push(segmentOf({{1, 1, 0}, {3, 1, 1}})); // the models' textures, made once
    handler_->pop();
    frames(1);
    const size_t live = engine::Ref::getLiveObjectCount();
    const size_t models = tavelorn::PooledSprite3D::Pool::inUse();
    const size_t halos = tavelorn::PooledSprite::Pool::inUse();
    handler_->push(segmentOf({{1, 1, 0}, {2, 1, 0}, {3, 1, 1}}));
    // The counts before, during and after are each read one frame after the last push or pop, so
    // they compare like with like.
    frames(1);
    // Two thunders and one adrenaline take three models, and the adrenaline also takes one halo.
    EXPECT_EQ(tavelorn::PooledSprite3D::Pool::inUse(), models + 3);
    EXPECT_EQ(tavelorn::PooledSprite::Pool::inUse(), halos + 1);
    handler_->pop();
    frames(1);
    EXPECT_EQ(tavelorn::PooledSprite3D::Pool::inUse(), models);
    EXPECT_EQ(tavelorn::PooledSprite::Pool::inUse(), halos);
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), live) << "nothing left behind";
}

// A popped segment's game objects stay in the registry; they must not name removed nodes.
TEST_F(CollectiblesHandlerTest, PoppedObjectsNoLongerNameTheirNodes) {
    handler_->push(segmentOf({{1, 1, 0}, {3, 1, 1}}));
    // Collected before the pop, because the bodies that lead to these objects are destroyed by it.
    std::vector<GameObject*> objects;
    for (b2Body* body : handler_->getBodyGroups().front()) {
        objects.push_back(GameObject::fromBody(body));
    }
    handler_->pop();
    for (GameObject* object : objects) {
        EXPECT_EQ(object->getNode(), nullptr);
        if (auto* hand = dynamic_cast<tavelorn::gameobjects::AdrenalineObject*>(object)) {
            EXPECT_EQ(hand->getSecondNode(), nullptr);
        }
    }
}

// A hero-like body runs through a coin, back and through it again: it is collected once.
TEST_F(CollectiblesHandlerTest, AHeroBodyTouchingAThunderCollectsItOnce) {
    // This test puts the listener on the world itself, sets no hero on it and never calls its
    // update, so the pick-up has to work from the contact alone.
    tavelorn::ContactListener contacts(&world_);
    world_.SetContactListener(&contacts);
    auto heroObject = tavelorn::gameobjects::GameObjectFactory::instance()
                          .createGameObject<tavelorn::gameobjects::HeroObject>();
    b2BodyDef heroDef;
    heroDef.type = b2_dynamicBody;
    heroDef.position.Set(0.0f, 0.0f);
    b2Body* hero = world_.CreateBody(&heroDef);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    hero->CreateFixture(&circle, 1.0f);
    hero->GetUserData() = heroObject->toUserData();

    handler_->push(segmentOf({{4.0f, 0.0f, 0.0f}}));
    auto* thunder = GameObject::fromBody(handler_->getBodyGroups().front().front());
    // Kept from before the run, to look at the same node once the thunder is consumed.
    engine::Node* coin = thunder->getNode();
    ThunderEar ear;
    const int playsBefore = engine::AudioEngine::getPlayCount();
    // A leg is 48 steps of 1/60 s at speed 10, which is 8 units: from 0 to 8, back to 0 and to 8
    // again. The bodies touch within 0.5 + 0.7 = 1.2 of x 4, so each leg begins and ends clear of
    // the coin and makes a new contact.
    for (const float vx : {10.0f, -10.0f, 10.0f}) {
        hero->SetLinearVelocity(b2Vec2(vx, 0.0f));
        for (int i = 0; i < 48; ++i) {
            world_.Step(1.0f / 60.0f, 8, 6);
        }
        frames(1);
    }
    EXPECT_TRUE(thunder->isConsumed());
    EXPECT_FALSE(coin->isVisible());
    // The spent coin must not keep its animation running while hidden.
    EXPECT_EQ(coin->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(ear.heard, 1);
    EXPECT_EQ(engine::AudioEngine::getPlayCount(), playsBefore + 1);
    // One pick-up moves the index from 0 to 1; a second one would have moved it to 2.
    EXPECT_EQ(handler_->getNextBurst(), 1u);
    ASSERT_NE(handler_->getBursts()[0], nullptr);
    EXPECT_FLOAT_EQ(handler_->getBursts()[0]->getPositionX(), 4.0f);
    // The listener is a local and the world is not, so it is taken off before it goes out of
    // scope, and before destroying the hero could report ended contacts to it.
    world_.SetContactListener(nullptr);
    world_.DestroyBody(hero);
}

TEST_F(CollectiblesHandlerTest, AHeroBodyTouchingAnAdrenalineRefillsAndCountsItOnce) {
    // No magnet here, so the hand stays at x 2 until the hero runs into it.
    HeroBody hero(world_, 0.0f, 0.0f);
    handler_->push(segmentOf({{2.0f, 0.0f, 1.0f}}));
    auto* hand = dynamic_cast<tavelorn::gameobjects::AdrenalineObject*>(
        GameObject::fromBody(handler_->getBodyGroups().front().front()));
    ASSERT_NE(hand, nullptr);
    std::vector<float> refills;
    // Stores each amount it hears, so that one comparison with the list {100} checks both the
    // value and that it came once. It writes into refills, which is declared earlier and so
    // outlives it.
    struct Ear final : tavelorn::EventDelegate {
        explicit Ear(std::vector<float>& heard)
            : out(heard), listener(tavelorn::events::subscribeGameEvents(this)) {}
        ~Ear() override { tavelorn::events::unsubscribeGameEvents(listener); }
        void onEventReceived(engine::EventCustom* event) override {
            if (const auto* e =
                    tavelorn::events::eventAs<tavelorn::events::AdrenalineCollectedEvent>(event)) {
                out.push_back(e->amount);
            }
        }
        std::vector<float>& out;
        engine::EventListenerCustom* listener;
    } ear(refills);
    // 30 steps at speed 10 cover 5 units, from 0 to 5 and back. Contact lasts from 0.8 to 3.2, so
    // the hand is passed completely both times.
    for (const float vx : {10.0f, -10.0f}) {
        hero.body->SetLinearVelocity(b2Vec2(vx, 0.0f));
        for (int i = 0; i < 30; ++i) {
            hero.step();
        }
        frames(1);
    }
    EXPECT_EQ(refills, std::vector<float>{100.0f});
    EXPECT_EQ(stats_->getAdrenalineCollected(), 1);
    EXPECT_TRUE(hand->isConsumed());
    // The model is hidden at once, but the halo needs its shrinking action to finish, hence the
    // extra frames before the last check.
    EXPECT_FALSE(hand->getNode()->isVisible());
    frames(30); // the halo shrinks away
    EXPECT_FALSE(hand->getSecondNode()->isVisible());
}

// The magnet draws coins still ahead of the hero towards him, and their models follow; a
// collected coin left in the field stands still, and goes with its segment.
TEST_F(CollectiblesHandlerTest, TheMagnetPullsCoinsAheadAndACollectedOneStaysUntilItsSegmentGoes) {
    // The field reaches 6 units from the origin. The coin at (5, 1) is about 5.1 away and ahead,
    // the one at -4 is inside but behind, and the one at 30 is outside.
    HeroBody hero(world_, 6.0f, 2.0f);
    handler_->push(segmentOf({{5.0f, 1.0f, 0.0f}, {-4.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}}));
    const auto& bodies = handler_->getBodyGroups().front();
    b2Body* ahead = bodies[0];
    b2Body* behind = bodies[1];
    b2Body* outside = bodies[2];
    // Two steps are needed: a velocity set in the listener's update, after the world's step, can
    // move a body only in the step that follows.
    hero.step();
    hero.step();
    EXPECT_LT(ahead->GetLinearVelocity().x, 0.0f) << "drawn back towards the hero";
    EXPECT_LT(ahead->GetLinearVelocity().y, 0.0f);
    EXPECT_LT(ahead->GetPosition().x, 5.0f);
    // The model must have followed its body after the second step, with no scene frame in between.
    EXPECT_FLOAT_EQ(GameObject::fromBody(ahead)->getNode()->getPositionX(), ahead->GetPosition().x);
    EXPECT_EQ(behind->GetLinearVelocity(), b2Vec2(0.0f, 0.0f)) << "passed: left behind";
    EXPECT_EQ(outside->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    // Up to one second of steps, ending early once the coin reaches the hero.
    for (int i = 0; i < 60 && !GameObject::fromBody(ahead)->isConsumed(); ++i) {
        hero.step();
    }
    EXPECT_TRUE(GameObject::fromBody(ahead)->isConsumed()) << "pulled into the hero";
    // Parked in the field once collected: the hero's own body stays clear of it.
    ahead->SetTransform(b2Vec2(4.0f, 0.0f), 0.0f);
    // It is given a speed so that the zero below proves the rules stopped it. At 4 units it lies
    // inside the field but well outside the 1.2 at which it would touch the hero.
    ahead->SetLinearVelocity(b2Vec2(-3.0f, 0.0f));
    hero.step();
    EXPECT_EQ(ahead->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    handler_->pop();
    hero.step(); // the field no longer holds the popped coin's fixture
    // The hero's body and the magnet's body are left.
    EXPECT_EQ(world_.GetBodyCount(), 2);
}

TEST_F(CollectiblesHandlerTest, BurstsAreTakenInTurnAndTheSixthRestartsTheFirst) {
    for (engine::ParticleSystem* burst : handler_->getBursts()) {
        ASSERT_NE(burst, nullptr);
        EXPECT_FALSE(burst->isActive()) << "no sparks before anything is collected";
        EXPECT_FLOAT_EQ(burst->getScale(), CollectiblesHandler::burst_scale);
    }
    // Five bursts serve in turn, so pick-up 5, at x 50, moves burst 0 from where pick-up 0 had put
    // it. Six pick-ups leave the index at 1.
    const std::vector<size_t> used = {0, 1, 2, 3, 4, 0};
    for (size_t i = 0; i < used.size(); ++i) {
        const float x = static_cast<float>(i) * 10.0f;
        handler_->showParticles({x, 1.0f});
        engine::ParticleSystem* burst = handler_->getBursts()[used[i]];
        EXPECT_FLOAT_EQ(burst->getPositionX(), x) << "pick-up " << i;
        EXPECT_TRUE(burst->isActive()) << "pick-up " << i;
    }
    EXPECT_EQ(handler_->getNextBurst(), 1u);
}

TEST_F(CollectiblesHandlerTest, EachPickUpEventPlaysItsSoundAndCountsWhatTheRunCounts) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*post)();
        size_t nextBurst;
        int adrenaline, treasures;
        bool treasureCollected;
    };
    // Thunder and adrenaline each take a burst; the treasure takes none, so its index stays at 0.
    // Thunder leaves both of the counters checked here at zero.
    const std::vector<Case> cases = {
        {"thunder",
         [] {
             tavelorn::events::postGameEvent(tavelorn::events::ThunderCollectedEvent(1, {2, 3}));
         },
         1, 0, 0, false},
        {"adrenaline",
         [] {
             tavelorn::events::postGameEvent(
                 tavelorn::events::AdrenalineCollectedEvent(100.0f, {2, 3}));
         },
         1, 1, 0, false},
        {"treasure",
         [] {
             tavelorn::events::postGameEvent(tavelorn::events::TreasureCollectedEvent({2, 3}));
         },
         0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stats and state are handed over at creation, so fresh ones need a fresh handler. The old
        // one has to be gone first, or both would answer the event and the sound would be counted
        // twice.
        handler_->removeFromParent();
        frames(1); // gone, and no longer listening
        stats_ = std::make_shared<tavelorn::GameStats>();
        state_ = std::make_shared<tavelorn::GameState>(50.0f, stats_);
        handler_ = CollectiblesHandler::createWithWorld(&world_, audio_.get(), state_, stats_);
        scene_->addChild(handler_);
        audio_->stop();
        // Read after everything else is set up, so the difference is due to the posted event.
        const int plays = engine::AudioEngine::getPlayCount();
        c.post();
        EXPECT_EQ(engine::AudioEngine::getPlayCount(), plays + 1);
        EXPECT_EQ(handler_->getNextBurst(), c.nextBurst);
        EXPECT_EQ(stats_->getAdrenalineCollected(), c.adrenaline);
        EXPECT_EQ(stats_->getTreasureFounds(), c.treasures);
        EXPECT_EQ(state_->isTreasureCollected(), c.treasureCollected);
    }
}

TEST_F(CollectiblesHandlerTest, TheChestIsPlacedOnlyWhenTheRunStateSaysOneIsDue) {
    struct Case {
        const char* name;
        bool pending;
        float distancePastIt; // generation distance minus the chest's distance
        bool placed;
    };
    // The limit is inclusive: a distance exactly equal to the chest's is enough, and one unit less
    // is not. In the last case the distance is ample, but the chest is marked as already spawned.
    const std::vector<Case> cases = {
        {"due and far enough", true, 0.0f, true},
        {"due, not yet far enough", true, -1.0f, false},
        {"not offered this run", false, 100.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A state of its own for each case, because placing the chest changes it.
        tavelorn::GameState state(50.0f, stats_);
        state.setTreasureSpawned(!c.pending);
        state.setDistance(state.getTreasureDistance() + c.distancePastIt);
        b2BodyDef def;
        def.position.Set(7.0f, 2.0f);
        b2Body* body = world_.CreateBody(&def);
        std::vector<engine::Node*> nodes;
        const size_t children = handler_->getChildrenCount();
        auto* chest = tavelorn::CollectibleNodes::placeTreasure(handler_, body, state, nodes);
        EXPECT_EQ(chest != nullptr, c.placed);
        EXPECT_EQ(nodes.size(), c.placed ? 2u : 0u);
        EXPECT_EQ(handler_->getChildrenCount(), children + nodes.size());
        // Also covers the refusals: the body then has no game object, and both sides are null.
        EXPECT_EQ(GameObject::fromBody(body), chest);
        // A chest that is due but too far off stays due, so a later segment can still get it.
        EXPECT_EQ(state.hasTreasure(), c.pending && !c.placed) << "still due until placed";
        if (chest != nullptr) {
            EXPECT_EQ(chest->getEntityType(), tavelorn::gameobjects::TreasureObject::CODE);
            EXPECT_FALSE(chest->isSyncWithBody());
            // The second node is added first and the chest's main node after it, which fixes their
            // places in the list.
            EXPECT_EQ(chest->getSecondNode(), nodes[0]);
            EXPECT_EQ(chest->getNode(), nodes[1]);
            EXPECT_FLOAT_EQ(chest->getNode()->getPositionX(), 7.0f);
            // Same body and distance as before, so it is the state, changed by the first
            // placement, that turns this call down.
            EXPECT_FALSE(tavelorn::CollectibleNodes::placeTreasure(handler_, body, state, nodes))
                << "one chest a run";
        }
        // The chest was placed directly and not through a push, so no pop will remove its nodes or
        // its body. Left in place, they would remain in the world and on the handler for the next
        // case.
        for (engine::Node* node : nodes) {
            node->removeFromParent();
        }
        world_.DestroyBody(body);
    }
}

} // namespace
} // namespace collectiblestest
