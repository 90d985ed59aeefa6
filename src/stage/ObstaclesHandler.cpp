/*
 * Turns the obstacle positions of each segment into Box2D bodies, game objects and nodes, and
 * removes them when the segment leaves. push() loads scenes through the factory, whose walk calls
 * back beginBody, onImage, onSensor, onType and endBody; these share reading_, which gathers one
 * body's node and game object until endBody joins them. Bodies and nodes are recorded per segment,
 * oldest first, and pop() drops the front group. Ride-ons are kept in a list of their own, since
 * one may carry the hero beyond its segment.
 */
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
#include "stage/rideons/Catapult.h"
#include "stage/rideons/Glider.h"
#include "stage/rideons/TroyHorse.h"

namespace tavelorn {

namespace {

using gameobjects::GameObjectFactory;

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
    // A null model is passed on as null, so the body still gets its game object, only without a
    // node.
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
    // The world is the one thing that must be present. A null hero or state is accepted, and the
    // places that use them check for it.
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
        // Reading comes first and records the bodies that got a node or a game object; the loop
        // after it adds the rest, and the search keeps a body from being recorded, and so
        // destroyed, twice.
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
        // A catapult under this id is built in code, so the library is not asked for a scene.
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
        // Ride-ons go neither into nodes nor into bodies, so removing the segment does not take
        // them along. A kind other than these two places nothing.
        const int kind = static_cast<int>(p.z);
        if (kind == glider_kind) {
            placeRideOn(Glider::createWithWorld(world_, engine::Vec2(p.x, p.y)));
        } else if (kind == horse_kind) {
            placeRideOn(TroyHorse::createWithWorld(world_, engine::Vec2(p.x, p.y),
                                                   library_->getAttachable(0)));
        }
    }
    // Each segment with a component adds one entry to all three lists, even when nothing was
    // placed. pop() relies on this to take the front entries as one segment.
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
    // Ride-ons of all segments are looked at on each pop, so one that was kept while it carried
    // the hero is removed by a later pop.
    for (auto it = rideOns_.begin(); it != rideOns_.end();) {
        if (!isLeftBehind(*it)) {
            ++it;
            continue;
        }
        (*it)->cleanPhysics();
        removeNode(*it);
        // erase gives the element after the removed one, so the iterator is not advanced as well.
        it = rideOns_.erase(it);
    }
    bodyGroups_.pop_front();
    nodeGroups_.pop_front();
    if (!components_.empty()) {
        components_.erase(components_.begin());
    }
}

bool ObstaclesHandler::isLeftBehind(AttachableObject* rideOn) const {
    // Attached and not yet released means the hero is on it, so it stays wherever it is. Once
    // released, it is judged by distance like one that was never used.
    if (rideOn->isAttached() && !rideOn->isReleased()) {
        return false; // it carries the hero
    }
    b2Body* hero = hero_ ? hero_->getBody() : nullptr;
    if (hero == nullptr) {
        return true; // nobody left to ride it
    }
    // The hero must be more than ride_on_behind past the ride-on in x; at exactly that distance it
    // stays.
    return rideOn->getBodyPositionX() + ride_on_behind < hero->GetPosition().x;
}

void ObstaclesHandler::removeBody(b2Body* body) {
    // DestroyBody ends the body's touching contacts and reports them to the contact listener.
    // Clearing the pointer first keeps the listener from reaching a game object through a body
    // that is going away. Box2D does not allow DestroyBody during a world step.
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
    // reading_ points at the caller's vectors, so it is valid only during this call and is reset
    // at the end to leave no dangling pointers behind.
    reading_ = Reading{};
    reading_.nodes = &nodes;
    reading_.bodies = &bodies;
    // Asked once per scene, so all treasure bodies of a scene get the same answer even though
    // onType marks the treasure as spawned in between.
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
        // Box2D angles are radians and the sprite takes degrees with the opposite sign: a quarter
        // turn of pi/2 becomes -90.
        sprite->setRotation(-body->GetAngle() * 180.0f / b2_pi);
    }
    // An unknown key or a missing frame stores null, which also clears a node set by an earlier
    // property of the same body.
    reading_.node = sprite;
}

void ObstaclesHandler::onSensor(b2Body* /*body*/, int /*key*/,
                                const std::vector<b2Joint*>& joints) {
    auto sensor = GameObjectFactory::instance().createGameObject<gameobjects::SensorObject>();
    sensor->setJoints(joints);
    // An empty joint list still makes a sensor object. A later "obstacle_type" may replace it.
    reading_.object = sensor;
}

