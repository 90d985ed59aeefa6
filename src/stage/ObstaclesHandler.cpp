#include "stage/ObstaclesHandler.h"

#include <algorithm>
#include <utility>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include "app/shared/Constants.h"
#include "app/shared/Vec2.h"
#include "engine/base/log/Log.h"
#include "engine/base/math/Random.h"
#include "engine/base/objects/CreateObject.h"
#include "engine/physics/PhysicsSceneLoader.h"
#include "engine/render/model3d/Sprite3D.h"
#include "engine/render/sprites/Sprite.h"
#include "hero/AttachableObject.h"
#include "hero/HeroContacts.h"
#include "hero/gameobjects/AdrenalineObject.h"
#include "hero/gameobjects/CatapultObject.h"
#include "hero/gameobjects/DestructibleObject.h"
#include "hero/gameobjects/GameObjectFactory.h"
#include "hero/gameobjects/GliderObject.h"
#include "hero/gameobjects/KillerObstacleObject.h"
#include "hero/gameobjects/ObstacleObject.h"
#include "hero/gameobjects/PassableObject.h"
#include "hero/gameobjects/SensorObject.h"
#include "hero/gameobjects/SlidableKillerObstacleObject.h"
#include "hero/gameobjects/SlidableObstacleObject.h"
#include "hero/gameobjects/StaticObstacleObject.h"
#include "hero/gameobjects/ThunderObject.h"
#include "hero/gameobjects/TreasureObject.h"
#include "hero/gameobjects/TroyHorseObject.h"
#include "rules/Game.h"
#include "rules/GameState.h"
#include "stage/CollectibleNodes.h"
#include "stage/ObstacleFactory.h"
#include "stage/ObstacleImage.h"
#include "stage/ObstacleNames.h"
#include "stage/ObstaclesLoader.h"

