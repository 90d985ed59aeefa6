/*
 * Checks that a pick-up touched twice by the hero posts its event once, hides its node and stops
 * that node's actions where it has one. Each test makes a pick-up, gives it nodes from spinning(),
 * lets touchTwice() drive the contact listener by hand and then reads what the recorder caught. A
 * pick-up with a node is reported at the node's position, one without at its body's. A second node
 * outlasts the first and is gone only after some frames have run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "ContactWorld.h"
#include "EventRecorder.h"
#include "engine/base/actions/RepeatForever.h"
#include "engine/base/actions/RotateBy.h"
#include "engine/base/scene/Node.h"
#include "engine/base/scene/Scene.h"
#include "hero/gameobjects/AdrenalineObject.h"
#include "hero/gameobjects/ThunderObject.h"
#include "hero/gameobjects/TreasureObject.h"

namespace tavelorn::testing {
namespace {

using namespace gameobjects;

// Pick-ups shown by nodes in a running scene, so that their actions run.
class PickUpRulesTest : public ContactWorld {
protected:
    void SetUp() override {
        ContactWorld::SetUp();
        scene = runScene();
        events.emplace();
    }
    void TearDown() override {
        // Dropped before the base tears the world down, the reverse of the order in SetUp().
        events.reset();
        ContactWorld::TearDown();
    }

    // A spinning node at (x, y) in the scene.
    engine::Node* spinning(float x, float y) {
        engine::Node* node = engine::Node::create();
        node->setPosition(x, y);
        scene->addChild(node);
        // Endless on purpose: a running-action count of zero later can only mean the action was
        // stopped, not that it ran out.
        node->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f)));
        return node;
    }

    // Touches the pick-up twice (begin, end, begin) and returns whether a contact was found.
    bool touchTwice(GameObject* pickUp) {
        b2Body* body = addHero();
        // The centre (0.9, 0) is the position expected when the pick-up has no node.
        b2Body* pickUpBody = addBox(pickUp, 0.9f, 0.0f, 0.5f, 0.5f, b2_kinematicBody, true);
        // Box2D creates contacts while stepping, so without this there would be none to hand to
        // the listener.
        step();
        b2Contact* contact = contactBetween(body, pickUpBody);
        if (contact == nullptr) {
            return false;
        }
        listener->BeginContact(contact);
        listener->EndContact(contact);
        // The repeated touch, which must add no second event.
        listener->BeginContact(contact);
        return true;
    }

    engine::Scene* scene = nullptr;
    // Optional so that it can be built after the world in SetUp() and destroyed before it in
    // TearDown().
    std::optional<EventRecorder> events;
};

TEST_F(PickUpRulesTest, ThunderTouchedTwiceIsCountedOnceWhereItsNodeIs) {
    auto thunder = factory().createGameObject<ThunderObject>();
    engine::Node* coin = spinning(3.0f, 4.0f);
    thunder->setNode(coin);

    ASSERT_TRUE(touchTwice(thunder.get()));

    ASSERT_EQ(events->posted.size(), 1u);
    EXPECT_EQ(events->posted[0].code, events::ThunderCollectedEvent::CODE);
    // The node stands at (3, 4) and the body at (0.9, 0), so this tells which of the two was used.
    EXPECT_EQ(events->posted[0].position, (Vec2{3.0f, 4.0f}));
    EXPECT_EQ(events->posted[0].amount, 1.0f);
    EXPECT_TRUE(thunder->isConsumed());
    EXPECT_FALSE(coin->isVisible());
    EXPECT_EQ(coin->getNumberOfRunningActions(), 0u);
}

TEST_F(PickUpRulesTest, ThunderWithoutNodeIsReportedWhereItsBodyIs) {
    auto thunder = factory().createGameObject<ThunderObject>();

    ASSERT_TRUE(touchTwice(thunder.get()));

    ASSERT_EQ(events->posted.size(), 1u);
    EXPECT_EQ(events->posted[0].position, (Vec2{0.9f, 0.0f}));
}

TEST_F(PickUpRulesTest, AdrenalineIsCollectedOnceAndItsGlowShrinksAway) {
    auto adrenaline = factory().createGameObject<AdrenalineObject>();
    engine::Node* model = spinning(5.0f, 1.0f);
    engine::Node* glow = spinning(5.0f, 1.0f);
    adrenaline->setNode(model);
    adrenaline->setSecondNode(glow);

    ASSERT_TRUE(touchTwice(adrenaline.get()));

    ASSERT_EQ(events->posted.size(), 1u);
    EXPECT_EQ(events->posted[0].code, events::AdrenalineCollectedEvent::CODE);
    EXPECT_EQ(events->posted[0].amount, 100.0f);
    EXPECT_EQ(events->posted[0].position, (Vec2{5.0f, 1.0f}));
    EXPECT_FALSE(model->isVisible());
    EXPECT_EQ(model->getNumberOfRunningActions(), 0u);
    // No frame has run since the touch: the model vanishes at once, while the glow still has its
    // shrinking ahead.
    EXPECT_TRUE(glow->isVisible());
    frames(20); // a third of a second
    EXPECT_FALSE(glow->isVisible());
    EXPECT_FLOAT_EQ(glow->getScale(), 0.0f);
}

TEST_F(PickUpRulesTest, TreasureIsCollectedOnce) {
    auto treasure = factory().createGameObject<TreasureObject>();
    engine::Node* chest = spinning(7.0f, 2.0f);
    engine::Node* glow = spinning(7.0f, 2.0f);
    treasure->setNode(chest);
    treasure->setSecondNode(glow);

    ASSERT_TRUE(touchTwice(treasure.get()));

    ASSERT_EQ(events->posted.size(), 1u);
    EXPECT_EQ(events->posted[0].code, events::TreasureCollectedEvent::CODE);
    EXPECT_EQ(events->posted[0].position, (Vec2{7.0f, 2.0f}));
    EXPECT_TRUE(treasure->isCollected());
    EXPECT_FALSE(chest->isVisible());
    frames(20);
    EXPECT_FALSE(glow->isVisible());
}

} // namespace
} // namespace tavelorn::testing