void ObstaclesHandler::onType(b2Body* body, const std::string& type) {
    GameObjectFactory& objects = GameObjectFactory::instance();
    // Each case sets only what its type needs and keeps the rest: a "static" body keeps the sprite
    // onImage gave it, while a pick-up replaces it, and the replaced sprite is never added to the
    // stage. An unknown text changes nothing.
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
        // The catapult makes the body's game object; its base follows the body.
        Catapult* catapult = Catapult::createWithBody(body, engine::Vec2(0.0f, 0.0f));
        if (catapult != nullptr) {
            catapult->setCameraMask(getCameraMask());
        }
        // reading_.object is left alone here, because endBody would write it over the user data
        // the catapult has set on the body.
        reading_.node = catapult;
    } else if (type == ObstacleNames::troy_horse_obstacle) {
        // The scene's body only marks the spot. The horse is a ride-on with its own lifetime,
        // while the marking body is removed with the segment.
        placeRideOn(TroyHorse::createWithWorld(
            world_, engine::Vec2(bodyPosition(body).x, bodyPosition(body).y),
            library_->getAttachable(0)));
    } else if (type == ObstacleNames::thunder_obstacle) {
        reading_.node = scenePickUp(CollectibleNodes::thunder(at(body), getCameraMask(), 0.0f));
        reading_.object = objects.createGameObject<gameobjects::ThunderObject>();
        // Gravity and forces do not move a kinematic body, so the pick-up stays where the scene
        // put it.
        body->SetType(b2_kinematicBody);
    } else if (type == ObstacleNames::adrenaline_obstacle) {
        engine::Sprite* halo = CollectibleNodes::adrenalineHalo(at(body), getCameraMask());
        if (halo) {
            addChild(halo);
            // endBody adds only reading_.node, so the halo has to be added to the stage and
            // recorded for pop() here. The game object knows it as its second node.
            reading_.nodes->push_back(halo);
        }
        reading_.node = scenePickUp(CollectibleNodes::adrenaline(at(body), getCameraMask(), 0.0f));
        auto adrenaline = objects.createGameObject<gameobjects::AdrenalineObject>();
        adrenaline->setSecondNode(halo);
        reading_.object = adrenaline;
        body->SetType(b2_kinematicBody);
    } else if (type == ObstacleNames::treasure_obstacle) {
        if (!reading_.treasureAllowed) {
            // Without permission the body gets no treasure object and no halo. It is still
            // recorded with the segment by push() and removed with it.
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
        // Told at once, before the next scene of the segment asks shouldSpawnTreasure.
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
            // Fixtures sharing a negative group never collide. All killers use the same group, so
            // separate killers pass through each other too. Category and mask are copied unchanged
            // and go on deciding contacts with fixtures of other groups.
            filter.groupIndex = killer_group;
            fixture->SetFilterData(filter);
        }
    }
}

void ObstaclesHandler::endBody(b2Body* body) {
    // Without a game object the user data stays as it was, which a catapult's body depends on. A
    // body with only an image is shown but has no part in play.
    if (reading_.object) {
        reading_.object->setNode(reading_.node);
        body->GetUserData() = reading_.object->toUserData();
    }
    if (reading_.node) {
        // The order is handed over explicitly so that the one from the image table is kept:
        // "wood_small" goes in at -1, behind children at 0.
        addChild(reading_.node, reading_.node->getLocalZOrder());
        reading_.nodes->push_back(reading_.node);
    }
    // Bodies with neither are left for push() to record.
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
    // "stone_small" has 4 variants and draws 1 to 4. An image without variants draws no random
    // number, and frameName ignores the 0.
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

// This catapult has no scene body and so does not pass through endBody; the stage, the node list
// and the body list are all filled here.
void ObstaclesHandler::placeCatapult(Vec3 p, std::vector<engine::Node*>& nodes,
                                     std::vector<b2Body*>& bodies) {
    Catapult* catapult = Catapult::createWithWorld(world_, engine::Vec2(p.x, p.y));
    if (catapult == nullptr) {
        return;
    }
    catapult->setCameraMask(getCameraMask());
    addChild(catapult);
    nodes.push_back(catapult);
    // Its sensor body goes with the segment.
    bodies.insert(bodies.end(), catapult->getBodies().begin(), catapult->getBodies().end());
}

void ObstaclesHandler::placeRideOn(AttachableObject* rideOn) {
    if (rideOn == nullptr) {
        return;
    }
    rideOn->setCameraMask(getCameraMask());
    addChild(rideOn);
    // A raw pointer, good as long as the ride-on is a child of this node. pop() therefore removes
    // the node and the list entry together.
    rideOns_.push_back(rideOn);
}

// The flag goes straight to setVisible: true shows the nodes and false hides them. Only direct
// children are tested.
void ObstaclesHandler::hide2D(bool visible) {
    for (engine::Node* child : getChildren()) {
        // Catapults and ride-ons are shown by 2D sprites of their own.
        if (dynamic_cast<engine::Sprite*>(child) != nullptr ||
            dynamic_cast<BaseObject*>(child) != nullptr) {
            child->setVisible(visible);
        }
    }
}

// The counterpart for 3D models such as pick-ups, with the same sense of the flag. The halos of
// pick-ups are 2D sprites and follow hide2D instead.
void ObstaclesHandler::hide3D(bool visible) {
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<engine::Sprite3D*>(child) != nullptr) {
            child->setVisible(visible);
        }
    }
}

} // namespace tavelorn