namespace tavelorn {

namespace {

using gameobjects::GameObjectFactory;

// The catapult's loading area (it launches whoever runs onto it).
const b2Vec2 catapult_area[] = {
    {3.0836189f, 0.060041428f},
    {3.0836189f, 3.5476084f},
    {-3.1795886f, 3.5476084f},
    {-3.1795886f, 0.060041428f},
};
constexpr float catapult_scale = 0.01f;
// Where the arm's bottom-right corner sits on the base, as fractions of the base.
constexpr float catapult_arm_x = 0.64f;
constexpr float catapult_arm_y = 0.26f;

const b2Vec2 glider_wing[] = {
    {6.697634f, 3.0542274f},   {5.977139f, 3.3110714f},   {-6.6950006f, 2.5453558f},
    {-4.936314f, -0.3203966f}, {3.8183923f, -3.0693753f}, {4.6527123f, -3.2099776f},
};
constexpr float glider_half_width = 6.695f;
constexpr float glider_half_height = 3.335f;
constexpr float glider_angle = 0.27925268f;
constexpr float glider_lift = 0.01f;
constexpr float glider_scale = 0.02f;
constexpr float glider_sprite_rotation = -16.0f;

constexpr float horse_lift = 0.02f;
constexpr float horse_scale = 0.01f;
constexpr float horse_angular_damping = 2.0f;

// Fixtures of one killer never collide with each other, so parts built overlapping stay put.
constexpr int16 killer_group = -1;

b2Vec2 bodyPosition(const b2Body* body) {
    return body->GetPosition();
}

Vec2 at(const b2Body* body) {
    return {body->GetPosition().x, body->GetPosition().y};
}

// The scenes' coins and hands are the collectibles handler's, from the same pools, drawn among
// the 2-D nodes as the scenes' sprites are.
engine::Sprite3D* scenePickUp(engine::Sprite3D* model) {
    if (model) {
        model->setForce2DQueue(true);
    }
    return model;
}

} // namespace

ObstaclesHandler* ObstaclesHandler::createWithWorld(b2World* world, HeroContacts* hero) {
    return createWithWorld(world, hero, Game::instance().getGameState());
}

ObstaclesHandler* ObstaclesHandler::createWithWorld(b2World* world, HeroContacts* hero,
                                                    std::shared_ptr<GameState> state,
                                                    const ObstaclesLoader* library) {
    return engine::createObjectWith(new ObstaclesHandler(), [&](ObstaclesHandler& handler) {
        return handler.initWithWorld(world, hero, std::move(state), library);
    });
}

bool ObstaclesHandler::initWithWorld(b2World* world, HeroContacts* hero,
                                     std::shared_ptr<GameState> state,
                                     const ObstaclesLoader* library) {
    if (!engine::Node::init()) {
        return false;
    }
    if (world == nullptr) {
        engine::log("ERROR ObstaclesHandler: no physics world");
        return false;
    }
    world_ = world;
    hero_ = hero;
    state_ = std::move(state);
    library_ = library ? library : ObstaclesLoader::sharedInstance();
    factory_ = std::make_shared<ObstacleFactory>(world, library_);
    rideOns_.reserve(ride_ons);
    return true;
}

void ObstaclesHandler::push(const std::shared_ptr<copperleaf::modules::Entity>& entity) {
    std::shared_ptr<copperleaf::modules::ObstaclesComponent> component =
        entity ? entity->findComponent<copperleaf::modules::ObstaclesComponent>() : nullptr;
    if (!component) {
        return;
    }
    std::vector<engine::Node*> nodes;
    std::vector<b2Body*> bodies;
    nodes.reserve(segment_nodes);
    bodies.reserve(segment_bodies);

    auto place = [&](const std::shared_ptr<engine::PhysicsSceneLoader>& loader) {
        readObstacle(*loader, nodes, bodies);
        // Bodies that are neither shown nor play (anchors, stops) still go with the segment.
        for (b2Body* body : loader->getBodies()) {
            if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) {
                bodies.push_back(body);
            }
        }
    };
    for (const Vec3& p : component->simpleObstacles) {
        const int id = static_cast<int>(p.z);
        if (id == no_obstacle_id) {
            continue;
        }
        if (id == catapult_id) {
            placeCatapult(p, nodes, bodies);
            continue;
        }
        place(factory_->createSimpleObstacle(p));
    }
    for (const Vec3& p : component->obstacles) {
        place(factory_->createObstacle(p));
    }
    for (const Vec3& p : component->attachables) {
        const int kind = static_cast<int>(p.z);
        if (kind == glider_kind) {
            placeGlider(p);
        } else if (kind == horse_kind) {
            placeHorse(p);
        }
    }
    components_.push_back(component);
    bodyGroups_.push_back(std::move(bodies));
    nodeGroups_.push_back(std::move(nodes));
}

void ObstaclesHandler::pop() {
    if (bodyGroups_.empty()) {
        return;
    }
    for (b2Body* body : bodyGroups_.front()) {
        removeBody(body);
    }
    for (engine::Node* node : nodeGroups_.front()) {
        removeNode(node);
    }
    for (auto it = rideOns_.begin(); it != rideOns_.end();) {
        if (!isLeftBehind(*it)) {
            ++it;
            continue;
        }
        for (b2Body* body : it->bodies) {
            removeBody(body);
        }
        for (engine::Node* node : it->nodes) {
            removeNode(node);
        }
        it = rideOns_.erase(it);
    }
    bodyGroups_.pop_front();
    nodeGroups_.pop_front();
    if (!components_.empty()) {
        components_.erase(components_.begin());
    }
}

bool ObstaclesHandler::isLeftBehind(const RideOnPlacement& placement) const {
    if (placement.rideOn && placement.rideOn->isAttached() && !placement.rideOn->isReleased()) {
        return false;
    }
    b2Body* hero = hero_ ? hero_->getBody() : nullptr;
    if (hero == nullptr) {
        return true; // nobody left to ride it
    }
    const float x = placement.body ? placement.body->GetPosition().x : 0.0f;
    return x + ride_on_behind < hero->GetPosition().x;
}

void ObstaclesHandler::removeBody(b2Body* body) {
    body->GetUserData().pointer = 0;
    world_->DestroyBody(body);
}

