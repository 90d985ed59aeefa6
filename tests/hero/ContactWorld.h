#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <memory>

#include "FakeHero.h"
#include "FakeRideOn.h"
#include "hero/ContactListener.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/HeroObject.h"
#include "support/DirectorFixture.h"

namespace tavelorn::testing {

/// A weightless world with a contact listener, a fake hero and a fake ride-on. Bodies are boxes;
/// of two overlapping boxes Box2D reports the one made first as fixture A, which the tests use
/// to choose the order.
class ContactWorld : public testsupport::DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        listener = std::make_unique<ContactListener>(world.get());
        listener->setHero(&hero);
        heroObject = factory().createGameObject<gameobjects::HeroObject>();
        heroObject->setOwner(&hero);
        rideOn = new FakeRideOn();
    }

    void TearDown() override {
        // Bodies go before the objects they point at, as at the end of a run.
        world.reset();
        listener.reset();
        heroObject.reset();
        factory().clear();
        rideOn->release();
        DirectorFixture::TearDown();
    }

    static gameobjects::GameObjectFactory& factory() {
        return gameobjects::GameObjectFactory::instance();
    }

    /// A box of half size (hw, hh) at (x, y) carrying the object (none when null).
    b2Body* addBox(gameobjects::GameObject* object, float x, float y, float hw = 0.5f,
                   float hh = 0.5f, b2BodyType type = b2_dynamicBody, bool sensor = false) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, y);
        if (object != nullptr) {
            def.userData = object->toUserData();
        }
        b2Body* body = world->CreateBody(&def);
        addFixture(body, hw, hh, sensor);
        return body;
    }

    static b2Fixture* addFixture(b2Body* body, float hw, float hh, bool sensor,
                                 b2Vec2 centre = b2Vec2(0.0f, 0.0f)) {
        b2PolygonShape box;
        box.SetAsBox(hw, hh, centre, 0.0f);
        b2FixtureDef def;
        def.shape = &box;
        def.density = 1.0f;
        def.isSensor = sensor;
        return body->CreateFixture(&def);
    }

    /// The hero's main body at (x, y).
    b2Body* addHero(float x = 0.0f, float y = 0.0f, bool sensor = false) {
        hero.body = addBox(heroObject.get(), x, y, 0.5f, 0.5f, b2_dynamicBody, sensor);
        return hero.body;
    }

    void step() { world->Step(1.0f / 60.0f, 8, 6); }

    /// The touching contact between the two bodies after the last step, or null.
    b2Contact* contactBetween(const b2Body* a, const b2Body* b) const {
        for (b2Contact* c = world->GetContactList(); c != nullptr; c = c->GetNext()) {
            const b2Body* first = c->GetFixtureA()->GetBody();
            const b2Body* second = c->GetFixtureB()->GetBody();
            if (c->IsTouching() && ((first == a && second == b) || (first == b && second == a))) {
                return c;
            }
        }
        return nullptr;
    }

    FakeHero hero;
    std::shared_ptr<gameobjects::HeroObject> heroObject;
    FakeRideOn* rideOn = nullptr;
    std::unique_ptr<b2World> world;
    std::unique_ptr<ContactListener> listener;
};

} // namespace tavelorn::testing
