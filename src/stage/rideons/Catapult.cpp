/*
 * Builds a launcher on a static sensor body of its own or on a body handed in, and throws the hero
 * on contact. Both init paths end in initSprites, which ties the body to a CatapultObject through
 * its user data and then builds the base sprite with the arm as its child. collide uses fired_ to
 * let the swing, the launch and the trick event happen once. The body is linked before any sprite
 * is looked up, so missing art does not disable the throw.
 */
#include "stage/rideons/Catapult.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "app/events/GameEventBus.h"
#include "app/events/TrickEvent.h"
#include "app/shared/Constants.h"
#include "engine/base/actions/EaseBounceOut.h"
#include "engine/base/actions/RotateTo.h"
#include "engine/base/log/Log.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/render/sprites/Sprite.h"
#include "hero/Hero.h"
#include "hero/State.h"
#include "hero/gameobjects/CatapultObject.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/states/CrashState.h"

namespace tavelorn {

namespace {

// The loading area: whoever runs onto it is thrown.
const b2Vec2 loading_area[] = {
    {3.0836189f, 0.060041428f},
    {3.0836189f, 3.5476084f},
    {-3.1795886f, 3.5476084f},
    {-3.1795886f, 0.060041428f},
};
// Brings frame sizes down to world units: a frame 600 wide shows 6 units wide.
constexpr float base_scale = 0.01f;
// Where the arm's bottom-right corner sits on the base, as fractions of the base.
constexpr float arm_x = 0.64f;
constexpr float arm_y = 0.26f;
constexpr float arm_swing_seconds = 0.4f;
constexpr float arm_swing_degrees = 60.0f;

} // namespace

Catapult* Catapult::createWithWorld(b2World* world, const engine::Vec2& position) {
    return engine::createObjectWith(new Catapult(), [&](Catapult& catapult) {
        return catapult.initWithWorld(world, position);
    });
}

Catapult* Catapult::createWithBody(b2Body* body, const engine::Vec2& position) {
    return engine::createObjectWith(
        new Catapult(), [&](Catapult& catapult) { return catapult.initWithBody(body, position); });
}

bool Catapult::initWithWorld(b2World* world, const engine::Vec2& position) {
    if (!engine::Node::init()) {
        return false;
    }
    if (world == nullptr) {
        engine::log("ERROR Catapult: no physics world");
        return false;
    }
    world_ = world;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(position.x, position.y);
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    // Made only once the node and the world have been checked. initSprites returns true on both
    // its paths, so no later failure leaves this body without a catapult.
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape area;
    // The corners are relative to the body: an area about 6.26 wide and 3.49 high, just above its
    // origin.
    area.Set(loading_area, 4);
    b2FixtureDef fixture;
    fixture.shape = &area;
    // A sensor reports overlap without pushing back, so the hero runs through the area instead of
    // bumping into it.
    fixture.isSensor = true;
    fixture.friction = 0.2f;
    fixture.density = 0.0f;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    bodies_.push_back(body);
    return initSprites(position, engine::Vec2(0.5f, 0.0f), body);
}

// Here position is an offset from the body's centre of mass: a centre at (10, 4) and an offset of
// (0, 1) show the base at (10, 5). A null body is accepted and leaves a catapult that is only
// drawn, at position itself.
bool Catapult::initWithBody(b2Body* body, const engine::Vec2& position) {
    if (!engine::Node::init()) {
        return false;
    }
    world_ = body != nullptr ? body->GetWorld() : nullptr;
    // Shown where the body is until the contact listener first moves it there.
    const b2Vec2 at = body != nullptr ? body->GetWorldCenter() : b2Vec2(0.0f, 0.0f);
    return initSprites(engine::Vec2(at.x + position.x, at.y + position.y), engine::Vec2(0.5f, 0.5f),
                       body);
}

bool Catapult::initSprites(const engine::Vec2& position, const engine::Vec2& anchor, b2Body* body) {
    auto object =
        gameobjects::GameObjectFactory::instance().createGameObject<gameobjects::CatapultObject>();
    object->setOwner(this);
    if (body != nullptr) {
        body->GetUserData() = object->toUserData();
    }
    base_ = engine::Sprite::createWithSpriteFrameName("catapult.png");
    if (base_ == nullptr) {
        // It still throws; it is only not seen.
        engine::log("ERROR Catapult: no sprite frame catapult.png");
        return true;
    }
    arm_ = engine::Sprite::createWithSpriteFrameName("catapult_hand.png");
    if (arm_ != nullptr) {
        arm_->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
        // Children are placed in the base's unscaled size and inherit its scale: on a 500 by 200
        // frame the arm's corner is at (320, 52). The z order of -1 draws it behind the base.
        arm_->setPosition(base_->getContentSize().width * arm_x,
                          base_->getContentSize().height * arm_y);
        base_->addChild(arm_, -1);
    }
    base_->setAnchorPoint(anchor);
    base_->setPosition(position);
    base_->setName(physics_catapult);
    base_->setScale(base_scale);
    addChild(base_);
    object->setNode(base_);
    return true;
}

void Catapult::collide(HeroContacts* hero) {
    if (fired_ || hero == nullptr) {
        return;
    }
    // A crashed hero slides over it and leaves it loaded.
    State* state = hero->getState();
    if (state != nullptr && state->getStateType() == CrashState::CODE) {
        return;
    }
    // Set before the launch, so a further contact in the same step already returns at the top.
    fired_ = true;
    if (arm_ != nullptr) {
        arm_->runAction(engine::EaseBounceOut::create(
            engine::RotateTo::create(arm_swing_seconds, arm_swing_degrees)));
    }
    // Only the game's hero can be thrown; the rules' test doubles just see the catapult spent.
    if (auto* rider = dynamic_cast<Hero*>(hero)) {
        rider->onCatapultLaunch();
    }
    events::postGameEvent(events::TrickEvent(events::TrickType::CatapultLaunch));
}

} // namespace tavelorn