void ObstaclesHandler::removeNode(engine::Node* node) {
    node->stopAllActions();
    node->removeFromParentAndCleanup(true);
}

void ObstaclesHandler::readObstacle(engine::PhysicsSceneLoader& loader,
                                    std::vector<engine::Node*>& nodes,
                                    std::vector<b2Body*>& bodies) {
    reading_ = Reading{};
    reading_.nodes = &nodes;
    reading_.bodies = &bodies;
    reading_.treasureAllowed = state_ && state_->shouldSpawnTreasure();
    ObstacleFactory::readObstacle(loader, *this);
    reading_ = Reading{};
}

void ObstaclesHandler::beginBody(b2Body* /*body*/) {
    reading_.object = nullptr;
    reading_.node = nullptr;
}

void ObstaclesHandler::onImage(b2Body* body, const std::string& key) {
    engine::Sprite* sprite = createSprite(key);
    if (sprite) {
        // Where the body is until the contact listener first moves it.
        sprite->setPosition(body->GetWorldCenter().x, body->GetWorldCenter().y);
        sprite->setRotation(-body->GetAngle() * 180.0f / b2_pi);
    }
    reading_.node = sprite;
}

void ObstaclesHandler::onSensor(b2Body* /*body*/, int /*key*/,
                                const std::vector<b2Joint*>& joints) {
    auto sensor = GameObjectFactory::instance().createGameObject<gameobjects::SensorObject>();
    sensor->setJoints(joints);
    reading_.object = sensor;
}

void ObstaclesHandler::onType(b2Body* body, const std::string& type) {
    GameObjectFactory& objects = GameObjectFactory::instance();
    if (type == ObstacleNames::default_obstacle) {
        reading_.object = objects.createGameObject<gameobjects::ObstacleObject>();
    } else if (type == ObstacleNames::static_obstacle) {
        reading_.object = objects.createGameObject<gameobjects::StaticObstacleObject>();
    } else if (type == ObstacleNames::slidable_obstacle) {
        reading_.object = objects.createGameObject<gameobjects::SlidableObstacleObject>();
    } else if (type == ObstacleNames::destructable_obstacle) {
        reading_.object = objects.createGameObject<gameobjects::DestructibleObject>();
    } else if (type == ObstacleNames::passable_obstacle) {
        reading_.object = objects.createGameObject<gameobjects::PassableObject>();
    } else if (type == ObstacleNames::catapult_obstacle) {
        // The Catapult class takes this body over when it exists; its base follows the body.
        engine::Sprite* base =
            createCatapultSprite(body, engine::Vec2(bodyPosition(body).x, bodyPosition(body).y),
                                 engine::Vec2(0.5f, 0.5f));
        reading_.node = base;
    } else if (type == ObstacleNames::troy_horse_obstacle) {
        placeHorse(Vec3{bodyPosition(body).x, bodyPosition(body).y, 0.0f});
    } else if (type == ObstacleNames::thunder_obstacle) {
        reading_.node = scenePickUp(CollectibleNodes::thunder(at(body), getCameraMask(), 0.0f));
        reading_.object = objects.createGameObject<gameobjects::ThunderObject>();
        body->SetType(b2_kinematicBody);
    } else if (type == ObstacleNames::adrenaline_obstacle) {
        engine::Sprite* halo = CollectibleNodes::adrenalineHalo(at(body), getCameraMask());
        if (halo) {
            addChild(halo);
            reading_.nodes->push_back(halo);
        }
        reading_.node = scenePickUp(CollectibleNodes::adrenaline(at(body), getCameraMask(), 0.0f));
        auto adrenaline = objects.createGameObject<gameobjects::AdrenalineObject>();
        adrenaline->setSecondNode(halo);
        reading_.object = adrenaline;
        body->SetType(b2_kinematicBody);
    } else if (type == ObstacleNames::treasure_obstacle) {
        if (!reading_.treasureAllowed) {
            return;
        }
        engine::Sprite* halo = CollectibleNodes::treasureHalo(at(body), getCameraMask());
        if (halo) {
            addChild(halo);
            reading_.nodes->push_back(halo);
        }
        reading_.node = CollectibleNodes::treasure(at(body), getCameraMask());
        auto treasure = objects.createGameObject<gameobjects::TreasureObject>();
        treasure->setSyncWithBody(false);
        treasure->setSecondNode(halo);
        reading_.object = treasure;
        if (state_) {
            state_->setTreasureSpawned(true);
        }
    } else if (type == ObstacleNames::killer_obstacle ||
               type == ObstacleNames::slidable_killer_obstacle) {
        if (type == ObstacleNames::killer_obstacle) {
            reading_.object = objects.createGameObject<gameobjects::KillerObstacleObject>();
        } else {
            reading_.object = objects.createGameObject<gameobjects::SlidableKillerObstacleObject>();
        }
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2Filter filter = fixture->GetFilterData();
            filter.groupIndex = killer_group;
            fixture->SetFilterData(filter);
        }
    }
}

void ObstaclesHandler::endBody(b2Body* body) {
    if (reading_.object) {
        reading_.object->setNode(reading_.node);
        body->GetUserData() = reading_.object->toUserData();
    }
    if (reading_.node) {
        addChild(reading_.node, reading_.node->getLocalZOrder());
        reading_.nodes->push_back(reading_.node);
    }
    if (reading_.object || reading_.node) {
        reading_.bodies->push_back(body);
    }
    reading_.object = nullptr;
    reading_.node = nullptr;
}

engine::Sprite* ObstaclesHandler::createSprite(const std::string& key) {
    const ObstacleImage* image = ObstacleImage::find(key);
    if (image == nullptr) {
        return nullptr;
    }
    const int variant = image->variants > 0 ? engine::Random::intRange(1, image->variants) : 0;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(image->frameName(variant));
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setScale(image->scale);
    sprite->setLocalZOrder(image->localZOrder);
    sprite->setCameraMask(getCameraMask());
    return sprite;
}

engine::Sprite* ObstaclesHandler::createCatapultSprite(b2Body* body, const engine::Vec2& position,
                                                       const engine::Vec2& anchor) {
    std::shared_ptr<gameobjects::CatapultObject> catapult;
    if (body) {
        catapult = GameObjectFactory::instance().createGameObject<gameobjects::CatapultObject>();
        body->GetUserData() = catapult->toUserData();
    }
    engine::Sprite* base = engine::Sprite::createWithSpriteFrameName("catapult.png");
    if (base == nullptr) {
        return nullptr;
    }
    if (engine::Sprite* arm = engine::Sprite::createWithSpriteFrameName("catapult_hand.png")) {
        arm->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
        arm->setPosition(base->getContentSize().width * catapult_arm_x,
                         base->getContentSize().height * catapult_arm_y);
        base->addChild(arm, -1);
    }
    base->setAnchorPoint(anchor);
    base->setPosition(position);
    base->setName(physics_catapult);
    base->setScale(catapult_scale);
    base->setCameraMask(getCameraMask());
    if (catapult) {
        catapult->setNode(base);
    }
    return base;
}

void ObstaclesHandler::placeCatapult(Vec3 p, std::vector<engine::Node*>& nodes,
                                     std::vector<b2Body*>& bodies) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    b2Body* body = world_->CreateBody(&def);
    b2PolygonShape area;
    area.Set(catapult_area, 4);
    b2FixtureDef fixture;
    fixture.shape = &area;
    fixture.isSensor = true;
    fixture.friction = 0.2f;
    fixture.density = 0.0f;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    bodies.push_back(body);
    // The Catapult class, once it exists, owns this body and these sprites.
    if (engine::Sprite* base =
            createCatapultSprite(body, engine::Vec2(p.x, p.y), engine::Vec2(0.5f, 0.0f))) {
        addChild(base);
        nodes.push_back(base);
    }
}

void ObstaclesHandler::placeGlider(Vec3 p) {
    RideOnPlacement placement;
    placement.kind = glider_kind;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(p.x, p.y + glider_lift);
    def.angle = glider_angle;
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = false;
    def.bullet = true;
    def.enabled = true;
    def.angularDamping = 3.0f;
    def.gravityScale = 0.5f;
    b2Body* body = world_->CreateBody(&def);

    b2PolygonShape wing;
    wing.Set(glider_wing, 6);
    b2FixtureDef solid;
    solid.shape = &wing;
    solid.friction = 1.0f;
    solid.restitution = 0.0f;
    solid.density = 0.0f;
    solid.filter.categoryBits = 1;
    solid.filter.maskBits = 0xFFFF;
    solid.filter.groupIndex = -2;
    body->CreateFixture(&solid);
    b2PolygonShape box;
    box.SetAsBox(glider_half_width, glider_half_height);
    b2FixtureDef sensor;
    sensor.shape = &box;
    sensor.isSensor = true;
    sensor.friction = 0.0f;
    sensor.density = 0.1f;
    sensor.filter.categoryBits = 1;
    sensor.filter.maskBits = 0xFFFF;
    sensor.filter.groupIndex = 0;
    body->CreateFixture(&sensor);

    // The Glider class, once it exists, owns this body, its sprite and the flight.
    auto glider = GameObjectFactory::instance().createGameObject<gameobjects::GliderObject>();
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("glider.png")) {
        sprite->setScale(glider_scale);
        sprite->setRotation(glider_sprite_rotation);
        sprite->setPosition(body->GetPosition().x, body->GetPosition().y);
        sprite->setCameraMask(getCameraMask());
        addChild(sprite);
        glider->setNode(sprite);
        placement.nodes.push_back(sprite);
    }
    body->GetUserData() = glider->toUserData();
    placement.body = body;
    placement.bodies.push_back(body);
    rideOns_.push_back(std::move(placement));
}

void ObstaclesHandler::placeHorse(Vec3 p) {
    RideOnPlacement placement;
    placement.kind = horse_kind;
    auto loader = factory_->createLoader();
    loader->load(library_->getAttachable(0), *world_, b2Vec2(p.x, p.y + horse_lift), "troy horse");
    // The TroyHorse class, once it exists, owns these bodies, joints and sprites.
    for (b2Body* body : loader->getBodies()) {
        auto horse = GameObjectFactory::instance().createGameObject<gameobjects::TroyHorseObject>();
        const std::string name = loader->getBodyName(body);
        engine::Sprite* sprite = nullptr;
        int z = 0;
        if (name == "horse") {
            sprite = engine::Sprite::createWithSpriteFrameName("troy_horse_base.png");
            z = -1;
            body->SetAngularDamping(horse_angular_damping);
            placement.body = body;
        } else if (name == "wheel") {
            sprite = engine::Sprite::createWithSpriteFrameName("troy_horse_wheel.png");
        }
        if (sprite) {
            sprite->setScale(horse_scale);
            sprite->setPosition(body->GetWorldCenter().x, body->GetWorldCenter().y);
            sprite->setCameraMask(getCameraMask());
            addChild(sprite, z);
            horse->setNode(sprite);
            placement.nodes.push_back(sprite);
        }
        body->GetUserData() = horse->toUserData();
        placement.bodies.push_back(body);
    }
    if (placement.body == nullptr) {
        engine::log("ERROR ObstaclesHandler: the horse scene has no body \"horse\"; none placed");
        for (b2Body* body : placement.bodies) {
            removeBody(body);
        }
        for (engine::Node* node : placement.nodes) {
            removeNode(node);
        }
        return;
    }
    rideOns_.push_back(std::move(placement));
}

void ObstaclesHandler::hide2D(bool visible) {
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child) != nullptr) {
            child->setVisible(visible);
        }
    }
}

void ObstaclesHandler::hide3D(bool visible) {
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<engine::Sprite3D*>(child) != nullptr) {
            child->setVisible(visible);
        }
    }
}

} // namespace tavelorn
